// DOS names from configuration files, the table and the command line,
// mapped in a small tree of our own.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/readers.h"
#include "platform/dos_names.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/temp_dir.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

// The tree, made on first use and removed when the process ends; relative
// names start from it, so they stay inside it.
//
//   MSGS/MAIN  MSGS/Main  Messages.dat  MESSAGES.DAT  WORK/SUB/
//
// C: is the tree, D: its MSGS folder, E: a file (a drive that is no
// directory), F: a folder that is not there.
class Tree {
 public:
  // Fuzzers and tests run side by side: each process has its own tree.
  Tree() : dir_("velt-dosnames"), root_(dir_.path()) {
    std::error_code ec;
    fs::create_directories(root_ / "MSGS", ec);
    fs::create_directories(root_ / "WORK" / "SUB", ec);
    for (const char* file :
         {"MSGS/MAIN", "MSGS/Main", "Messages.dat", "MESSAGES.DAT"})
      std::ofstream(root_ / file) << "x";
    env_.Set("DOSDRIVE_C", root_.string());
    env_.Set("DOSDRIVE_D", (root_ / "MSGS").string() + "/");
    env_.Set("DOSDRIVE_E", (root_ / "Messages.dat").string());
    env_.Set("DOSDRIVE_F", (root_ / "GONE").string());
  }
  const platform::Environment& env() const { return env_; }
  std::string base() const { return dir_.path() + "/"; }

 private:
  platform::testing::TempDir dir_;
  fs::path root_;
  platform::FakeEnvironment env_;
};

const Tree& TheTree() {
  static const Tree tree;
  return tree;
}

}  // namespace

void DosName(Bytes bytes) {
  const Tree& tree = TheTree();
  std::string_view name(reinterpret_cast<const char*>(bytes.data()),
                        bytes.size());
  bool unusable = name.empty() || name.find('\0') != std::string_view::npos;
  for (platform::NameUse use :
       {platform::NameUse::kExisting, platform::NameUse::kCreate,
        platform::NameUse::kAnyPath}) {
    std::string path;
    platform::Status st =
        platform::MapDosName(name, tree.env(), &path, use, tree.base());
    if (unusable)
      Require(st.code == platform::kBadFileName,
              "an empty name or one with a NUL byte was mapped");
    if (st.ok()) Require(!path.empty(), "a name mapped to an empty path");
    std::error_code ec;
    switch (use) {
      case platform::NameUse::kExisting:
        if (st.ok())
          Require(fs::exists(path, ec), "a name mapped to a missing path");
        break;
      case platform::NameUse::kCreate:
        Require(st.code != platform::kFileNotFound,
                "a name to create was refused for not existing");
        if (st.ok() && !fs::exists(path, ec)) {
          fs::path parent = fs::path(path).parent_path();
          Require(parent.empty() || fs::is_directory(parent, ec),
                  "a name to create lies in a missing directory");
        }
        break;
      case platform::NameUse::kAnyPath:
        Require(st.code != platform::kFileNotFound,
                "a name for a shell was refused for not existing");
        break;
    }
  }
}

}  // namespace fuzz
