/*
 * Tests the table writer on a fake file system: replacing an existing file, and reporting a
 * refused create, a failed write and an append after Close. File contents are compared with
 * freshly encoded records, so the layout itself is not checked here.
 */
#include "conftable/table_writer.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_file_system.h"

namespace conftable {
namespace {

using platform::FakeFileSystem;

std::string Record(const ConferenceEntry& e) {
  EntryBytes rec = EncodeConferenceEntry(e);
  return std::string(rec.begin(), rec.end());
}

TEST(TableWriterTest, WritesTheWholeFileAnew) {
  FakeFileSystem fs;
  // The 400 old bytes are more than the 160 of the two new records, so any that survived the
  // create would show in the comparison.
  fs.Put("VELTCONF", std::string(400, 'z'));
  std::unique_ptr<TableWriter> w;
  ASSERT_TRUE(TableWriter::Create(fs, "VELTCONF", &w).ok());
  ConferenceEntry a = BuildConferenceEntry("MAIN", "C:\\M", 1, false, false);
  ConferenceEntry b = BuildConferenceEntry("SECOND", "C:\\S", 2, true, true);
  ASSERT_TRUE(w->Append(a).ok());
  ASSERT_TRUE(w->Append(b).ok());
  w->Close();
  EXPECT_EQ(fs.Bytes("VELTCONF"), Record(a) + Record(b));
  EXPECT_EQ(w->count(), 2);
  EXPECT_EQ(w->Append(a).code, platform::kBadFileNumber);
}

TEST(TableWriterTest, ReportsCreateAndWriteFailures) {
  FakeFileSystem fs;
  std::unique_ptr<TableWriter> w;
  fs.FailCreate("LOCKED");
  EXPECT_EQ(TableWriter::Create(fs, "LOCKED", &w).code, platform::kAccessError);
  EXPECT_EQ(w, nullptr);

  ASSERT_TRUE(TableWriter::Create(fs, "VELTCONF", &w).ok());
  // The first write succeeds and the second fails; count and file must then both still stand at
  // one record.
  fs.FailWritesFrom(2);
  ConferenceEntry a = BuildConferenceEntry("MAIN", "C:\\M", 1, false, false);
  ASSERT_TRUE(w->Append(a).ok());
  EXPECT_EQ(w->Append(a).code, platform::kDiskFull);
  EXPECT_EQ(w->count(), 1);
  EXPECT_EQ(fs.Bytes("VELTCONF"), Record(a));
}

}  // namespace
}  // namespace conftable
