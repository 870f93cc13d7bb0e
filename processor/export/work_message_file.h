// The work message file (workDir + hostId + ".MSG"): the reply records of
// this run and of earlier runs that were not packed, which the run
// sequence packs into the reply packet. Opened by the export scan for one
// conference at a time; it only grows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "processor/stores/qwk_block.h"

namespace velt {

struct Core;
class SharedFile;

class WorkMessageFile {
 public:
  // Opens `name` shared for reading and writing, created when absent.
  WorkMessageFile(Core& core, const std::string& name);
  ~WorkMessageFile();
  WorkMessageFile(const WorkMessageFile&) = delete;
  WorkMessageFile& operator=(const WorkMessageFile&) = delete;

  // True when the file holds nothing yet (a new reply packet).
  bool Empty() const { return nextBlock_ == 1; }

  // Block 1 of a new file: the host identifier, blank-filled.
  void WritePacketHeader(std::string_view hostId);

  // Appends one message, its header block and its text blocks (each 128
  // bytes), in one write: the file never ends inside a message that was
  // handed over whole.
  void AppendMessage(const QwkBlock& header,
                     std::span<const std::string> textBlocks);

  void Close();

 private:
  std::unique_ptr<SharedFile> file_;
  int64_t nextBlock_ = 1;
  std::vector<uint8_t> bytes_;  // the message being written, kept for its room
};

}  // namespace velt
