/*
 * Counts down on one screen line before mail is processed, turning each key into a new value of
 * the step counter c. The increment at the end of the loop completes that value, so the numbers
 * set for keys are one below the step they lead to.
 */
#include "processor/run/packet_pause.h"

#include "common/template_format.h"
#include "platform/keyboard.h"
#include "processor/core/colours.h"
#include "processor/core/run_end.h"
#include "processor/core/second_wait.h"
#include "processor/run/run_state.h"
#include "processor/session/node_status.h"

namespace velt {

namespace {

constexpr const char* kPauseLine =
    "  # Second Pause [ESC=abort; SPACE=pause; OTHER=continue]  ";
constexpr int kSteps = 7;  // 6 down to 0

}  // namespace

void PauseBeforeProcessing(Run& run) {
  Core& core = run.core;
  core.console.PrintLine();
  core.console.Color(kLightMagenta);
  core.host.keyboard.Discard();
  int c = 0;
  while (c < kSteps) {
    core.console.Column(1);
    core.console.Print(common::FormatTemplate(
        kPauseLine, {static_cast<double>(kSteps - 1 - c)}));
    int key = WaitForKeyOrNextSecond(core.host.clock, core.host.keyboard,
                                     core.pauseSecond);
    if (key == platform::kEscKey) {
      // The throw skips the rest of the run, so the node is freed first.
      FreeNode(run.session.node);
      throw RunEnd{0};
    }
    if (key == ' ')
      c = -1;
    else if (key != platform::kNoKey)
      c = 10;
    ++c;
    core.pauseSecond.Note(core.host.clock);
  }
}

}  // namespace velt
