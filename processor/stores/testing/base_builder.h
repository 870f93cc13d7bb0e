// Message bases with messages in them, built record by record for the
// tests of the readers and the export: every field can be set, and the
// index and the header's numbers can be made to disagree with the records
// on purpose.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velt::testing {

// One message as the base holds it. `lines` are joined with the line end
// 0xE3 (each line followed by one) and cut into blank-filled records.
struct BuiltMessage {
  double number = 1;
  char status = ' ';
  std::string date = "01-20-93";
  std::string time = "09:15";
  std::string to = "ALL";
  std::string from = "JOHN DOE";
  std::string subject = "Hello";
  std::string password;
  uint8_t active = 225;
  char echo = 'E';
  uint8_t origin = ' ';
  std::vector<std::string> lines = {"Hello there."};
  // The header's record count; -1 for the true one (header + text).
  int recordCount = -1;
};

class BaseBuilder {
 public:
  // A base whose header says lowest `lowest`, with an index of `entries`
  // entries (all 0 until messages are added).
  BaseBuilder(double lowest, int entries);

  // Adds the message at the end, points its index entry at it and makes it
  // the highest. Returns its header record.
  int64_t Add(const BuiltMessage& m);
  // Fills the base with blank records up to record `record` - 1, so that
  // the next message starts there.
  void PadTo(int64_t record);
  // Appends raw bytes (a damaged or cut-off record).
  void AppendRaw(const std::string& bytes);
  // Sets index entry of message `number` to `record` (0: deleted).
  void SetIndex(double number, double record);
  // Overrides the header's highest number.
  void SetHighest(double highest) { highest_ = highest; }

  int64_t Records() const;
  std::string BaseBytes() const;
  std::string IndexBytes() const;

  // Writes the base and its .ndx under the directory `dir` (a host path
  // ending in "/"), as `name` (a path below it, "/"-separated).
  void Write(const std::string& dir, const std::string& name) const;

 private:
  double lowest_;
  double highest_;
  int entries_;
  int active_ = 0;
  std::string records_;              // every record after the header record
  std::map<int64_t, double> index_;  // entry (from 1) -> header record
};

// The bytes of a message's header record.
std::string MessageHeaderBytes(const BuiltMessage& m, int recordCount);

}  // namespace velt::testing
