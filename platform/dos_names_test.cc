#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/fakes/fake_environment.h"
#include "platform/fakes/test_util.h"
#include "platform/real_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

class DosNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp_ / "PCB/MAIN");
    fs::create_directories(tmp_ / "msgs");
    WriteFile(tmp_ / "PCB/MAIN/MSGS", "x");
    WriteFile(tmp_ / "PCB/MESSAGES.DAT", "x");
    env_.Set("DOSDRIVE_C", tmp_.path());
  }

  // Maps and returns the path; the status goes to status_.
  std::string Map(std::string_view name, NameUse use = NameUse::kExisting,
                  std::string_view baseDir = {}) {
    std::string path;
    status_ = MapDosName(name, env_, &path, use, baseDir);
    return path;
  }

  TempDir tmp_;
  FakeEnvironment env_;
  Status status_;
};

TEST_F(DosNamesTest, DriveLetterIsLookedUpUnderDosDrive) {
  EXPECT_EQ(Map("C:\\PCB\\MAIN\\MSGS"), tmp_ / "PCB/MAIN/MSGS");
  EXPECT_TRUE(status_.ok());
  // A lower-case letter, and no separator after the colon.
  EXPECT_EQ(Map("c:PCB\\MAIN\\MSGS"), tmp_ / "PCB/MAIN/MSGS");
  EXPECT_TRUE(status_.ok());
  // The drive alone is its root.
  EXPECT_EQ(Map("C:"), tmp_.path());
  EXPECT_EQ(Map("C:\\"), tmp_.path() + "/");
  // Trailing slashes in the variable do not double.
  env_.Set("DOSDRIVE_C", tmp_.path() + "//");
  EXPECT_EQ(Map("C:\\PCB"), tmp_ / "PCB");
  // Other letters use their own variable.
  env_.Set("DOSDRIVE_Q", tmp_ / "PCB");
  EXPECT_EQ(Map("q:\\main\\msgs"), tmp_ / "PCB/MAIN/MSGS");
  EXPECT_TRUE(status_.ok());
}

TEST_F(DosNamesTest, UnmappedDriveIsPathNotFoundNamingTheVariable) {
  Map("D:\\PCB\\MSGS");
  EXPECT_EQ(status_.code, kPathNotFound);
  EXPECT_EQ(status_.detail,
            "Drive D: is not mapped: set DOSDRIVE_D to its directory");
  Map("d:MSGS", NameUse::kAnyPath);
  EXPECT_EQ(status_.code, kPathNotFound);
  EXPECT_NE(status_.detail.find("DOSDRIVE_D"), std::string::npos);
  // An empty value maps nothing either.
  env_.Set("DOSDRIVE_E", "");
  Map("E:\\X", NameUse::kCreate);
  EXPECT_EQ(status_.code, kPathNotFound);
  EXPECT_EQ(DriveVariable('e'), "DOSDRIVE_E");
  // A variable naming no directory.
  env_.Set("DOSDRIVE_F", tmp_ / "gone");
  Map("F:\\X", NameUse::kCreate);
  EXPECT_EQ(status_.code, kPathNotFound);
  EXPECT_EQ(status_.detail, "Drive F: is mapped by DOSDRIVE_F to " +
                                (tmp_ / "gone") + ", which is not a directory");
  EXPECT_EQ(Map("F:\\X\\", NameUse::kAnyPath), tmp_ / "gone/X/");
  EXPECT_TRUE(status_.ok());
}

TEST_F(DosNamesTest, BothSeparatorsAndRepeatedOnes) {
  EXPECT_EQ(Map("C:/PCB/MAIN/MSGS"), tmp_ / "PCB/MAIN/MSGS");
  EXPECT_EQ(Map("C:\\\\PCB//MAIN\\/\\MSGS"), tmp_ / "PCB/MAIN/MSGS");
  EXPECT_TRUE(status_.ok());
}

TEST_F(DosNamesTest, ComponentsMatchWithoutRegardToCase) {
  EXPECT_EQ(Map("C:\\pcb\\Messages.dat"), tmp_ / "PCB/MESSAGES.DAT");
  EXPECT_TRUE(status_.ok());
  EXPECT_EQ(Map("C:\\MSGS"), tmp_ / "msgs");
  EXPECT_TRUE(status_.ok());
}

TEST_F(DosNamesTest, ExactMatchWins) {
  fs::create_directories(tmp_ / "MSGS");  // beside "msgs"
  WriteFile(tmp_ / "Log", "x");
  WriteFile(tmp_ / "LOG", "x");
  WriteFile(tmp_ / "log", "x");
  EXPECT_EQ(Map("C:\\MSGS"), tmp_ / "MSGS");
  EXPECT_EQ(Map("C:\\msgs"), tmp_ / "msgs");
  EXPECT_EQ(Map("C:\\log"), tmp_ / "log");
  EXPECT_EQ(Map("C:\\Log"), tmp_ / "Log");
  // No exact match: the first in byte order.
  EXPECT_EQ(Map("C:\\lOG"), tmp_ / "LOG");
  EXPECT_EQ(Map("C:\\Msgs"), tmp_ / "MSGS");
}

// A directory left alone for a while has its matches remembered; changes
// made to it afterwards are still seen.
TEST_F(DosNamesTest, RememberedMatchesFollowChangesToTheDirectory) {
  fs::path dir = tmp_ / "PCB/MAIN";
  WriteFile(dir / "Base.ndx", "x");
  WriteFile(dir / "BASE.NDX", "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Map("C:\\PCB\\MAIN\\base.ndx"), dir / "BASE.NDX");
    EXPECT_EQ(Map("C:\\pcb\\main\\msgs"), dir / "MSGS");
    Map("C:\\PCB\\MAIN\\NEW.DAT");
    EXPECT_EQ(status_.code, kFileNotFound);
  }
  fs::remove(dir / "BASE.NDX");
  WriteFile(dir / "new.dat", "x");
  EXPECT_EQ(Map("C:\\PCB\\MAIN\\base.ndx"), dir / "Base.ndx");
  EXPECT_EQ(Map("C:\\PCB\\MAIN\\NEW.DAT"), dir / "new.dat");
  fs::remove(dir / "Base.ndx");
  Map("C:\\PCB\\MAIN\\base.ndx");
  EXPECT_EQ(status_.code, kFileNotFound);
}

TEST_F(DosNamesTest, MissingDirectoryVersusMissingFile) {
  Map("C:\\NODIR\\FILE");
  EXPECT_EQ(status_.code, kPathNotFound);
  Map("C:\\PCB\\NOFILE");
  EXPECT_EQ(status_.code, kFileNotFound);
  // A file where a directory should be.
  Map("C:\\PCB\\MESSAGES.DAT\\X");
  EXPECT_EQ(status_.code, kPathNotFound);
  // A name with a trailing separator names a directory.
  Map("C:\\PCB\\NODIR\\");
  EXPECT_EQ(status_.code, kPathNotFound);
  Map("C:\\PCB\\MESSAGES.DAT\\");
  EXPECT_EQ(status_.code, kPathNotFound);
  // Creating: only the directories must exist.
  EXPECT_EQ(Map("C:\\pcb\\New.Dat", NameUse::kCreate), tmp_ / "PCB/New.Dat");
  EXPECT_TRUE(status_.ok());
  Map("C:\\NODIR\\New.Dat", NameUse::kCreate);
  EXPECT_EQ(status_.code, kPathNotFound);
}

TEST_F(DosNamesTest, CreatedFileTakesTheNameAsWritten) {
  RealFileSystem files(env_);
  std::unique_ptr<File> f;
  ASSERT_TRUE(
      files.Open("C:\\pcb\\main\\New.Dat", Access::kReadWrite, true, &f).ok());
  EXPECT_TRUE(fs::exists(tmp_ / "PCB/MAIN/New.Dat"));
  // Opened (even with create) under another case: the same file.
  f.reset();
  ASSERT_TRUE(
      files.Open("C:\\PCB\\MAIN\\NEW.DAT", Access::kReadWrite, true, &f).ok());
  int count = 0;
  for (auto& e : fs::directory_iterator(tmp_ / "PCB/MAIN")) {
    EXPECT_NE(e.path().filename(), "NEW.DAT");
    ++count;
  }
  EXPECT_EQ(count, 2);  // MSGS and New.Dat
}

TEST_F(DosNamesTest, DotAndDotDotKeepTheirMeaning) {
  EXPECT_EQ(Map("C:\\PCB\\MAIN\\..\\main\\.\\MSGS"),
            tmp_ / "PCB/MAIN/../MAIN/./MSGS");
  EXPECT_TRUE(status_.ok());
  Map("C:\\PCB\\NODIR\\..\\MESSAGES.DAT");
  EXPECT_EQ(status_.code, kPathNotFound);
}

TEST_F(DosNamesTest, RelativeAndAbsoluteNames) {
  // Relative names start from the base directory given (the current
  // directory when none is).
  const std::string base = tmp_.path() + "/";
  auto Relative = [&](std::string_view name) {
    return Map(name, NameUse::kExisting, base);
  };
  EXPECT_EQ(Relative("pcb\\main\\msgs"), tmp_ / "PCB/MAIN/MSGS");
  EXPECT_TRUE(status_.ok());
  EXPECT_EQ(Relative(".\\PCB\\MESSAGES.DAT"), tmp_ / "./PCB/MESSAGES.DAT");
  EXPECT_EQ(Relative("PCB\\MAIN\\..\\MESSAGES.DAT"),
            tmp_ / "PCB/MAIN/../MESSAGES.DAT");
  EXPECT_TRUE(status_.ok());
  EXPECT_EQ(Relative("."), tmp_ / ".");
  Relative("NOFILE");
  EXPECT_EQ(status_.code, kFileNotFound);
  EXPECT_EQ(Map("."), ".");
  // A leading separator is the host's root.
  std::string dos = tmp_.path() + "/pcb/messages.dat";
  for (char& c : dos)
    if (c == '/') c = '\\';
  EXPECT_EQ(Map(dos), tmp_ / "PCB/MESSAGES.DAT");
  EXPECT_TRUE(status_.ok());
  EXPECT_EQ(Map("\\"), "/");
}

TEST_F(DosNamesTest, AnyPathKeepsMissingComponentsAsWritten) {
  EXPECT_EQ(Map("C:\\pcb\\New\\Dir\\", NameUse::kAnyPath),
            tmp_ / "PCB/New/Dir/");
  EXPECT_TRUE(status_.ok());
  EXPECT_EQ(Map("C:\\PCB\\Messages.Dat", NameUse::kAnyPath),
            tmp_ / "PCB/MESSAGES.DAT");
  // Even when a component is missing, the path is handed back.
  EXPECT_EQ(Map("C:\\NODIR\\X"), tmp_ / "NODIR/X");
  EXPECT_EQ(status_.code, kPathNotFound);
  RealFileSystem files(env_);
  std::string host;
  ASSERT_TRUE(files.HostPath("C:\\work\\", &host).ok());
  EXPECT_EQ(host, tmp_ / "work/");
}

TEST_F(DosNamesTest, BadNames) {
  Map("");
  EXPECT_EQ(status_.code, kBadFileName);
  Map(std::string_view("A\0B", 3));
  EXPECT_EQ(status_.code, kBadFileName);
  Map("C:\\" + std::string(300, 'x'));
  EXPECT_EQ(status_.code, kBadFileName);
}

}  // namespace
}  // namespace platform
