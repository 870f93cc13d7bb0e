// Appending messages to PCBoard message bases, keeping the last base and
// its index open between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace velt {

struct Run;
class SharedFile;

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

class MessageBaseWriter {
 public:
  explicit MessageBaseWriter(Run& run);
  ~MessageBaseWriter();

  // Stores the message and returns its number, or -1 when the base is
  // full, missing or damaged (each reported on the screen and in the
  // error log).
  double Append(MessageToStore& msg);

  // Closes the open base and its index.
  void Close();

 private:
  bool Open(const std::string& path);
  void ShowAlarm(const std::string& text);

  Run& run_;
  std::unique_ptr<SharedFile> base_;
  std::unique_ptr<SharedFile> index_;
  std::string path_;
};

// Appends through the run's writer (made on first use).
double AppendMessage(Run& run, MessageToStore& msg);

// Closes the base AppendMessage keeps open; the run sequence calls it when
// the run ends.
void CloseMessageBase(Run& run);

}  // namespace velt
