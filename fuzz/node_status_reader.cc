/*
 * Runs the node status code as node 2 on a status file made of the input bytes. The other nodes
 * are read first for the speed, then this node's record is written, and the file is compared with
 * a copy taken beforehand. The speed found is the return value.
 */
#include <string>

#include "converters/testing/fake_host.h"
#include "fuzz/readers.h"
#include "processor/core/core.h"
#include "processor/session/node_record.h"
#include "processor/session/node_status.h"
#include "processor/stores/message_base_writer.h"

namespace fuzz {

namespace {

void Require(bool rule, const char* what) {
  if (!rule) throw BrokenRule(what);
}

}  // namespace

int NodeStatusFile(Bytes bytes) {
  const std::string before(bytes.begin(), bytes.end());
  converters::testing::FakeHost fake;
  fake.files.Put("USERNET.DAT", before);
  velt::Core core(fake.host);
  int16_t nodeNum = 2;
  velt::NodeStatusFile node(core, nodeNum);
  node.Open("USERNET.DAT");
  int16_t speed = velt::kSlowMode;
  velt::CheckOtherNodes(node, speed);
  Require(speed == velt::kSlowMode || speed == velt::kFastMode,
          "the speed is neither FAST nor SLOW");
  velt::NodeStatus(node, "VELT 1.09U", "U", "MYHUB Init");

  const std::string& after = fake.files.Bytes("USERNET.DAT");
  constexpr size_t kSize = velt::kNodeRecordSize;
  Require(after.size() >= 2 * kSize, "this node's record was not written");
  // A file that ended inside record 1 grows past it: what it held stays.
  size_t first = before.size() < kSize ? before.size() : kSize;
  Require(after.substr(0, first) == before.substr(0, first),
          "another node's record changed");
  // Bytes after record 2 exist only in a file longer than two records, and those must stay as they
  // were.
  if (before.size() > 2 * kSize)
    Require(after.substr(2 * kSize) == before.substr(2 * kSize),
            "another node's record changed");
  std::string own = after.substr(kSize, kSize);
  // Byte 1 of record 2 is kept when the file reached that far; otherwise a blank is expected.
  char keep = before.size() > kSize + 1 ? before[kSize + 1] : ' ';
  // The parts are 4, 25 and 24 characters long, 53 in all, which must equal kNodeRecordSize for
  // the comparison to hold.
  Require(own == std::string("U") + keep + "2 " +
                     std::string("VELT 1.09U").append(15, ' ') +
                     std::string("MYHUB Init").append(14, ' '),
          "this node's record is not what was written");
  return speed;
}

}  // namespace fuzz
