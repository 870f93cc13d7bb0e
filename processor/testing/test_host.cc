#include "processor/testing/test_host.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/real_files.h"

namespace velt::testing {

TestHost::TestHost(int screenRows) : screen(screenRows) {
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd)) oldDir_ = cwd;
  std::string tmpl = (std::filesystem::temp_directory_path() / "velt-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  dir_ = std::string(made ? made : tmpl.c_str()) + "/";
  if (chdir(dir_.c_str()) != 0) std::abort();
  files_ = std::make_unique<platform::RealFileSystem>(env);
  faults_ = std::make_unique<platform::FaultyFileSystem>(*files_);
  host_ = std::unique_ptr<platform::Host>(new platform::Host{
      *faults_, clock, keyboard, screen, commands, env, streams});
  NewRun();
}

TestHost::~TestHost() {
  run_.reset();
  if (!oldDir_.empty() && chdir(oldDir_.c_str()) != 0) {
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

Run& TestHost::NewRun() {
  run_ = std::make_unique<Run>(*host_);
  run_->screenRows = screen.Rows() >= 50 ? 50 : screen.Rows() >= 43 ? 43 : 25;
  return *run_;
}

void TestHost::WriteFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path p = dir_ + name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TestHost::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TestHost::Exists(const std::string& name) const {
  return std::filesystem::exists(dir_ + name);
}

}  // namespace velt::testing
