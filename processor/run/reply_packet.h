// How an export treats a reply packet or work message file that an
// earlier run left: start anew, extract the old packet and append, or
// append to the work message file as it is.
#pragma once

namespace velt {

struct Run;

// Sets run.replyMode from what lies on disk, with its reports:
//  1. REPLY_PROCESS other than "A" and either file there: both deleted
//     ("... file exists!  OVERWRITE!"), a fresh packet (0);
//  2. "A", either file there and the system packing: "APPEND!", the old
//     packet is extracted first (2);
//  3. "A" and a work message file: with messages in it (longer than its
//     128-byte header block) "APPEND without EXTRACT!" and it is packed as
//     it is (1); otherwise it is deleted.
// Each test sees what the earlier ones left, so a work message file with
// messages always wins over extracting the old packet.
void DecideReplyMode(Run& run);

}  // namespace velt
