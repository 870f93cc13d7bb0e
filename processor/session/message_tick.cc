/*
 * Handles the moment after one message: it is counted, at most one key is taken, and the screen
 * follows the result. The counts come before the key, so the message just handled is included even
 * when ESC returns early, leaving indicator and panel undrawn. F and S change speedMode and
 * nodeNum in the shared Session.
 */
#include "processor/session/message_tick.h"

#include <cstdint>

#include "platform/keyboard.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/pointers/host_files.h"
#include "processor/routing/configuration.h"
#include "processor/session/session.h"
#include "processor/stores/message_base_writer.h"

namespace velt {

namespace {

// 0.2 ticks of the PC clock (18.2 a second).
constexpr int kToneMs = 11;
constexpr int kIndicatorColumn = 70;

}  // namespace

void ShowSpeedIndicator(Session& s) {
  int16_t mode = s.config.settings.speedMode;
  if (mode == s.shownSpeedMode) return;
  Console& c = s.core.console;
  int row = c.Row(), col = c.Col();
  c.Window(kMessageAreaTop, s.core.screenRows - 1);
  c.Locate(s.core.screenRows, kIndicatorColumn);
  c.Colors(kYellow, kBlue);
  c.Print(mode < kFastMode ? "(SLOW)" : "(FAST)");
  s.shownSpeedMode = mode;
  c.Locate(row, col);
  c.Colors(kCyan, kBlue);
}

Tick MessageTick(Session& s) {
  ++s.counters.confMsgCount;
  ++s.counters.runTotal;
  // MSGCOUNT.BIN comes from outside: a damaged count stops at the top.
  if (s.files.lifetime.count < INT32_MAX) ++s.files.lifetime.count;

  int key = s.core.host.keyboard.ReadKey();
  if (key == platform::kEscKey) return Tick::kStop;
  NodeStatusFile& node = s.node;
  if (key == 'F' || key == 'f') {
    // A second F finds nodeNum at -1 and skips this, so the number put aside is not lost.
    if (node.nodeNum > 0) {
      node.rememberedNode = node.nodeNum;
      node.nodeNum = -1;
    }
    s.config.settings.speedMode = kFastMode;
    s.core.console.Tone(1500, kToneMs);
  } else if (key == 'S' || key == 's') {
    // With nothing put aside nodeNum stays as it is, so S alone cannot make up a node.
    if (node.rememberedNode > 0) node.nodeNum = node.rememberedNode;
    node.rememberedNode = 0;
    s.config.settings.speedMode = kSlowMode;
    s.core.console.Tone(500, kToneMs);
  }
  ShowSpeedIndicator(s);
  ShowStatusPanel(s);
  return Tick::kGoOn;
}

}  // namespace velt
