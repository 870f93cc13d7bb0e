// The export's NETNEWS copy: news the net administrator writes in the
// NETADMIN conference is also stored, as local news, in the NETNEWS
// conference.
#pragma once

#include <span>
#include <string>

#include "processor/stores/qwk_header.h"

namespace velt {

struct Session;

// For a message of conference `conf` just converted for the host (its
// encoded reply header and text blocks): when conf is the NETADMIN conference
// and the message qualifies, shows "Send to NETNEWS!" and appends it to the
// NETNEWS conference's base, public, not echoed and carrying netTagChar,
// so that no export sends it again.
// Whether messages of conference `conf` are tested for a NETNEWS copy at
// all: asked once for a conference, whose scan then calls MakeNetNewsCopy
// only when it is true.
bool TestsForNetNewsCopy(const Session& s, int conf);
void MakeNetNewsCopy(Session& s, int conf, const QwkBlock& replyBlock,
                     std::span<const std::string> textBlocks);

}  // namespace velt
