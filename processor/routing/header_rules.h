// The rules that rewrite a message's header names and decide whether the
// message goes to the trash can, on both sides of the exchange: import
// applies them to every packet message before it is stored, export to
// every local message before it is sent.
//
// Names are the header's person-name fields as they stand: 25 characters,
// blank-padded, compared over all 25 with no change of case. A rewritten
// name is put back 25 wide (cut or padded), so later rules compare it the
// same way. The lists are used in their entries 1..count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "processor/routing/name_lists.h"
#include "processor/routing/settings.h"

namespace velt {

// The width of every person-name field and name-list entry.
inline constexpr size_t kPersonNameWidth = 25;

// What the header rules did to one message; cleared for every message.
struct MessageFlags {
  bool changed = false;    // a name was rewritten (import writes it back)
  bool madeSysop = false;  // MAKESYSOP turned a name into "SYSOP"
  bool trash = false;      // the message is not stored or sent
};

// True when the name lists send a message with these names to the trash
// can: either name is in tcanNames, the addressee is in toCanNames, or the
// sender is in fromCanNames.
bool IsTrashCanned(std::string_view to, std::string_view from,
                   const NameLists& names);

// The name-change pairs in order: an addressee or sender equal to
// nameFrom[i] becomes nameTo[i], so a later pair can change what an
// earlier one produced. True when a name was replaced. The list holds the
// pairs in the direction of the command: the configuration reader has
// already turned the two-way ("*") pairs round for an export.
bool ApplyNameChanges(std::string& to, std::string& from,
                      const NameLists& names);

// Import, in this order:
//  1. a name whose first 7 characters are "SYSOP  " (SYSOP alone) becomes
//     hostSysop (changed);
//  2. when makeSysop is 1, a name that begins with localSysop (a prefix
//     test: JOHN SMITH also matches JOHN SMITHSON) becomes "SYSOP"
//     (changed, made-sysop);
//  3. the trash-can lists, on the names as rules 1 and 2 left them;
//  4. the name changes (changed).
// The settings' sysop names are never empty (the configuration reader
// stops the run without them).
MessageFlags ApplyImportHeaderRules(std::string& to, std::string& from,
                                    const Settings& settings,
                                    const NameLists& names);

// Export, on the names of the local message header: the trash-can lists
// on the names as they stand (the trash flag), then the name changes
// (changed), then a name that begins with "SYSOP" becomes localSysop
// (changed). The names are rewritten whether or not the message is
// trash-canned, so its TCAN.LOG entry shows them as they would be sent.
MessageFlags ApplyExportHeaderRules(std::string& to, std::string& from,
                                    const Settings& settings,
                                    const NameLists& names);

}  // namespace velt
