/*
 * Keeps this node's record up to date and derives the speed from the others' records. NodeStatus
 * and FreeNode both go through Write, which reads the record, changes it and writes it back; they
 * differ in which node number they pass.
 */
#include "processor/session/node_status.h"

#include "common/numbers.h"
#include "processor/core/core.h"
#include "processor/session/node_record.h"
#include "processor/stores/message_base_writer.h"

namespace velt {

// The record must be freed while the file is still open, since Write does nothing after Close;
// hence two duties at separate stages.
NodeStatusFile::NodeStatusFile(Core& core, int16_t& node)
    : nodeNum(node),
      core_(core),
      freeOnFatalExit_(core.trap.AddExitDuty(ExitStage::kNodeStatus,
                                             [this] { FreeNode(*this); })),
      closeOnFatalExit_(
          core.trap.AddExitDuty(ExitStage::kOpenFiles, [this] { Close(); })) {}

void NodeStatusFile::Open(const std::string& name) {
  file_ = SharedFile::Open(core_, name, platform::Access::kReadWrite, true);
}

void NodeStatusFile::Write(int node, std::string_view name,
                           std::string_view state, std::string_view activity) {
  if (node < 1 || !file_) return;
  // Byte 1 is not this program's: it keeps what the record held.
  NodeRecordBytes bytes{};
  // Blanks stand for a record the file does not hold yet, so byte 1 is then a blank.
  bytes.fill(' ');
  file_->ReadRecord(node, bytes);
  NodeRecord r = DecodeNodeRecord(bytes);
  r.State = state.empty() ? ' ' : state[0];
  char keep = r.Number[0];
  if (state.empty() && name.empty() && activity.empty()) {
    r.Number = std::string(1, keep) + "  ";
  } else {
    // The number's digits and a blank, cut to the two bytes.
    std::string digits = common::NumberText(node).substr(1) + " ";
    r.Number = std::string(1, keep) + digits.substr(0, 2);
  }
  r.UserName = name;
  r.City = activity;
  file_->WriteRecord(node, EncodeNodeRecord(r));
}

void NodeStatus(NodeStatusFile& node, std::string_view name,
                std::string_view state, std::string_view activity) {
  node.Write(node.nodeNum, name, state, activity);
}

void FreeNode(NodeStatusFile& node) {
  int n = node.nodeNum > 0 ? node.nodeNum : node.rememberedNode;
  node.Write(n, "", "", "");
}

void CheckOtherNodes(NodeStatusFile& node, int16_t& speedMode) {
  if (speedMode < kSlowMode || node.nodeNum < 1 || !node.file_) return;
  // FAST is assumed; one busy record makes it SLOW and no later record turns it back.
  speedMode = kFastMode;
  int64_t records =
      static_cast<int64_t>(node.file_->Length() / kNodeRecordSize);
  // The division drops an incomplete last record: 110 bytes / 53 gives 2.
  for (int64_t r = 1; r <= records; ++r) {
    if (r == node.nodeNum) continue;
    NodeRecordBytes bytes{};
    bytes.fill(' ');
    node.file_->ReadRecord(r, bytes);
    NodeRecord rec = DecodeNodeRecord(bytes);
    // The cast keeps state bytes from 0x80 up above the blank where char is signed.
    bool busy = common::ParseNumber(rec.Number) > 0 &&
                static_cast<uint8_t>(rec.State) > ' ' && rec.State != 'A' &&
                rec.State != 'T';
    if (busy) speedMode = kSlowMode;
  }
}

}  // namespace velt
