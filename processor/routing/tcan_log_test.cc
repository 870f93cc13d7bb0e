// TCAN.LOG: both entries byte by byte, and the append through the trap.
#include "processor/routing/tcan_log.h"

#include <gtest/gtest.h>

#include <string>

#include "common/fields.h"
#include "platform/fakes/fake_file_system.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

// The entries print the header fields as they are handed in, so these carry the full 25 columns
// and the blanks show up in the expected text.
const std::string kTo = common::PadRight("HUB OPERATOR", 25);
const std::string kFrom = common::PadRight("JOE BLOW", 25);
const std::string kSubject = common::PadRight("Buy now", 25);

TEST(TcanLog, ImportEntryHoldsTheLinesWithoutTrailingEmptyOnes) {
  MessageLines lines;
  // Seven lines go in and five come out: the two empty ones at the end are dropped, while the
  // empty second line stays because text follows it.
  for (const char* t :
       {"Hello", "", "text \xE4", "---", " \xFE Velt 1.09U: X", "", ""})
    lines.line[++lines.count] = t;
  EXPECT_EQ(ImportTcanEntry(kTo, kFrom, kSubject, lines),
            std::string(72, '=') +
                "\r\n"
                "VELT.EXE 1.09U TCAN/DUP MESSAGE:\r\n"
                "TO: HUB OPERATOR             \r\n"
                "FR: JOE BLOW                 \r\n"
                "SJ: Buy now                  \r\n" +
                std::string(72, '-') +
                "\r\n"
                "Hello\r\n"
                "\r\n"
                "text \xE4\r\n"
                "---\r\n"
                " \xFE Velt 1.09U: X\r\n"
                "\r\n");
}

TEST(TcanLog, ImportEntryOfAnEmptyMessage) {
  MessageLines lines;
  // The count is 1 here, not 0, so the entry must step back over the only line there is.
  lines.line[++lines.count] = "";
  std::string entry = ImportTcanEntry(kTo, kFrom, kSubject, lines);
  // The closing empty line follows the dashes directly, with no line for the empty text between
  // them.
  EXPECT_TRUE(entry.ends_with("SJ: Buy now                  \r\n" +
                              std::string(72, '-') + "\r\n\r\n"))
      << entry;
}

TEST(TcanLog, ExportEntryEndsWithTheConferenceAndNumber) {
  // GENERAL is followed by eight blanks: five of its own padding, two as separator and one in
  // front of the number.
  EXPECT_EQ(ExportTcanEntry(kTo, kFrom, kSubject, "GENERAL     ", 1234),
            std::string(72, '=') +
                "\r\n"
                "VELT.EXE 1.09U TCAN MESSAGE:\r\n"
                "TO: HUB OPERATOR             \r\n"
                "FR: JOE BLOW                 \r\n"
                "SB: Buy now                    GENERAL        1234 \r\n");
}

TEST(TcanLog, EachEntryInOneAppendAtTheEnd) {
  testing::TestHost t;
  // Text already in the log must survive, which shows that entries are added and the file isn't
  // started anew.
  t.WriteFile("TCAN.LOG", "older entry\r\n");
  std::string first = ExportTcanEntry(kTo, kFrom, kSubject, "MAIN", 7);
  std::string second = ExportTcanEntry(kTo, kFrom, kSubject, "MAIN", 8);
  AppendTcanLog(t.core(), first);
  AppendTcanLog(t.core(), second);
  EXPECT_EQ(t.ReadFile("TCAN.LOG"), "older entry\r\n" + first + second);
  // One write for each entry: an entry split over several writes could be mixed with another
  // node's.
  EXPECT_EQ(t.files().Count(platform::FileOp::kWrite, "TCAN.LOG"), 2);
}

TEST(TcanLog, ASharingConflictIsRetriedAndTheEntryWritten) {
  testing::TestHost t;
  // The first two writes fail and the next one succeeds. The file must then hold the entry once,
  // with nothing left from the failed tries.
  t.files().FailNext(platform::FileOp::kWrite, "TCAN.LOG",
                     platform::kSharingConflict, 2);
  std::string entry = ExportTcanEntry(kTo, kFrom, kSubject, "MAIN", 7);
  AppendTcanLog(t.core(), entry);
  EXPECT_EQ(t.ReadFile("TCAN.LOG"), entry);
  EXPECT_EQ(t.files().Count(platform::FileOp::kWrite, "TCAN.LOG", true), 1);
}

}  // namespace
}  // namespace velt
