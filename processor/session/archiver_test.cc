// The archiver calls: both texts of a command, the command and the
// archiver's log in the message area.
#include "processor/session/archiver.h"

#include <gtest/gtest.h>

#include "processor/core/screen_layout.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::TestHost;

TEST(ArchiverCommand, ShowsDosNamesAndGivesTheShellQuotedHostPaths) {
  TestHost t;
  t.env.Set("DOSDRIVE_C", t.dir() + "drive c");
  t.WriteFile("drive c/WORK/keep", "");
  platform::Command c = ArchiverCommand(t.core())
                            .Text("PKZIP -M ")
                            .File("C:\\work\\MY;HUB.REP")
                            .Text(" ")
                            .Member("MY;HUB.MSG")
                            .Text(" ")
                            .File("")
                            .File("C:\\WORK\\")
                            .OutputTo("COMPRESS.LOG")
                            .command();
  EXPECT_EQ(
      c.shown,
      "PKZIP -M C:\\work\\MY;HUB.REP MY;HUB.MSG C:\\WORK\\ >COMPRESS.LOG");
  // The existing directory is found in its own case; the new file keeps
  // the name as written.
  EXPECT_EQ(c.shell, "PKZIP -M '" + t.dir() + "drive c/WORK/MY;HUB.REP' " +
                         "'MY;HUB.MSG' '" + t.dir() + "drive c/WORK/' >" +
                         t.dir() + "COMPRESS.LOG 2>&1 </dev/null");
}

TEST(RunArchiver, ShowsTheCommandRunsItAndShowsItsLog) {
  TestHost t;
  Core& core = t.core();
  core.console.Window(14, 24);
  RedrawWindowSides(core);  // as the window's box leaves its bottom row
  const std::string shown =
      "PKUNZIP -O C:\\QWK\\MYHUB.QWK MESSAGES.DAT CONTROL.DAT NETFLAGS.DAT "
      "C:\\WORK\\ >COMPRESS.LOG";
  t.commands.set_command_action([&](const platform::Command&) {
    t.WriteFile("COMPRESS.LOG", "PKUNZIP: first\r\nsecond line\n");
    return 9;  // the status is not looked at
  });
  RunArchiver(core, {shown, "unpack it"}, "COMPRESS.LOG");

  ASSERT_EQ(t.commands.records().size(), 1u);
  EXPECT_EQ(t.commands.records()[0].shell, "unpack it");
  EXPECT_EQ(t.commands.shown()[0], shown);
  // Bottom up: the row the window left empty, the empty line, the log's
  // two lines, the command cut to 76 columns; each row framed by the
  // window sides.
  const std::string empty = "\xB3" + std::string(78, ' ') + "\xB3";
  EXPECT_EQ(t.screen.RowText(24), empty);
  EXPECT_EQ(t.screen.RowText(23), empty);
  EXPECT_EQ(t.screen.RowText(22),
            "\xB3 second line" + std::string(66, ' ') + "\xB3");
  EXPECT_EQ(t.screen.RowText(21),
            "\xB3 PKUNZIP: first" + std::string(63, ' ') + "\xB3");
  EXPECT_EQ(t.screen.RowText(20), "\xB3" + shown.substr(0, 76) + "  \xB3");
  EXPECT_EQ(t.screen.CellAt(20, 2).attr, 0x1E);   // yellow on blue
  EXPECT_EQ(t.screen.CellAt(21, 3).attr, 0x13);   // cyan on blue
  EXPECT_EQ(t.screen.CellAt(21, 80).attr, 0x17);  // the side
}

TEST(ShowArchiverLog, AnEmptyLogShowsNothingAndGoes) {
  TestHost t;
  t.WriteFile("COMPRESS.LOG", "");
  ShowArchiverLog(t.core(), "COMPRESS.LOG");
  EXPECT_TRUE(t.screen.puts().empty());
  EXPECT_FALSE(t.Exists("COMPRESS.LOG"));
  ShowArchiverLog(t.core(), "COMPRESS.LOG");  // missing: nothing either
  EXPECT_TRUE(t.screen.puts().empty());
}

}  // namespace
}  // namespace velt
