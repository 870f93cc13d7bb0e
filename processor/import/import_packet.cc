#include "processor/import/import_packet.h"

namespace velt {

// Nothing is stored yet; the packet stays where it is, so that no mail is
// lost by KILLQWK before the import can read it.
ImportOutcome ImportPacket(Session& /*session*/,
                           const ImportRequest& /*request*/,
                           int16_t& /*skiptoConf*/) {
  ImportOutcome outcome;
  outcome.keepPacket = true;
  return outcome;
}

}  // namespace velt
