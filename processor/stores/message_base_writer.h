// Appending messages to PCBoard message bases, keeping the last base and
// its index open between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "processor/core/error_trap.h"
#include "processor/stores/base_repair.h"
#include "processor/stores/message_header.h"

namespace velt {

struct Core;
class SharedFile;
struct MessageBaseHeader;

inline constexpr int16_t kSlowMode = 2;  // other nodes may be active: lock
inline constexpr int16_t kFastMode = 3;  // no other node: no locking
inline constexpr size_t kMaxTextBlocks = 254;  // the record count is a byte

// One message to store. subject, date and time are in and out: control
// characters in the subject become "." and an empty date or time is
// replaced by now, in the caller's copy too.
struct MessageToStore {
  std::string subject;
  std::string addressee;
  std::string sender;
  // The text blocks in order, 128 bytes each (shorter ones are blank-filled).
  std::span<const std::string> blocks;
  std::string basePath;
  std::string date;          // MM-DD-YY
  std::string time;          // HH:MM (handed back as HH:MM:SS when replaced)
  std::string status;        // status character
  std::string echoFlag;      // "E" or " "
  std::string originMarker;  // header byte 127
  std::string password;
  int16_t lockMode = kFastMode;  // speedMode
};

// A message as import stores it: public and unread, a network message
// ("E"), our origin marker "@", dated now; the caller changes what differs.
MessageToStore NetworkMessage(std::string basePath, std::string sender,
                              std::string addressee, std::string subject,
                              std::span<const std::string> blocks,
                              int16_t lockMode = kFastMode);
// The same into a message kept from call to call (an import stores one
// message after another): its texts keep their room, nothing is allocated.
// A date, time and password given are the message's (empty: dated now, no
// password), put straight over the last message's.
void AssignNetworkMessage(MessageToStore& m, std::string_view basePath,
                          std::string_view sender, std::string_view addressee,
                          std::string_view subject,
                          std::span<const std::string> blocks,
                          int16_t lockMode = kFastMode,
                          std::string_view date = {},
                          std::string_view time = {},
                          std::string_view password = {});

// The writer keeps the last base it wrote to open until another base is
// named or it is closed; a fatal exit closes it too.
class MessageBaseWriter {
 public:
  explicit MessageBaseWriter(Core& core);
  ~MessageBaseWriter();

  // Stores the message and returns its number, or -1 when the base is
  // full, missing or damaged (each reported on the screen and in the
  // error log). The keyboard is not read meanwhile: a sharing conflict is
  // retried without looking for ESC (HeldKeys).
  double Append(MessageToStore& msg);

  // Closes the open base and its index (the run sequence, when the run
  // ends).
  void Close();

 private:
  // Where the new message goes, worked out from the header.
  struct Placement {
    double number = 0;   // the new message's number
    int64_t record = 0;  // its header record (from 1)
    int64_t slot = 0;    // its index entry (from 1)
  };

  void CheckMessage(MessageToStore& m);
  bool OpenBase(std::string_view path);
  bool Open(std::string_view path);
  bool ReadOrLockHeader(bool locking, const std::string& path,
                        MessageBaseHeader* header);
  bool Place(const MessageBaseHeader& header, const MessageToStore& m,
             bool locking, const std::string& path, Placement* at);
  void WriteMessageRecords(MessageToStore& m, const Placement& at);
  void WriteIndexEntry(const Placement& at);
  // `careful`: the header is read again under a lock; otherwise `header`
  // (as read at the start) is counted and written.
  void CountTheMessage(const Placement& at, bool careful,
                       const MessageBaseHeader& header);
  void ShowAlarm(const std::string& text);

  Core& core_;
  std::unique_ptr<SharedFile> base_;
  std::unique_ptr<SharedFile> index_;
  std::string path_;
  uint64_t indexLength_ = 0;  // as last measured
  // The base as our own last FAST append left it: its length and the
  // header's numbers. While the header still reads so, nobody has
  // appended since, and the length need not be asked for again. A length
  // of 0: to be measured (just opened, SLOW, another process met).
  struct LeftBehind {
    uint64_t length = 0;
    double highest = 0, lowest = 0, active = 0;
  };
  uint64_t BaseLength(const MessageBaseHeader& header, bool locking);
  LeftBehind left_;
  // The header record as our last FAST append wrote it, and what it reads
  // as. While the file still holds those bytes, they need not be decoded,
  // and the next append changes only its two numbers in them.
  struct WrittenHeader {
    bool kept = false;
    BaseRecordBytes bytes{};
    MessageBaseHeader header;
  };
  // Reads the header into `header` unless it reads as written_ (then
  // readAsWritten_, and written_.header is the header).
  bool ReadHeaderFast(MessageBaseHeader* header);
  // Writes written_.header, counted.
  void WriteHeaderFast();
  WrittenHeader written_;
  bool readAsWritten_ = false;    // this append's header read as written_
  MessageBaseHeader read_;        // the header as read, kept for its room
  std::vector<uint8_t> records_;  // the last message's, kept for its room
  BaseRepairs repairs_;
  bool repairAsked_ = false;  // for the open base
  ExitDuty closeOnFatalExit_;
};

}  // namespace velt
