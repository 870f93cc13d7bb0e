// What existence tests and deletions see of every kind of name on the real
// file system: only a regular file counts, nothing is created, and only a
// regular file or a link itself is ever removed.
#include "platform/file_probe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fakes/fake_environment.h"
#include "platform/fakes/nonregular_files.h"
#include "platform/fakes/test_util.h"
#include "platform/real_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::KindAt;
using testing::TempDir;

// Every kind of name, in a fresh directory (drive C:). The device is there
// only when this user may make one.
class Names : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Set("DOSDRIVE_C", tmp_.path());
    tmp_.Write("PLAIN", "data");
    tmp_.Write("EMPTY", "");
    ASSERT_TRUE(testing::MakeFifo(tmp_ / "FIFO"));
    ASSERT_TRUE(testing::MakeSocket(tmp_ / "SOCK"));
    hasDevice_ = testing::MakeNullDevice(tmp_ / "NULLDEV");
    fs::create_directories(tmp_ / "DIR");
    fs::create_symlink("PLAIN", tmp_ / "TOPLAIN");
    fs::create_symlink("EMPTY", tmp_ / "TOEMPTY");
    fs::create_symlink("FIFO", tmp_ / "TOFIFO");
    fs::create_symlink("GHOST", tmp_ / "DANGLING");
  }

  TempDir tmp_;
  FakeEnvironment env_;
  RealFileSystem files_{env_};
  bool hasDevice_ = false;
};

struct Case {
  const char* name;
  int kindCode;          // LinkKindOf's code
  FileKind kind;         // and kind
  bool regular;          // the probe finds a regular file
  uint64_t length;       // of this length
  bool emptyRemoved;     // RemoveIfEmpty takes it away
  bool removed;          // RemoveFileOrLink takes it away
  const char* leftKind;  // what RemoveFileOrLink leaves (KindAt)
};

const Case kCases[] = {
    {"PLAIN", kOk, FileKind::kRegular, true, 4, false, true, "-"},
    {"EMPTY", kOk, FileKind::kRegular, true, 0, true, true, "-"},
    {"FIFO", kOk, FileKind::kOther, false, 0, false, false, "p"},
    {"SOCK", kOk, FileKind::kOther, false, 0, false, false, "s"},
    {"NULLDEV", kOk, FileKind::kOther, false, 0, false, false, "c"},
    {"DIR", kOk, FileKind::kDirectory, false, 0, false, false, "d"},
    {"TOPLAIN", kOk, FileKind::kLink, true, 4, false, true, "-"},
    {"TOEMPTY", kOk, FileKind::kLink, true, 0, false, true, "-"},
    {"TOFIFO", kOk, FileKind::kLink, false, 0, false, true, "-"},
    {"DANGLING", kOk, FileKind::kLink, false, 0, false, true, "-"},
    {"NONE", kFileNotFound, FileKind::kRegular, false, 0, false, false, "-"},
};

TEST_F(Names, KindsAndProbesCreateNothing) {
  for (const Case& c : kCases) {
    if (std::string(c.name) == "NULLDEV" && !hasDevice_) continue;
    std::string dosName = std::string("C:\\") + c.name;
    FileKind kind = FileKind::kRegular;
    EXPECT_EQ(files_.LinkKindOf(dosName, &kind).code, c.kindCode) << c.name;
    if (c.kindCode == kOk) {
      EXPECT_EQ(kind, c.kind) << c.name;
    }
    FileProbe probe;
    EXPECT_TRUE(
        ProbeRegularFile(
            files_, dosName, [](const Status&) { return false; }, &probe)
            .ok())
        << c.name;
    EXPECT_EQ(probe.regular, c.regular) << c.name;
    EXPECT_EQ(probe.length, c.length) << c.name;
  }
  // The host's own null device, looked at only.
  FileKind kind = FileKind::kRegular;
  EXPECT_TRUE(files_.LinkKindOf("\\dev\\null", &kind).ok());
  EXPECT_EQ(kind, FileKind::kOther);
  FileProbe probe;
  EXPECT_TRUE(
      ProbeRegularFile(
          files_, "/dev/null", [](const Status&) { return false; }, &probe)
          .ok());
  EXPECT_FALSE(probe.regular);
  // Nothing was made: not where the dangling link points, not the missing.
  EXPECT_EQ(KindAt(tmp_ / "GHOST"), '-');
  EXPECT_EQ(KindAt(tmp_ / "NONE"), '-');
  EXPECT_EQ(KindAt(tmp_ / "DANGLING"), 'l');
  // A missing directory is a failure, handed to the retry first.
  int asked = 0;
  Status st = ProbeRegularFile(
      files_, "C:\\NODIR\\NONE",
      [&](const Status& s) {
        EXPECT_EQ(s.code, kPathNotFound);
        return ++asked < 3;
      },
      &probe);
  EXPECT_EQ(st.code, kPathNotFound);
  EXPECT_EQ(asked, 3);
}

TEST_F(Names, RemovalTakesOnlyAnEmptyFileOrAFileOrALinkItself) {
  for (const Case& c : kCases) {
    if (std::string(c.name) == "NULLDEV" && !hasDevice_) continue;
    std::string dosName = std::string("C:\\") + c.name;
    std::string path = tmp_ / c.name;
    char before = KindAt(path);
    bool removed = true;
    Status st = files_.RemoveIfEmpty(dosName, &removed);
    EXPECT_EQ(st.code, c.kindCode) << c.name;
    EXPECT_EQ(removed, c.emptyRemoved) << c.name;
    EXPECT_EQ(KindAt(path), c.emptyRemoved ? '-' : before) << c.name;
    if (c.emptyRemoved) continue;  // nothing left for the second removal
    EXPECT_TRUE(RemoveFileOrLink(files_, dosName, &removed).ok()) << c.name;
    EXPECT_EQ(removed, c.removed) << c.name;
    EXPECT_EQ(std::string(1, KindAt(path)), c.leftKind) << c.name;
  }
  // What the links led to is still there.
  EXPECT_EQ(KindAt(tmp_ / "FIFO"), 'p');
  EXPECT_EQ(KindAt(tmp_ / "GHOST"), '-');
  bool removed = true;
  EXPECT_EQ(files_.RemoveIfEmpty("C:\\NODIR\\X", &removed).code, kPathNotFound);
  EXPECT_FALSE(removed);
}

}  // namespace
}  // namespace platform
