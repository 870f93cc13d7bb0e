// This node's record in the node status file, and the speed chosen from
// the other nodes' records.
#include "processor/session/node_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processor/session/node_record.h"
#include "processor/stores/message_base_writer.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::TestHost;

// A record as other software leaves it: state, number (3), name, city.
std::string Record(char state, const std::string& number,
                   const std::string& name = "", const std::string& city = "") {
  NodeRecord r;
  r.State = state;
  r.Number = number;
  r.UserName = name;
  r.City = city;
  NodeRecordBytes b = EncodeNodeRecord(r);
  return std::string(b.begin(), b.end());
}

// Records are numbered from 1, so node 2 starts at byte 53.
std::string RecordOf(const std::string& file, int node) {
  return file.substr(static_cast<size_t>(node - 1) * kNodeRecordSize,
                     kNodeRecordSize);
}

struct NodeBench {
  // The file is built on the core of t and keeps a reference to nodeNum, so both must be declared
  // before it. Through that reference a test changes nodeNum as the F key would.
  explicit NodeBench(int16_t node) : nodeNum(node), file(t.core(), nodeNum) {}
  void Open(const std::string& bytes) {
    t.WriteFile("USERNET.DAT", bytes);
    file.Open("USERNET.DAT");
  }
  std::string Bytes() { return t.ReadFile("USERNET.DAT"); }

  TestHost t;
  int16_t nodeNum;
  NodeStatusFile file;
};

// Each node's record is new here: the file ends just before it, so the write has to extend the
// file and leave the earlier records as they were.
TEST(NodeStatus, WritesTheNodeNumberIntoBytesTwoAndThree) {
  struct Case {
    int16_t node;
    std::string digits;  // bytes 2 and 3
  } cases[] = {{12, "12"}, {5, "5 "}, {99, "99"}};
  for (const Case& c : cases) {
    NodeBench b(c.node);
    std::string others;
    for (int n = 1; n < c.node; ++n) others += Record('A', "  1");
    b.Open(others);
    NodeStatus(b.file, "VELT 1.09U", "U", "MYHUB Init");
    // The blank after U is byte 1, which had no earlier content to keep. Both texts have 10
    // characters, so 15 and 14 blanks fill them to 25 and 24.
    std::string want = std::string("U ") + c.digits +
                       std::string("VELT 1.09U").append(15, ' ') +
                       std::string("MYHUB Init").append(14, ' ');
    EXPECT_EQ(RecordOf(b.Bytes(), c.node), want) << "node " << c.node;
    EXPECT_EQ(b.Bytes().substr(0, others.size()), others) << c.node;
  }
}

TEST(NodeStatus, KeepsByteOneAndCutsLongTexts) {
  NodeBench b(2);
  b.Open(Record('A', "   ") + Record('T', "712", "SOME CALLER", "SOMEWHERE"));
  NodeStatus(b.file, "A NAME LONGER THAN TWENTY-FIVE", "Unused letters",
             "Export MYHUB Main Board   and more");
  // Node 2 over the old number "712": byte 1 keeps the 7, bytes 2 and 3 become "2 ". Only the
  // first letter of the state is used, the name is cut at 25 characters and the activity at 24.
  EXPECT_EQ(RecordOf(b.Bytes(), 2),
            "U72 A NAME LONGER THAN TWENTYExport MYHUB Main Board ");
  // Three empty texts: the node is free, its number gone, byte 1 kept.
  NodeStatus(b.file, "", "", "");
  // After the blank state and the 7 come 2 + 25 + 24 = 51 blanks.
  EXPECT_EQ(RecordOf(b.Bytes(), 2), " 7" + std::string(51, ' '));
}

// With -1 and no number put aside, FreeNode falls back to rememberedNode, which is 0, so it writes
// nothing either.
TEST(NodeStatus, WritesNothingWithoutANodeNumber) {
  for (int16_t node : {int16_t{0}, int16_t{-1}}) {
    NodeBench b(node);
    const std::string before = Record('A', "  1") + Record('A', "  2");
    b.Open(before);
    NodeStatus(b.file, "VELT 1.09U", "U", "MYHUB Init");
    FreeNode(b.file);
    EXPECT_EQ(b.Bytes(), before) << node;
  }
}

TEST(NodeStatus, FreeNodeUsesTheNumberPutAsideByFast) {
  NodeBench b(2);
  b.Open(Record('A', "  1") + Record('U', " 2 ", "VELT 1.09U", "Busy"));
  b.nodeNum = -1;  // F was pressed
  b.file.rememberedNode = 2;
  // Write gets -1 here and returns before it touches the file.
  NodeStatus(b.file, "VELT 1.09U", "U", "Export");  // not written while FAST
  EXPECT_EQ(RecordOf(b.Bytes(), 2), Record('U', " 2 ", "VELT 1.09U", "Busy"));
  FreeNode(b.file);
  EXPECT_EQ(RecordOf(b.Bytes(), 2), std::string(kNodeRecordSize, ' '));
}

// The record can only come out blank if the duty that frees the node runs before the one that
// closes the file.
TEST(NodeStatus, AFatalExitFreesTheNode) {
  NodeBench b(1);
  b.Open(Record('U', " 1 ", "VELT 1.09U", "Export MYHUB"));
  b.t.core().trap.activityText = "Test";
  // Whatever FatalExit throws is swallowed, since only the record it leaves behind matters here.
  try {
    b.t.core().trap.FatalExit(57);
  } catch (...) {
  }
  EXPECT_EQ(RecordOf(b.Bytes(), 1), std::string(kNodeRecordSize, ' '));
}

// A record counts as busy only when number and state both say so, and the cases vary one of them
// at a time.
TEST(CheckOtherNodes, BusyAndIdleNodes) {
  struct Case {
    const char* label;
    std::vector<std::string> records;  // node 1 is this node
    int16_t want;
  } cases[] = {
      {"only this node", {Record('U', " 1 ")}, kFastMode},
      {"available, in a door, free",
       {Record('U', " 1 "), Record('A', " 2 "), Record('T', " 3 "),
        Record(' ', " 4 ")},
       kFastMode},
      {"a caller on node 3",
       {Record('U', " 1 "), Record('A', " 2 "), Record('U', " 3 ")},
       kSlowMode},
      {"a busy state without a number",
       {Record('U', " 1 "), Record('U', "   ")},
       kFastMode},
      {"a control character as state",
       {Record('U', " 1 "), Record('\x07', " 2 ")},
       kFastMode},
      {"lower case is not A",
       {Record('U', " 1 "), Record('a', " 2 ")},
       kSlowMode},
  };
  for (const Case& c : cases) {
    NodeBench b(1);
    std::string bytes;
    for (const std::string& r : c.records) bytes += r;
    // A torn last record is not read.
    b.Open(bytes + "U 9 ");
    // The start must be SLOW, since a lower speed makes the check return at once. The torn "U 9 "
    // would read as a busy node 9, so counting it would turn every FAST case into SLOW.
    int16_t speed = kSlowMode;
    CheckOtherNodes(b.file, speed);
    EXPECT_EQ(speed, c.want) << c.label;
  }
}

TEST(CheckOtherNodes, LeavesTheSpeedAloneWhenItCannotTell) {
  NodeBench b(0);  // no node number
  b.Open(Record('A', " 1 ") + Record('U', " 2 "));
  int16_t speed = kSlowMode;
  CheckOtherNodes(b.file, speed);
  EXPECT_EQ(speed, kSlowMode);
  NodeBench fast(-1);  // F was pressed
  fast.Open(Record('U', " 1 ") + Record('U', " 2 "));
  speed = kFastMode;
  // Both records are busy, so a check that went ahead would set SLOW; nodeNum -1 holds it back.
  CheckOtherNodes(fast.file, speed);
  EXPECT_EQ(speed, kFastMode);
}

}  // namespace
}  // namespace velt
