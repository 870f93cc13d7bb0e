/*
 * Sets up one temporary directory and puts the real file system and the fakes on top of it, so
 * files written through the helpers are the ones the host sees.
 */
#include "bench/bench_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/real_files.h"

namespace velt::bench {

BenchHost::BenchHost() : temp_("velt-bench"), dir_(temp_.path() + "/") {
  // With an empty path dir_ would be "/", so the run stops before a file system is made there.
  if (temp_.path().empty()) std::abort();  // no temporary directory
  files_ = std::make_unique<platform::RealFileSystem>(env, dir_);
  host_ = std::unique_ptr<platform::Host>(new platform::Host{
      *files_, clock, keyboard, screen, commands, env, streams});
}

BenchHost::~BenchHost() = default;

void BenchHost::LeaveDirectoriesAlone() {
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

void BenchHost::WriteFile(const std::string& name, std::string_view bytes) {
  temp_.Write(name, std::string(bytes));
}

std::string BenchHost::ReadFile(const std::string& name) const {
  return temp_.Read(name);
}

int OpenNullDevice() {
  int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

// Call it only after the last user of the descriptor is gone.
void CloseNullDevice(int fd) { close(fd); }

}  // namespace velt::bench
