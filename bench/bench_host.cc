#include "bench/bench_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/real_files.h"

namespace velt::bench {

namespace fs = std::filesystem;

BenchHost::BenchHost() {
  std::error_code ec;
  oldDir_ = fs::current_path(ec).string();
  std::random_device random;
  fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path p = base / ("velt-bench-" + std::to_string(random()));
    if (fs::create_directory(p, ec)) {
      dir_ = p.string() + "/";
      break;
    }
    if (ec) std::abort();  // no temporary directory to work in
  }
  fs::current_path(dir_);
  files_ = platform::MakeRealFileSystem(env);
  host_ = std::unique_ptr<platform::Host>(new platform::Host{
      *files_, clock, keyboard, screen, commands, env, streams});
}

BenchHost::~BenchHost() {
  std::error_code ec;
  if (!oldDir_.empty()) fs::current_path(oldDir_, ec);
  fs::remove_all(dir_, ec);
}

void BenchHost::LeaveDirectoriesAlone() {
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

void BenchHost::WriteFile(const std::string& name, std::string_view bytes) {
  fs::path p = dir_ + name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string BenchHost::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int OpenNullDevice() {
  int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

void CloseNullDevice(int fd) { close(fd); }

}  // namespace velt::bench
