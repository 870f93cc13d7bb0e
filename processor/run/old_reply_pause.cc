#include "processor/run/old_reply_pause.h"

#include <string>

#include "common/template_format.h"
#include "platform/keyboard.h"
#include "processor/console/colours.h"
#include "processor/console/shared_file.h"
#include "processor/run/run_end.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

constexpr const char* kPauseLine =
    " ## Second Pause [ESC=Abort;  K=Kill REP (continue);  C=Continue]  ";

// Polls the keyboard until a key comes or the clock's seconds differ from
// `second`; with no second remembered yet, looks at the keyboard once.
int WaitForKeyOrSecond(Run& run, int second) {
  for (;;) {
    int key = run.host.keyboard.ReadKey();
    if (key != platform::kNoKey) return key;
    if (second < 0 || run.host.clock.Now().second != second)
      return platform::kNoKey;
    run.host.clock.Idle();
  }
}

}  // namespace

void OldReplyPause(Run& run) {
  std::string reply = run.settings.repDir + run.hostId + ".REP";
  if (!FileExists(run, reply)) return;

  run.console.Color(kYellow);
  run.console.PrintLine("Reply file " + reply + " exists!");
  run.console.Color(kLightMagenta);
  int t = 0;
  int remembered = -1;
  while (t < 10) {
    run.console.Column(1);
    run.console.Print(
        common::FormatTemplate(kPauseLine, {static_cast<double>(9 - t)}));
    int key = WaitForKeyOrSecond(run, remembered);
    if (key == platform::kEscKey) throw RunEnd{0};
    if (key == 'K' || key == 'k') {
      DeleteFile(run, reply);
      t = 20;
    } else if (key != platform::kNoKey) {
      t = 10;
    }
    ++t;
    remembered = run.host.clock.Now().second;
  }
  run.console.Color(kBrightWhite);
  run.console.PrintLine();
  // Only K takes t past 11; the caller ends this line.
  if (t > 11) run.console.Print("KILLED!");
}

}  // namespace velt
