// PCBoard's node status file: this node announces there what the run is
// doing, and the other nodes' records tell whether the board is busy (and
// the message bases must be appended to under their lock, SLOW) or not
// (FAST).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "processor/core/error_trap.h"
#include "processor/core/shared_file.h"

namespace velt {

struct Core;

class NodeStatusFile {
 public:
  // `nodeNum` is the run's node number (the setting), 0 for none, -1 while
  // the operator has chosen FAST with the F key. A fatal exit frees this
  // node's record and closes the file.
  NodeStatusFile(Core& core, int16_t& nodeNum);
  NodeStatusFile(const NodeStatusFile&) = delete;
  NodeStatusFile& operator=(const NodeStatusFile&) = delete;

  // Opens the file `name` shared (created when absent) for the rest of the
  // run.
  void Open(const std::string& name);
  bool IsOpen() const { return file_ != nullptr; }
  void Close() { file_.reset(); }

  int16_t& nodeNum;
  // The node number F put aside (S brings it back); 0 when none.
  int16_t rememberedNode = 0;

 private:
  friend void NodeStatus(NodeStatusFile&, std::string_view, std::string_view,
                         std::string_view);
  friend void FreeNode(NodeStatusFile&);
  friend void CheckOtherNodes(NodeStatusFile&, int16_t&);
  void Write(int node, std::string_view name, std::string_view state,
             std::string_view activity);

  Core& core_;
  std::unique_ptr<SharedFile> file_;
  ExitDuty freeOnFatalExit_;
  ExitDuty closeOnFatalExit_;
};

// This node's record: state (a blank when empty), the node number in bytes
// 2 and 3 ("5 " for node 5, "12" for node 12; blanks when all three texts
// are empty), the name and the activity, each cut or blank-filled to its
// field. Byte 1 keeps what the record held. Nothing happens while nodeNum
// is below 1 or no file is open.
void NodeStatus(NodeStatusFile& node, std::string_view name,
                std::string_view state, std::string_view activity);

// Empties this node's record at the end of the run (three empty texts),
// also when F has stopped the status writes: the node must not stay busy
// for the other nodes once the run is over.
void FreeNode(NodeStatusFile& node);

// `speedMode` (read by the appends): FAST, unless another node's record
// shows a number above 0 and a state after the blank other than "A" and
// "T", which makes it SLOW. Does nothing while speedMode is below SLOW,
// nodeNum is below 1 or no file is open.
void CheckOtherNodes(NodeStatusFile& node, int16_t& speedMode);

}  // namespace velt
