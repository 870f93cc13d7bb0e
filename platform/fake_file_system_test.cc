/*
 * Checks that the fake file system fails chosen calls and records them, while the other calls
 * reach real files. The fixture maps drive C to a temporary directory, so a test can set a fault,
 * work through DOS names, and then read the host file directly to see what reached the disk. Fault
 * rules select calls by operation and name pattern, and may let some calls pass first or run out
 * after a number of failures.
 */
#include "platform/fakes/fake_file_system.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_environment.h"
#include "platform/fakes/test_util.h"
#include "platform/real_files.h"

namespace platform {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The span borrows the characters, so the text must outlive the call that uses it.
std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class FaultyFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { env_.Set("DOSDRIVE_C", tmp_.path()); }

  // Appends a line as the error log does: open (create), length, write.
  Status Append(const std::string& name, const std::string& line) {
    std::unique_ptr<File> f;
    Status s = files_.Open(name, Access::kReadWrite, true, &f);
    if (!s.ok()) return s;
    uint64_t length;
    s = f->Length(&length);
    if (!s.ok()) return s;
    // Writing at the length just read makes this an append: with one byte in the file, the next
    // line goes to offset 1.
    return f->WriteAt(length, Bytes(line));
  }

  // Declaration order matters: real_ is built from env_ and files_ from real_, and members are
  // initialised in this order.
  TempDir tmp_;
  FakeEnvironment env_;
  RealFileSystem real_{env_};
  FakeFileSystem files_{real_};
};

// A pattern without a directory is held against the last component, so "ERROR.LOG" matches
// "C:\PCB\error.log" but not "ERROR.LOG.BAK". One with a directory must match the drive too.
TEST(NameMatches, Rules) {
  EXPECT_TRUE(NameMatches("", "C:\\ANY"));
  EXPECT_TRUE(NameMatches("*", "C:\\ANY"));
  EXPECT_TRUE(NameMatches("ERROR.LOG", "C:\\PCB\\error.log"));
  EXPECT_TRUE(NameMatches("ERROR.LOG", "ERROR.LOG"));
  EXPECT_TRUE(NameMatches("error.log", "C:ERROR.LOG"));
  EXPECT_FALSE(NameMatches("ERROR.LOG", "C:\\PCB\\ERROR.LOG.BAK"));
  EXPECT_TRUE(NameMatches("*.QW?", "C:\\QWK\\MYHUB.QW3"));
  EXPECT_TRUE(NameMatches("MSGS*", "C:\\PCB\\MSGS.NDX"));
  EXPECT_TRUE(NameMatches("C:\\PCB\\*", "c:/pcb/MSGS"));
  EXPECT_FALSE(NameMatches("C:\\PCB\\*", "D:\\PCB\\MSGS"));
  EXPECT_TRUE(NameMatches("WORK", "C:\\WORK\\"));
}

TEST_F(FaultyFilesTest, NextCallsFailThenPass) {
  WriteFile(tmp_ / "MYHUB.MSG", "");
  files_.FailNext(FileOp::kWrite, "MYHUB.MSG", kSharingConflict, 2);
  std::unique_ptr<File> f;
  ASSERT_TRUE(files_.Open("C:\\MYHUB.MSG", Access::kReadWrite, false, &f).ok());
  EXPECT_EQ(f->WriteAt(0, Bytes("a")).code, kSharingConflict);
  EXPECT_EQ(f->WriteAt(0, Bytes("a")).code, kSharingConflict);
  EXPECT_TRUE(f->WriteAt(0, Bytes("a")).ok());
  EXPECT_EQ(ReadFile(tmp_ / "MYHUB.MSG"), "a");  // failed calls did nothing
  // The plain count includes the two failed writes; passing true leaves just the one that
  // succeeded.
  EXPECT_EQ(files_.Count(FileOp::kWrite, "MYHUB.MSG"), 3);
  EXPECT_EQ(files_.Count(FileOp::kWrite, "MYHUB.MSG", true), 1);
  // Another file is not touched by the fault.
  EXPECT_TRUE(Append("C:\\OTHER", "x").ok());
}

TEST_F(FaultyFilesTest, DiskFullAndMissingPath) {
  files_.DiskFull();
  files_.FailAlways(FileOp::kOpen, "C:\\PCB\\*", kPathNotFound);
  EXPECT_EQ(Append("C:\\ERROR.LOG", "line").code, kDiskFull);
  EXPECT_EQ(Append("C:\\ERROR.LOG", "line").code, kDiskFull);
  std::unique_ptr<File> f;
  EXPECT_EQ(files_.Open("C:\\PCB\\MSGS", Access::kRead, false, &f).code,
            kPathNotFound);
  EXPECT_EQ(f, nullptr);
  files_.ClearFaults();
  EXPECT_TRUE(Append("C:\\ERROR.LOG", "line").ok());
  EXPECT_EQ(ReadFile(tmp_ / "ERROR.LOG"), "line");
}

TEST_F(FaultyFilesTest, FailAfterAndDetail) {
  WriteFile(tmp_ / "BASE", "0123456789");
  // One read passes, the next fails, and the third passes because the rule is used up.
  files_.FailAfter(FileOp::kRead, "BASE", 1, kDeviceIo, 1);
  files_.Add({FileOp::kRemove, "BASE", kAccessError, 1, 0, "held"});
  std::unique_ptr<File> f;
  ASSERT_TRUE(files_.Open("C:\\BASE", Access::kRead, false, &f).ok());
  uint8_t buf[4];
  size_t got;
  EXPECT_TRUE(f->ReadAt(0, buf, &got).ok());
  EXPECT_EQ(f->ReadAt(0, buf, &got).code, kDeviceIo);
  EXPECT_TRUE(f->ReadAt(0, buf, &got).ok());
  f.reset();
  Status s = files_.Remove("C:\\BASE");
  EXPECT_EQ(s.code, kAccessError);
  EXPECT_EQ(s.detail, "held");
  EXPECT_TRUE(files_.Remove("C:\\BASE").ok());
}

TEST_F(FaultyFilesTest, HookDecidesWhatTheTableCannot) {
  int writes = 0;
  files_.SetHook([&](FileOp op, const std::string& name) {
    // The counter moves on writes alone, as && stops at other operations. Write 2 fails and leaves
    // the length at 1, so "3" lands right after "1".
    if (op == FileOp::kWrite && ++writes % 2 == 0) return int{kDiskFull};
    return int{kOk};
  });
  EXPECT_TRUE(Append("C:\\A", "1").ok());
  EXPECT_EQ(Append("C:\\A", "2").code, kDiskFull);
  EXPECT_TRUE(Append("C:\\A", "3").ok());
  EXPECT_EQ(ReadFile(tmp_ / "A"), "13");
}

TEST_F(FaultyFilesTest, RecordsOpenedCreatedRemoved) {
  WriteFile(tmp_ / "OLD.DAT", "x");
  EXPECT_TRUE(Append("C:\\ERROR.LOG", "first\r\n").ok());
  std::unique_ptr<File> f;
  // Create is allowed here, but the file exists, so it is recorded as opened and not as created.
  EXPECT_TRUE(files_.Open("C:\\OLD.DAT", Access::kRead, true, &f).ok());
  EXPECT_EQ(files_.Open("C:\\NONE", Access::kRead, false, &f).code,
            kFileNotFound);
  EXPECT_TRUE(files_.CreateTruncate("C:\\NEW.DAT", &f).ok());
  f.reset();
  EXPECT_TRUE(files_.Remove("C:\\OLD.DAT").ok());
  EXPECT_TRUE(files_.Rename("C:\\NEW.DAT", "C:\\NEWER.DAT").ok());

  EXPECT_EQ(files_.Count(FileOp::kOpen, "ERROR.LOG"), 1);
  EXPECT_EQ(files_.Count(FileOp::kWrite, "ERROR.LOG"), 1);
  EXPECT_EQ(files_.Opened(),
            (std::vector<std::string>{"C:\\ERROR.LOG", "C:\\OLD.DAT"}));
  EXPECT_EQ(files_.Created(),
            (std::vector<std::string>{"C:\\ERROR.LOG", "C:\\NEW.DAT"}));
  EXPECT_EQ(files_.Removed(), (std::vector<std::string>{"C:\\OLD.DAT"}));
  const auto& last = files_.calls().back();
  EXPECT_EQ(last.op, FileOp::kRename);
  EXPECT_EQ(last.to, "C:\\NEWER.DAT");
  EXPECT_STREQ(FileOpName(FileOp::kWrite), "WriteAt");
}

}  // namespace
}  // namespace platform
