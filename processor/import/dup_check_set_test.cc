#include "processor/import/dup_check_set.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

namespace velt {
namespace {

// Inserts and erases at random, over few values so that the probe runs
// collide and wrap, with 0 among them; the set must agree with a plain one.
TEST(DupHashSetTest, AgreesWithAPlainSet) {
  DupHashSet set(8);  // 16 slots
  std::unordered_set<uint64_t> plain;
  std::mt19937_64 random(18);
  for (int step = 0; step < 200000; ++step) {
    uint64_t v = random() % 24;
    if (random() % 2 != 0 && plain.size() < 8) {
      set.Insert(v);
      plain.insert(v);
    } else {
      set.Erase(v);
      plain.erase(v);
    }
    uint64_t probe = random() % 24;
    ASSERT_EQ(set.Contains(probe), plain.count(probe) != 0) << step;
  }
  for (uint64_t v = 0; v < 24; ++v)
    EXPECT_EQ(set.Contains(v), plain.count(v) != 0) << v;
}

}  // namespace
}  // namespace velt
