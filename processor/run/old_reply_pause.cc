/*
 * Holds the run when the host's reply packet already exists and lets a key decide what happens to
 * it. The step counter t also carries the answer out of the loop: it ends at 10 when the time runs
 * out, at 11 after an ordinary key and at 21 after K.
 */
#include "processor/run/old_reply_pause.h"

#include <string>

#include "common/template_format.h"
#include "platform/keyboard.h"
#include "processor/core/colours.h"
#include "processor/core/run_end.h"
#include "processor/core/second_wait.h"
#include "processor/core/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

constexpr const char* kPauseLine =
    " ## Second Pause [ESC=Abort;  K=Kill REP (continue);  C=Continue]  ";

}  // namespace

void OldReplyPause(Run& run) {
  std::string reply = run.config.settings.repDir + run.hostId + ".REP";
  if (!FileExists(run.core, reply)) return;

  run.core.console.Color(kYellow);
  run.core.console.PrintLine("Reply file " + reply + " exists!");
  run.core.console.Color(kLightMagenta);
  Core& core = run.core;
  int t = 0;
  while (t < 10) {
    run.core.console.Column(1);
    run.core.console.Print(
        common::FormatTemplate(kPauseLine, {static_cast<double>(9 - t)}));
    int key = WaitForKeyOrNextSecond(core.host.clock, core.host.keyboard,
                                     core.pauseSecond);
    // ESC leaves before anything is deleted, so the packet stays on disk.
    if (key == platform::kEscKey) throw RunEnd{0};
    if (key == 'K' || key == 'k') {
      DeleteFile(run.core, reply);
      t = 20;
    } else if (key != platform::kNoKey) {
      t = 10;
    }
    ++t;
    // Notes the second this step ended in, from which the next wait counts on.
    core.pauseSecond.Note(core.host.clock);
  }
  run.core.console.Color(kBrightWhite);
  run.core.console.PrintLine();
  // Only K takes t past 11; the caller ends this line.
  if (t > 11) run.core.console.Print("KILLED!");
}

}  // namespace velt
