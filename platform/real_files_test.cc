/*
 * Checks the real file system on host files in a temporary directory that the fixture presents as
 * drive C, covering name lookup, error codes, file kinds, appends and record locks. What a call
 * did is often confirmed by looking at the host file directly, not through the code under test.
 * Opens within this process do not hold each other off, so lock conflicts need a second process:
 * LockHolder spawns a helper, learns through a pipe that it holds its range, and later collects
 * its exit status. The errno table and the helper's own failure status are tested without the
 * fixture.
 */
#include "platform/real_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/dos_names.h"
#include "platform/errno_codes.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/test_util.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Views the characters in place, so the text must outlive the span. The length comes from the
// view, so a literal's closing NUL is not part of it.
std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Runs build/test-tools/lockholder in a child process.
class LockHolder {
 public:
  // Starts it and waits for its "locked" line; false when it did not lock.
  bool Start(const std::string& path, uint64_t offset, uint64_t length,
             int ms) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, which is how its "locked" line
    // gets back here.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Its complaint about a range already locked is expected by some tests.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = testing::TestToolsDir() + "/lockholder";
    std::vector<std::string> args = {program, path, std::to_string(offset),
                                     std::to_string(length),
                                     std::to_string(ms)};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn
    // has returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int err = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                          argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. While it stayed open, a helper that exits
    // without locking would cause no end of file, and the loop below would run to its deadline.
    close(fds[1]);
    // posix_spawn returns the error instead of setting errno, and pid_ may hold anything after a
    // failure. Resetting it keeps Wait() and the destructor from acting on a process that was
    // never started.
    if (err != 0) {
      close(fds[0]);
      pid_ = -1;
      return false;
    }
    std::string got;
    char buf[64];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.find("locked\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      struct pollfd p = {fds[0], POLLIN, 0};
      // Waiting in slices of 100 ms brings control back to the deadline test even when the helper
      // stays silent. A timeout and an interrupted poll are treated alike.
      if (poll(&p, 1, 100) <= 0) continue;
      ssize_t n = read(fds[0], buf, sizeof buf);
      // End of file here means that the helper ended, or closed its output, before a whole line
      // came.
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    // The output must be exactly this line. pid_ stays set even when the answer is false, so the
    // caller can still ask Wait() why the helper gave up.
    return got == "locked\n";
  }

  // Waits for it to end; its exit status.
  int Wait() {
    if (pid_ < 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Forgetting the reaped process makes a second Wait() return -1 and keeps the destructor from
    // signalling a process number that may have been reused.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A failed ASSERT leaves the test body early, so a helper may still be running and holding its
  // lock. It is stopped and reaped here, before a later test can meet it.
  ~LockHolder() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Wait();
    }
  }

 private:
  pid_t pid_ = -1;
};

class RealFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { env_.Set("DOSDRIVE_C", tmp_.path()); }

  // gtest's fatal assertions work only in functions returning void, so a failure is merely
  // recorded here and the caller must check the pointer before using it.
  std::unique_ptr<File> OpenOk(const std::string& name,
                               Access access = Access::kReadWrite,
                               bool create = false) {
    std::unique_ptr<File> f;
    Status s = files_.Open(name, access, create, &f);
    EXPECT_TRUE(s.ok()) << name << " code " << s.code;
    return f;
  }

  // The order matters: files_ is built on env_, and as members are destroyed in reverse, the
  // directory goes last.
  TempDir tmp_;
  FakeEnvironment env_;
  RealFileSystem files_{env_};
};

TEST_F(RealFilesTest, OpenCreateReadWriteLengthTruncate) {
  std::unique_ptr<File> f;
  EXPECT_EQ(files_.Open("C:\\DATA.BIN", Access::kReadWrite, false, &f).code,
            kFileNotFound);
  EXPECT_EQ(f, nullptr);
  f = OpenOk("C:\\DATA.BIN", Access::kReadWrite, true);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->WriteAt(0, Bytes("hello")).ok());
  // The first write filled bytes 0 to 4. Five bytes at offset 10 leave a gap at 5 to 9 and make
  // the length 10 + 5 = 15.
  EXPECT_TRUE(f->WriteAt(10, Bytes("world")).ok());  // grows with a gap
  uint64_t length = 0;
  EXPECT_TRUE(f->Length(&length).ok());
  EXPECT_EQ(length, 15u);
  uint8_t buf[32];
  // Starts at a value that no read here can give, so a count left unset would show.
  size_t got = 99;
  EXPECT_TRUE(f->ReadAt(10, buf, &got).ok());
  EXPECT_EQ(got, 5u);  // short at the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "world");
  // Reading wholly past the end is a success with zero bytes, not an error.
  EXPECT_TRUE(f->ReadAt(100, buf, &got).ok());
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(f->Sync().ok());
  EXPECT_TRUE(f->Truncate(5).ok());
  EXPECT_TRUE(f->Length(&length).ok());
  EXPECT_EQ(length, 5u);
  f.reset();
  EXPECT_EQ(ReadFile(tmp_ / "DATA.BIN"), "hello");

  // CreateTruncate cuts an existing file.
  ASSERT_TRUE(files_.CreateTruncate("c:\\data.bin", &f).ok());
  EXPECT_TRUE(f->Length(&length).ok());
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(fs::exists(tmp_ / "data.bin"));  // the existing name was used
}

TEST_F(RealFilesTest, AppendGoesToTheTrueEndAndLeavesWritesAtOffsets) {
  std::unique_ptr<File> a = OpenOk("C:\\LOG.TXT", Access::kReadWrite, true);
  std::unique_ptr<File> b = OpenOk("C:\\LOG.TXT");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->Append(Bytes("one\n")).ok());
  // Another open grew the file meanwhile: the append still goes after it.
  EXPECT_TRUE(b->Append(Bytes("two\n")).ok());
  // The three appends land at 0, 4 and 8. An end position remembered by a from its first append
  // would be 4 and would overwrite "two".
  EXPECT_TRUE(a->Append(Bytes("three\n")).ok());
  // Writes at an offset are not appends afterwards.
  EXPECT_TRUE(a->WriteAt(0, Bytes("ONE")).ok());
  a.reset();
  b.reset();
  EXPECT_EQ(ReadFile(tmp_ / "LOG.TXT"), "ONE\ntwo\nthree\n");
  std::unique_ptr<File> r = OpenOk("C:\\LOG.TXT", Access::kRead);
  EXPECT_EQ(r->Append(Bytes("x")).code, kBadFileMode);
}

TEST_F(RealFilesTest, OpenFailures) {
  std::unique_ptr<File> f;
  EXPECT_EQ(files_.Open("C:\\NODIR\\X", Access::kRead, false, &f).code,
            kPathNotFound);
  // Asking for creation makes the file only, never its missing directory.
  EXPECT_EQ(files_.Open("C:\\NODIR\\X", Access::kReadWrite, true, &f).code,
            kPathNotFound);
  EXPECT_EQ(files_.CreateTruncate("C:\\NODIR\\X", &f).code, kPathNotFound);
  fs::create_directories(tmp_ / "DIR");
  // Linux lets open(2) succeed on a directory for reading, so this refusal cannot come from that
  // call's error alone.
  EXPECT_EQ(files_.Open("C:\\DIR", Access::kRead, false, &f).code,
            kAccessError);
  EXPECT_EQ(files_.Open("C:\\DIR", Access::kReadWrite, false, &f).code,
            kAccessError);
  // The fixture sets a variable for drive C only, so Z leads nowhere.
  EXPECT_EQ(files_.Open("Z:\\X", Access::kRead, false, &f).code, kPathNotFound);
}

TEST_F(RealFilesTest, ReadOnlyFileRefusesWrites) {
  WriteFile(tmp_ / "RO.DAT", "abc");
  auto f = OpenOk("C:\\RO.DAT", Access::kRead);
  ASSERT_NE(f, nullptr);
  // The refusal follows from the access given at the open, and shows as a bad file mode, not as an
  // access error.
  EXPECT_EQ(f->WriteAt(0, Bytes("x")).code, kBadFileMode);
  EXPECT_EQ(f->Truncate(0).code, kBadFileMode);
  EXPECT_EQ(ReadFile(tmp_ / "RO.DAT"), "abc");
}

TEST_F(RealFilesTest, RemoveRenameModifiedTime) {
  WriteFile(tmp_ / "A.TXT", "a");
  WriteFile(tmp_ / "B.TXT", "b");
  EXPECT_EQ(files_.Remove("C:\\NONE.TXT").code, kFileNotFound);
  // A missing last part and a missing directory before it give different codes.
  EXPECT_EQ(files_.Remove("C:\\NODIR\\NONE.TXT").code, kPathNotFound);
  // rename(2) would silently replace the target, so an existing one has to be detected separately,
  // here under a name that differs in case.
  EXPECT_EQ(files_.Rename("C:\\a.txt", "C:\\b.txt").code, kFileExists);
  EXPECT_EQ(files_.Rename("C:\\none.txt", "C:\\c.txt").code, kFileNotFound);
  // The old name is found whatever its case, while the new name is created with the spelling
  // given.
  EXPECT_TRUE(files_.Rename("C:\\a.txt", "C:\\New.Txt").ok());
  EXPECT_EQ(ReadFile(tmp_ / "New.Txt"), "a");
  EXPECT_FALSE(fs::exists(tmp_ / "A.TXT"));
  EXPECT_TRUE(files_.Remove("C:\\new.txt").ok());
  EXPECT_FALSE(fs::exists(tmp_ / "New.Txt"));

  struct stat st;
  ASSERT_EQ(stat((tmp_ / "B.TXT").c_str(), &st), 0);
  uint32_t t = 0;
  EXPECT_TRUE(files_.ModifiedTime("C:\\B.TXT", &t).ok());
  EXPECT_EQ(t, static_cast<uint32_t>(st.st_mtime));
  EXPECT_EQ(files_.ModifiedTime("C:\\NONE", &t).code, kFileNotFound);
}

TEST_F(RealFilesTest, NonRegularFilesOpenWithoutWaitingAndTellTheirKind) {
  ASSERT_EQ(mkfifo((tmp_ / "FIFO").c_str(), 0600), 0);
  WriteFile(tmp_ / "PLAIN", "x");
  fs::create_directories(tmp_ / "DIR");
  ASSERT_EQ(link((tmp_ / "PLAIN").c_str(), (tmp_ / "HARD").c_str()), 0);
  fs::create_symlink("PLAIN", tmp_ / "SOFT");
  fs::create_symlink("GHOST", tmp_ / "DANGLING");

  // A FIFO without a writer: the open returns at once, for either access.
  for (Access access : {Access::kRead, Access::kReadWrite}) {
    std::unique_ptr<File> f = OpenOk("C:\\FIFO", access);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Info().kind, FileKind::kOther);
  }
  // A name without a drive letter that starts with a backslash is taken from the host's root.
  std::unique_ptr<File> null = OpenOk("\\dev\\null", Access::kRead);
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(null->Info().kind, FileKind::kOther);

  // One file under three names is one identity; another file is not.
  std::unique_ptr<File> plain = OpenOk("C:\\plain", Access::kRead);
  std::unique_ptr<File> hard = OpenOk("C:\\HARD", Access::kRead);
  std::unique_ptr<File> soft = OpenOk("C:\\SOFT", Access::kRead);
  ASSERT_TRUE(plain && hard && soft);
  OpenFileInfo p = plain->Info(), h = hard->Info(), l = soft->Info();
  EXPECT_EQ(p.kind, FileKind::kRegular);
  EXPECT_TRUE(p.identified);
  EXPECT_EQ(std::make_pair(p.device, p.inode),
            std::make_pair(h.device, h.inode));
  EXPECT_EQ(std::make_pair(p.device, p.inode),
            std::make_pair(l.device, l.inode));
  EXPECT_NE(p.inode, null->Info().inode);

  struct Case {
    const char* name;
    int code;
    FileKind kind;
  } cases[] = {{"C:\\PLAIN", kOk, FileKind::kRegular},
               {"C:\\SOFT", kOk, FileKind::kRegular},
               {"C:\\FIFO", kOk, FileKind::kOther},
               {"C:\\DIR", kOk, FileKind::kDirectory},
               {"\\dev\\null", kOk, FileKind::kOther},
               {"C:\\DANGLING", kFileNotFound, FileKind::kRegular},
               {"C:\\NONE", kFileNotFound, FileKind::kRegular},
               {"C:\\NODIR\\NONE", kPathNotFound, FileKind::kRegular}};
  // The kind is compared only for names that succeed; in the failing rows it merely fills the
  // field.
  for (const Case& c : cases) {
    FileKind kind = FileKind::kRegular;
    EXPECT_EQ(files_.KindOf(c.name, &kind).code, c.code) << c.name;
    if (c.code == kOk) {
      EXPECT_EQ(kind, c.kind) << c.name;
    }
  }
  EXPECT_TRUE(fs::is_symlink(tmp_ / "DANGLING"));  // left as it was
  EXPECT_FALSE(fs::exists(tmp_ / "GHOST"));
}

TEST_F(RealFilesTest, UnsetDriveVariableIsToldOncePerLetter) {
  std::vector<std::string> told;
  files_.OnUnmappedDrive([&](char letter, const std::string& name) {
    told.push_back(std::string(1, letter) + " " + name);
  });
  std::unique_ptr<File> f;
  uint32_t t;
  FileKind kind;
  std::string path;
  // This first failure on D is the one told, with the letter in upper case and the name as the
  // caller wrote it. The later D name is not told, and E is counted separately.
  EXPECT_EQ(files_.Open("d:\\PCB\\CNAMES", Access::kRead, false, &f).code,
            kPathNotFound);
  // The handler tells it; the failure itself carries no second sentence.
  Status again = files_.ModifiedTime("D:\\OTHER", &t);
  EXPECT_EQ(again.code, kPathNotFound);
  EXPECT_EQ(again.detail, "");
  EXPECT_EQ(files_.KindOf("E:\\DLPATH.LST", &kind).code, kPathNotFound);
  EXPECT_EQ(files_.HostPath("E:\\WORK\\", &path).code, kPathNotFound);
  // The same code, but drive C is mapped, so the handler must not be called for it.
  EXPECT_EQ(files_.CreateTruncate("C:\\NODIR\\X", &f).code, kPathNotFound);
  EXPECT_EQ(told, (std::vector<std::string>{"D d:\\PCB\\CNAMES",
                                            "E E:\\DLPATH.LST"}));
  EXPECT_EQ(UnmappedDriveText('d', "d:\\PCB\\CNAMES"),
            "DOSDRIVE_D is not set: d:\\PCB\\CNAMES cannot be reached");
}

TEST_F(RealFilesTest, FullDeviceIsDiskFull) {
  std::unique_ptr<File> f;
  ASSERT_TRUE(files_.Open("\\dev\\full", Access::kReadWrite, false, &f).ok());
  // Linux's full device fails every write with ENOSPC.
  EXPECT_EQ(f->WriteAt(0, Bytes("data")).code, kDiskFull);
  // fsync(2) can refuse a special file with EINVAL; Sync() is expected to report success all the
  // same.
  EXPECT_TRUE(f->Sync().ok());
}

TEST_F(RealFilesTest, AnotherProcessHoldingARangeIsASharingConflict) {
  WriteFile(tmp_ / "MSGS", std::string(100, 'm'));
  auto f = OpenOk("C:\\msgs");
  ASSERT_NE(f, nullptr);
  LockHolder holder;
  // The helper keeps the range for 1500 ms, so the conflict checks below have to finish within
  // that time.
  ASSERT_TRUE(holder.Start(tmp_ / "MSGS", 10, 20, 1500));  // bytes 10..29

  uint8_t buf[10];
  size_t got;
  EXPECT_EQ(f->ReadAt(5, buf, &got).code, kSharingConflict);   // 5..14
  EXPECT_EQ(f->ReadAt(25, buf, &got).code, kSharingConflict);  // 25..34
  // Byte 29 is the last one locked (10 + 20 - 1), and byte 30, used below, is the first free one.
  EXPECT_EQ(f->WriteAt(29, Bytes("x")).code, kSharingConflict);
  EXPECT_EQ(f->LockRange(20, 5).code, kSharingConflict);
  // Outside the range.
  EXPECT_TRUE(f->ReadAt(0, buf, &got).ok());  // 0..9
  EXPECT_EQ(got, 10u);
  EXPECT_TRUE(f->ReadAt(30, buf, &got).ok());  // 30..39
  EXPECT_TRUE(f->WriteAt(30, Bytes("abc")).ok());
  EXPECT_TRUE(f->LockRange(40, 10).ok());
  EXPECT_TRUE(f->UnlockRange(40, 10).ok());

  // Wait() returns only after the helper has ended, so its lock is certainly gone for the calls
  // that follow.
  EXPECT_EQ(holder.Wait(), 0);  // released
  EXPECT_TRUE(f->ReadAt(10, buf, &got).ok());
  EXPECT_TRUE(f->WriteAt(10, Bytes("0123456789")).ok());
  EXPECT_EQ(ReadFile(tmp_ / "MSGS").substr(10, 10), "0123456789");
}

TEST_F(RealFilesTest, OwnLocksKeepOtherProcessesOutButNotThisOne) {
  WriteFile(tmp_ / "BASE", std::string(64, 'b'));
  auto f = OpenOk("C:\\BASE");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->LockRange(0, 16).ok());
  uint8_t buf[8];
  size_t got;
  EXPECT_TRUE(f->ReadAt(0, buf, &got).ok());
  EXPECT_TRUE(f->WriteAt(0, Bytes("own")).ok());
  EXPECT_TRUE(f->LockRange(0, 16).ok());  // taking it again is no conflict

  // Another open of the file in this process is not held off.
  auto second = OpenOk("c:\\base", Access::kRead);
  EXPECT_TRUE(second->ReadAt(0, buf, &got).ok());
  // Closing it keeps the lock (classic fcntl locks would be gone now).
  second.reset();
  LockHolder holder;
  // Byte 8 lies inside the locked bytes 0 to 15. The helper ends without its "locked" line, so
  // Start() returns false at end of file.
  EXPECT_FALSE(holder.Start(tmp_ / "BASE", 8, 1, 0));
  EXPECT_EQ(holder.Wait(), 3);  // "already locked"

  // The range was locked twice, yet one unlock frees it: locks are not counted.
  ASSERT_TRUE(f->UnlockRange(0, 16).ok());
  LockHolder again;
  EXPECT_TRUE(again.Start(tmp_ / "BASE", 8, 1, 0));
  EXPECT_EQ(again.Wait(), 0);
}

TEST_F(RealFilesTest, LocksGoWithTheFileThatTookThem) {
  WriteFile(tmp_ / "BASE", std::string(64, 'b'));
  // Opens of one file share a description for locking, so the locks taken through f must be given
  // up even while this reader remains.
  auto reader = OpenOk("C:\\BASE", Access::kRead);  // opened first
  auto f = OpenOk("C:\\BASE");
  ASSERT_TRUE(f->LockRange(0, 64).ok());
  LockHolder held;
  EXPECT_FALSE(held.Start(tmp_ / "BASE", 0, 1, 0));
  EXPECT_EQ(held.Wait(), 3);
  // Closing the file that locked releases its locks, although another open
  // of the file stays.
  f.reset();
  LockHolder holder;
  EXPECT_TRUE(holder.Start(tmp_ / "BASE", 0, 64, 0));
  EXPECT_EQ(holder.Wait(), 0);
  // A file open only for reading locks too (a read lock: it keeps other
  // processes from writing and from write-locking).
  reader.reset();
  auto lone = OpenOk("C:\\BASE", Access::kRead);
  // A descriptor open only for reading cannot take a write lock, so a read lock is the strongest
  // one available here.
  EXPECT_TRUE(lone->LockRange(0, 8).ok());
  LockHolder writer;
  EXPECT_FALSE(writer.Start(tmp_ / "BASE", 0, 8, 0));
  EXPECT_EQ(writer.Wait(), 3);
}

// EAGAIN is what Linux reports for a refused record lock, hence the sharing conflict. The limits
// per process (EMFILE) and for the whole system (ENFILE) fall together.
TEST(ErrnoCodes, Table) {
  EXPECT_EQ(CodeFromErrno(ENOENT), kFileNotFound);
  EXPECT_EQ(CodeFromErrno(ENOTDIR), kPathNotFound);
  EXPECT_EQ(CodeFromErrno(ENOSPC), kDiskFull);
  EXPECT_EQ(CodeFromErrno(EDQUOT), kDiskFull);
  EXPECT_EQ(CodeFromErrno(EACCES), kAccessError);
  EXPECT_EQ(CodeFromErrno(EPERM), kAccessError);
  EXPECT_EQ(CodeFromErrno(EROFS), kAccessError);
  EXPECT_EQ(CodeFromErrno(EISDIR), kAccessError);
  EXPECT_EQ(CodeFromErrno(EMFILE), kTooManyFiles);
  EXPECT_EQ(CodeFromErrno(ENFILE), kTooManyFiles);
  EXPECT_EQ(CodeFromErrno(EIO), kDeviceIo);
  EXPECT_EQ(CodeFromErrno(ENAMETOOLONG), kBadFileName);
  EXPECT_EQ(CodeFromErrno(EEXIST), kFileExists);
  EXPECT_EQ(CodeFromErrno(EAGAIN), kSharingConflict);
  EXPECT_EQ(CodeFromErrno(ENOMEM), kOutOfMemory);
}

TEST(LockHolderTool, Usage) {
  LockHolder bad;
  EXPECT_FALSE(bad.Start("/nonexistent/file", 0, 1, 0));
  // Status 2 for a file it cannot open differs from 3 for a range already locked, so the lock
  // tests cannot take a broken setup for a conflict.
  EXPECT_EQ(bad.Wait(), 2);
}

}  // namespace
}  // namespace platform
