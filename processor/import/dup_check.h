// DUPCHECK=Y: the hashes of the messages imported lately (HOSTID.DUP beside
// the pointer file), so that a message that comes back by another route,
// or a packet a hub sends again, is not stored a second time.
//
// A message's hash covers its conference, sender, addressee, subject,
// date, time and text, leaving out what hubs and gateways rewrite on the
// way: tag lines, tear lines, origin lines and trailing blanks.
//
// The file is a ring of the last kDupHashes 8-byte hashes after a 16-byte
// head (magic, the next slot, the count), at its full size from its first
// use, and written in place through shared memory. A hash is written into its
// slot before the head moves on, so a crash loses at most the last hash (one
// duplicate that would then be stored), never the ring.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "processor/import/dup_check_set.h"
#include "processor/text/message_lines.h"

namespace velt {

struct Core;
class SharedFile;

inline constexpr uint32_t kDupHashes = 50000;

// The hash of a message as the import has split it into lines.
uint64_t MessageHash(int conference, std::string_view from, std::string_view to,
                     std::string_view subject, std::string_view date,
                     std::string_view time, const MessageLines& lines);

class DupHashes {
 public:
  // Reads the file (a missing or foreign one starts an empty ring).
  DupHashes(Core& core, std::string fileName);
  ~DupHashes();

  bool Seen(uint64_t hash) const { return set_.Contains(hash); }
  void Add(uint64_t hash);

 private:
  bool Open();  // false: no file, the hash is not kept
  void WriteHead();
  void Store(uint64_t at, std::span<const uint8_t> bytes);

  Core& core_;
  std::string fileName_;
  std::unique_ptr<SharedFile> file_;
  std::span<uint8_t> map_;  // the file in memory, when mapped
  // The ring's hashes in memory, room for all from the start (a fixed
  // array: no growth to check for every message).
  std::unique_ptr<uint64_t[]> ring_{new uint64_t[kDupHashes]};
  uint32_t count_ = 0;
  DupHashSet set_{kDupHashes};
  uint32_t next_ = 0;
};

}  // namespace velt
