// The duplicate hashes the ring holds, for the look-up every message makes:
// one flat table of a fixed size, probed in line, with no allocation per
// hash (a node-based set cost as much as the hash of the message itself).
// A set: a hash held twice in the ring is held once here, and goes when
// either copy leaves the ring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace velt {

class DupHashSet {
 public:
  // Room for `most` hashes at once, the table at most half full.
  explicit DupHashSet(size_t most) {
    size_t size = 16;
    while (size < 2 * most) size *= 2;
    // Zeroed by the system, untouched until used: filling a megabyte by
    // hand cost a run as much as checking a hundred messages.
    slots_.reset(static_cast<uint64_t*>(std::calloc(size, sizeof(uint64_t))));
    if (!slots_) throw std::bad_alloc();
    mask_ = size - 1;
  }

  bool Contains(uint64_t v) const {
    if (v == kEmpty) return hasEmpty_;
    for (size_t i = Home(v);; i = (i + 1) & mask_) {
      if (slots_[i] == v) return true;
      if (slots_[i] == kEmpty) return false;
    }
  }

  void Insert(uint64_t v) {
    if (v == kEmpty) {
      hasEmpty_ = true;
      return;
    }
    for (size_t i = Home(v);; i = (i + 1) & mask_) {
      if (slots_[i] == v) return;
      if (slots_[i] == kEmpty) {
        slots_[i] = v;
        return;
      }
    }
  }

  void Erase(uint64_t v) {
    if (v == kEmpty) {
      hasEmpty_ = false;
      return;
    }
    size_t i = Home(v);
    for (; slots_[i] != v; i = (i + 1) & mask_)
      if (slots_[i] == kEmpty) return;
    // Each later hash of the run moves back into the gap unless its home
    // lies after the gap, so that every probe still reaches it.
    for (size_t j = (i + 1) & mask_; slots_[j] != kEmpty; j = (j + 1) & mask_) {
      size_t home = Home(slots_[j]);
      bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = kEmpty;
  }

 private:
  static constexpr uint64_t kEmpty = 0;  // held aside, not in the table

  size_t Home(uint64_t v) const {
    return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }

  struct Free {
    void operator()(uint64_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint64_t[], Free> slots_;
  size_t mask_ = 0;
  bool hasEmpty_ = false;
};

}  // namespace velt
