/*
 * Makes the bytes of a base header record and writes minimal bases, a header record with an index
 * of zeros. Both WriteBase forms end in the same code; the one taking a TestHost only supplies its
 * directory.
 */
#include "processor/stores/testing/base_files.h"

#include <array>

#include "common/mbf.h"
#include "processor/testing/test_host.h"

namespace velt::testing {

std::string Mbf(double value) {
  std::array<uint8_t, 4> b{};
  common::ToMbf(value, &b);
  return std::string(b.begin(), b.end());
}

std::string BaseHeaderBytes(double highest, double lowest, double active,
                            std::string_view lock) {
  // Three numbers of 4 bytes, 4 fixed bytes and a lock of 6 make 22, where the filling starts. The
  // explicit length 4 is needed because the literal begins with a zero byte.
  std::string rec = Mbf(highest) + Mbf(lowest) + Mbf(active) +
                    std::string("\x00\x00\x80\xA0", 4) + std::string(lock);
  rec.resize(128, 'z');
  return rec;
}

void WriteBase(const std::string& dir, const std::string& name, double highest,
               double lowest, int entries, std::string_view lock,
               double active) {
  platform::testing::WriteFileMakingDirs(
      dir + name, BaseHeaderBytes(highest, lowest, active, lock));
  platform::testing::WriteFileMakingDirs(
      dir + name + ".ndx", std::string(static_cast<size_t>(entries) * 4, '\0'));
}

void WriteBase(TestHost& t, const std::string& name, double highest,
               double lowest, int entries, std::string_view lock,
               double active) {
  WriteBase(t.dir(), name, highest, lowest, entries, lock, active);
}

}  // namespace velt::testing
