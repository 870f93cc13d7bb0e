// The pause over an old reply packet (CHECK_REP), on the fake clock with
// scripted keys.
#include "processor/run/old_reply_pause.h"

#include <string>

#include "processor/core/colours.h"
#include "processor/run/testing/config_bench.h"

namespace velt {
namespace {

// Puts a packet in place on the fixture's own bench. Row 1 of the screen then holds the notice and
// row 2 the pause line.
class PauseTest : public ConfigTest {
 protected:
  void SetUp() override { host.WriteFile("MYHUB.REP", "packet"); }
  std::string Line() const { return host.screen.RowText(2); }
};

constexpr const char* kPrompt =
    "Second Pause [ESC=Abort;  K=Kill REP (continue);  C=Continue]";

TEST_F(PauseTest, WithoutKeysLastsAboutNineSeconds) {
  OldReplyPause(run());
  // Ten counts are shown, but only nine one-second waits lie between them.
  EXPECT_EQ(host.clock.elapsedMs(), 9000);
  std::string exists = "Reply file .\\MYHUB.REP exists!";
  EXPECT_EQ(host.screen.RowText(1).substr(0, exists.size()), exists);
  EXPECT_EQ(host.screen.CellAt(1, 1).attr, kYellow);
  EXPECT_EQ(Line().substr(0, 4), "  0 ");
  EXPECT_EQ(host.screen.CellAt(2, 1).attr, kLightMagenta);
  // Counted down in place: 9 first, 0 last.
  EXPECT_NE(Screen().find(" 9 " + std::string(kPrompt)), std::string::npos);
  EXPECT_TRUE(host.Exists("MYHUB.REP"));
  EXPECT_EQ(Screen().find("KILLED!"), std::string::npos);
  EXPECT_EQ(run().core.console.foreground(), kBrightWhite);
}

TEST_F(PauseTest, EscEndsTheRun) {
  host.keyboard.PressAtRead(3, 27);
  EXPECT_THROW(OldReplyPause(run()), RunEnd);
  EXPECT_TRUE(host.Exists("MYHUB.REP"));
}

TEST_F(PauseTest, KDeletesThePacketAndSaysSo) {
  for (int key : {'K', 'k'}) {
    // Each key needs a fresh bench, since the round before deleted its packet.
    ConfigBench t;
    t.host.WriteFile("MYHUB.REP", "packet");
    t.host.keyboard.PressAtRead(6, key);
    OldReplyPause(t.run());
    EXPECT_FALSE(t.host.Exists("MYHUB.REP"));
    EXPECT_EQ(t.host.screen.RowText(3).substr(0, 7), "KILLED!");
    EXPECT_EQ(t.host.screen.CellAt(3, 1).attr, kBrightWhite);
  }
}

TEST_F(PauseTest, AnyOtherKeyGoesOnAtOnce) {
  // C has no branch of its own: like other plain keys it ends the pause, here at the first count,
  // 9, before the clock moves.
  host.keyboard.Press('C');
  OldReplyPause(run());
  EXPECT_EQ(host.clock.elapsedMs(), 0);
  EXPECT_EQ(Line().substr(0, 4), "  9 ");
  EXPECT_TRUE(host.Exists("MYHUB.REP"));
  EXPECT_EQ(Screen().find("KILLED!"), std::string::npos);
}

TEST_F(PauseTest, NoPacketNoPause) {
  // The fixture's bench already holds a packet, so this test builds an empty one.
  ConfigBench t;
  OldReplyPause(t.run());
  EXPECT_EQ(t.Screen(), "");
  EXPECT_EQ(t.host.clock.elapsedMs(), 0);
}

// Two packets exist, but REPDIR=out makes the pause look in OUT. K deletes the one there, and the
// fixture's MYHUB.REP in the current directory must survive.
TEST_F(PauseTest, CheckRepInTheFileRunsThePauseInReplyDirectory) {
  host.WriteFile("OUT/MYHUB.REP", "packet");
  host.keyboard.Press('k');
  WriteConfig({"SYSOP=Jane", "HOSTSYSOP=Hub", "REPDIR=out", "CHECKREP=yes"});
  EXPECT_FALSE(Load());
  EXPECT_FALSE(host.Exists("OUT/MYHUB.REP"));
  EXPECT_TRUE(host.Exists("MYHUB.REP"));
  EXPECT_NE(Screen().find("Reply file OUT\\MYHUB.REP exists!"),
            std::string::npos);
}

}  // namespace
}  // namespace velt
