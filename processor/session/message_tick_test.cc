// MessageTick: the counts, ESC, the F and S keys with their tones and the
// speed indicator on the message window's lower border.
#include "processor/session/message_tick.h"

#include <gtest/gtest.h>

#include "processor/pointers/host_files.h"
#include "processor/routing/configuration.h"
#include "processor/session/session.h"
#include "processor/stores/message_base_writer.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::TestHost;

struct TickBench {
  explicit TickBench(int rows = 25)
      : t(rows),
        files(t.core()),
        writer(t.core()),
        session(t.core(), files, config, writer) {
    session.cmdWord = "EXPORT";
    config.maps.confTagIdx.assign(4, 0);
    config.settings.localTags[0] = " \xFE Velt 1.09U: My Board";
  }
  std::string Indicator() { return t.screen.TextAt(t.ScreenRows(), 70, 6); }
  uint8_t IndicatorAttr() { return t.screen.CellAt(t.ScreenRows(), 70).attr; }

  TestHost t;
  HostFiles files;
  Configuration config;
  MessageBaseWriter writer;
  Session session;
};

TEST(MessageTick, CountsEveryMessage) {
  TickBench b;
  b.files.lifetime.count = 41;
  b.session.counters.runTotal = 9;
  EXPECT_EQ(MessageTick(b.session), Tick::kGoOn);
  EXPECT_EQ(MessageTick(b.session), Tick::kGoOn);
  EXPECT_EQ(b.session.counters.confMsgCount, 2);
  EXPECT_EQ(b.session.counters.runTotal, 11);
  EXPECT_EQ(b.files.lifetime.count, 43);
  // The panel shows the counts.
  EXPECT_EQ(b.t.screen.TextAt(10, 56, 24), "     2     11         43");
  // A damaged MSGCOUNT.BIN at the top of the range stays there.
  b.files.lifetime.count = INT32_MAX;
  EXPECT_EQ(MessageTick(b.session), Tick::kGoOn);
  EXPECT_EQ(b.files.lifetime.count, INT32_MAX);
}

TEST(MessageTick, EscStopsAfterTheMessageJustHandled) {
  TickBench b;
  b.t.keyboard.Press(platform::kEscKey);
  EXPECT_EQ(MessageTick(b.session), Tick::kStop);
  EXPECT_EQ(b.session.counters.runTotal, 1);  // that message counts
  EXPECT_EQ(MessageTick(b.session), Tick::kGoOn);
}

TEST(MessageTick, FastAndSlowByKey) {
  for (int rows : {25, 43}) {
    TickBench b(rows);
    int16_t& speed = b.config.settings.speedMode;
    speed = kSlowMode;
    b.session.node.nodeNum = 12;
    // The first tick shows the mode in force.
    ASSERT_EQ(MessageTick(b.session), Tick::kGoOn);
    EXPECT_EQ(b.Indicator(), "(SLOW)") << rows;
    EXPECT_EQ(b.IndicatorAttr(), 0x1E) << rows;  // yellow on blue

    b.t.keyboard.Press('f');
    ASSERT_EQ(MessageTick(b.session), Tick::kGoOn);
    EXPECT_EQ(speed, kFastMode);
    EXPECT_EQ(b.session.node.nodeNum, -1);  // no node status writes now
    EXPECT_EQ(b.session.node.rememberedNode, 12);
    EXPECT_EQ(b.Indicator(), "(FAST)") << rows;

    b.t.keyboard.Press('S');
    ASSERT_EQ(MessageTick(b.session), Tick::kGoOn);
    EXPECT_EQ(speed, kSlowMode);
    EXPECT_EQ(b.session.node.nodeNum, 12);
    EXPECT_EQ(b.session.node.rememberedNode, 0);
    EXPECT_EQ(b.Indicator(), "(SLOW)") << rows;

    ASSERT_EQ(b.t.screen.tones().size(), 2u);
    EXPECT_EQ(b.t.screen.tones()[0].first, 1500);
    EXPECT_EQ(b.t.screen.tones()[1].first, 500);
    // The message window itself is left for the message lines.
    EXPECT_EQ(b.t.screen.WindowTop(), 14);
    EXPECT_EQ(b.t.screen.WindowBottom(), b.t.ScreenRows() - 1);
  }
}

TEST(MessageTick, IndicatorIsDrawnOnlyWhenTheModeChanges) {
  TickBench b;
  ASSERT_EQ(MessageTick(b.session), Tick::kGoOn);
  size_t puts = 0;
  for (const auto& p : b.t.screen.puts())
    if (p.text == "(FAST)") ++puts;
  ASSERT_EQ(MessageTick(b.session), Tick::kGoOn);
  b.t.keyboard.Press('F');  // FAST already: no node to put aside
  ASSERT_EQ(MessageTick(b.session), Tick::kGoOn);
  size_t after = 0;
  for (const auto& p : b.t.screen.puts())
    if (p.text == "(FAST)") ++after;
  EXPECT_EQ(puts, 1u);
  EXPECT_EQ(after, 1u);
  EXPECT_EQ(b.session.node.nodeNum, 0);
  // S without a node put aside changes the mode and no node number.
  b.t.keyboard.Press('s');
  ASSERT_EQ(MessageTick(b.session), Tick::kGoOn);
  EXPECT_EQ(b.session.node.nodeNum, 0);
  EXPECT_EQ(b.Indicator(), "(SLOW)");
}

}  // namespace
}  // namespace velt
