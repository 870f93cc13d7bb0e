/*
 * Turns a walked message base and the findings of its check into one text. It reads no file and
 * judges nothing itself: RunMsgbase does the walk and the check first and passes in both, with a
 * request that says what to show. ListBase puts the summary first, then the messages, then the
 * findings, so the verdict comes last.
 */
#include "utilities/msgbase/base_listing.h"

#include "processor/stores/index_entry.h"
#include "utilities/shared/display.h"
#include "utilities/shared/status_names.h"

namespace utility {

namespace {

constexpr size_t kLabelWidth = 12;

std::string Line(std::string_view label, const std::string& value) {
  return LabelledLine(label, value, kLabelWidth);
}

std::string LockShown(const std::string& lock) {
  if (lock == velt::kFreeText) return "free";
  return Quoted(lock);
}

// Unlike the origin marker below, a NUL does not count as unset here: it is shown as a byte, as is
// any stray letter.
std::string EchoShown(char echo) {
  if (echo == 'E') return "yes (E)";
  if (echo == ' ') return "no";
  return ByteShown(echo);
}

std::string OriginShown(char marker) {
  if (marker == ' ' || marker == '\0') return "none";
  return ByteShown(marker);
}

std::string BaseSummary(const velt::BaseWalk& walk,
                        const BaseListingRequest& r) {
  std::string s = "Message base " + r.baseName + "\n";
  // With 2 records and 44 torn bytes the value reads "2 of 128 bytes, the header record included,
  // and 44 bytes more".
  s += Line("Records",
            std::to_string(walk.records) +
                " of 128 bytes, the header record included" +
                (walk.tornBytes
                     ? ", and " + std::to_string(walk.tornBytes) + " bytes more"
                     : ""));
  if (r.indexFound) {
    // The division drops a partial entry at the end, and EntriesInUse skips it too, so the two
    // counts cover the same entries.
    s += Line("Index",
              r.indexName + ", " +
                  std::to_string(r.indexBytes / velt::kIndexEntrySize) +
                  " entries, " + std::to_string(r.indexInUse) + " in use");
  } else {
    s += Line("Index", r.indexName + " not found");
  }
  // The numbers and the lock below come from the header record, so without one the summary ends
  // here.
  if (!walk.header) return s;
  const velt::MessageBaseHeader& h = *walk.header;
  s += Line("Highest", NumberShown(h.HighestMsg));
  s += Line("Lowest", NumberShown(h.LowestMsg));
  s += Line("Active", NumberShown(h.ActiveMsgs));
  s += Line("Lock", LockShown(h.LockField));
  return s;
}

std::string MessageListing(const velt::BaseMessage& m, bool text) {
  const velt::MessageHeader& h = m.header;
  // The records figure is the message header's own claim; for a message cut short the base holds
  // less than that.
  std::string s =
      "\nMessage " + NumberShown(h.MsgNumber) + " (record " +
      std::to_string(m.record) + ", " + std::to_string(h.RecordCount) +
      " records, " +
      (m.Active()
           ? std::string("active")
           : "not active: " + ByteShown(static_cast<char>(h.ActiveFlag))) +
      (m.whole ? "" : ", cut short by the end of the base") + ")\n";
  s += Line("Status", ByteShown(h.Status) + " " + StatusMeaning(h.Status));
  s += Line("Date", Shown(h.Date) + " " + Shown(h.Time));
  s += Line("From", Shown(h.FromField));
  s += Line("To", Shown(h.ToField));
  s += Line("Subject", Shown(h.Subject));
  s += PasswordLine(h.Password, kLabelWidth);
  s += Line("Reply to", NumberShown(h.RefNumber));
  s += Line("Echo", EchoShown(h.EchoFlag));
  s += Line("Origin", OriginShown(h.OriginMarker));
  if (text) s += TextListing(m.text);
  return s;
}

}  // namespace

std::string ListBase(const velt::BaseWalk& walk,
                     const std::vector<std::string>& findings,
                     const BaseListingRequest& request) {
  std::string s = BaseSummary(walk, request);
  // With messages off, the text setting has no effect.
  if (request.messages)
    for (const velt::BaseMessage& m : walk.messages)
      s += MessageListing(m, request.text);
  s += "\n";
  // RunMsgbase adds an unreadable index to the findings, so such a base is not called whole.
  if (findings.empty()) {
    s += "Check: the base and its index are whole.\n";
  } else {
    s += "Check: " + std::to_string(findings.size()) +
         (findings.size() == 1 ? " finding" : " findings") + "\n";
    for (const std::string& f : findings) s += "  - " + f + "\n";
  }
  return s;
}

}  // namespace utility
