/*
 * Sets up a host of fakes around a real file system in a temporary directory. Calls pass from the
 * host through the fault-making fake to the real files, so each layer is built after the one it
 * refers to, and the core last.
 */
#include "processor/testing/test_host.h"

#include "platform/real_files.h"

namespace velt::testing {

TestHost::TestHost(int screenRows)
    : screen(screenRows), temp_("velt"), dir_(temp_.path() + "/") {
  files_ = std::make_unique<platform::RealFileSystem>(env, dir_);
  faults_ = std::make_unique<platform::FakeFileSystem>(*files_);
  host_ = std::unique_ptr<platform::Host>(new platform::Host{
      *faults_, clock, keyboard, screen, commands, env, streams});
  NewCore();
}

TestHost::~TestHost() = default;

int TestHost::ScreenRows() const {
  // Rounds down to a known height: 48 rows give 43, and 30 give 25.
  return screen.Rows() >= 50 ? 50 : screen.Rows() >= 43 ? 43 : 25;
}

Core& TestHost::NewCore() {
  // The old core is destroyed before the new one is made, so two never share the host; references
  // from core() end here.
  core_.reset();
  core_ = std::make_unique<Core>(*host_);
  core_->screenRows = ScreenRows();
  return *core_;
}

void TestHost::WriteFile(const std::string& name, const std::string& bytes) {
  platform::testing::WriteFileMakingDirs(dir_ + name, bytes);
}

std::string TestHost::ReadFile(const std::string& name) const {
  return platform::testing::ReadFile(dir_ + name);
}

bool TestHost::Exists(const std::string& name) const {
  return platform::testing::Exists(dir_ + name);
}

}  // namespace velt::testing
