/*
 * Holds the files a run left in a directory against the expected ones and reports the first thing
 * that differs. CheckRun reads them in the order given, adds up the messages walked in those
 * marked as holding any, and stops at the first file missing or unequal. The total and then the
 * pointer file are looked at only once every file has matched.
 */
#include "bench/run/run_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "processor/pointers/pointer_record.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/qwk_walk.h"

namespace velt::bench {
namespace {

constexpr size_t kRecord = 128;

// An empty file still gives true with an empty `out`; false means it could not be opened. Binary
// mode keeps line ends as they are on disk.
bool ReadWhole(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  *out = s.str();
  return true;
}

// Where two files first differ, by record.
std::string FirstDifference(const std::string& path, const std::string& got,
                            const std::string& want) {
  // When one text is the start of the other, this stops at the shorter length. Byte 300 is told as
  // record 3, offset 44.
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  std::ostringstream s;
  s << path << ": " << got.size() << " bytes, " << want.size()
    << " expected; first difference at byte " << at << " (record "
    << at / kRecord + 1 << ", offset " << at % kRecord << ")";
  return s.str();
}

// Messages in a base or a QWK message file, counted by walking it.
int64_t Messages(RunKind kind, const std::string& bytes) {
  if (kind == RunKind::kExport)
    return static_cast<int64_t>(WalkQwkMessages(bytes).messages.size());
  return static_cast<int64_t>(WalkMessageBase(bytes).messages.size());
}

}  // namespace

std::string CheckRun(const std::string& dir, RunKind kind,
                     const std::vector<BoardMessage>& messages,
                     const std::vector<ExpectedFile>& expected, bool pointers) {
  int64_t counted = 0;
  for (const ExpectedFile& e : expected) {
    std::string got;
    if (!ReadWhole(dir + "/" + e.path, &got)) return e.path + " is missing";
    if (e.holdsMessages) counted += Messages(kind, got);
    if (got != e.bytes) return FirstDifference(e.path, got, e.bytes);
  }
  // The bytes have all matched by now, so a difference here means the expected files themselves do
  // not walk to `messages`.
  if (counted != static_cast<int64_t>(messages.size()))
    return std::to_string(counted) + " messages found, " +
           std::to_string(messages.size()) + " expected";
  if (!pointers) return "";
  std::string ptr;
  if (!ReadWhole(dir + "/MYHUB.PTR", &ptr)) return "MYHUB.PTR is missing";
  std::vector<int> want = ExpectedPointers(messages);
  for (size_t c = 0; c < want.size(); ++c) {
    // The record at 0 is skipped: want[0] is held against the second record, told as conference 1.
    size_t at = (c + 1) * kPointerRecordSize;
    if (at + kPointerRecordSize > ptr.size()) return "MYHUB.PTR is short";
    std::array<uint8_t, kPointerRecordSize> rec;
    std::copy_n(ptr.begin() + static_cast<std::ptrdiff_t>(at), rec.size(),
                rec.begin());
    int64_t last = DecodePointerRecord(rec).LastMessage;
    if (last != want[c])
      return "conference " + std::to_string(c + 1) + " pointer " +
             std::to_string(last) + ", expected " + std::to_string(want[c]);
  }
  return "";
}

}  // namespace velt::bench
