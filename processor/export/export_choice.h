// What the export does with one local message, decided from its header
// record alone, before its text is read: whether it is a candidate at all,
// whether it is held back as private, whether the trash-can lists keep it,
// and the status and names it goes to the host with.
#pragma once

#include <cstdint>
#include <string>

#include "processor/routing/name_lists.h"
#include "processor/routing/settings.h"
#include "processor/stores/message_header.h"

namespace velt {

enum class ExportFate {
  kDead,         // inactive, not an echo message, or imported by us
  kHeldBack,     // private mail the host is not sent ("skip")
  kTrashCanned,  // a name of the trash-can lists ("TCANNED!")
  kSent,
};

struct ExportChoice {
  ExportFate fate = ExportFate::kDead;
  // Counted for every message looked at: not marked as echo (in a
  // conference that does not ignore the mark), and carrying our net tag.
  bool nonEcho = false;
  bool fromHost = false;
  // A private message to the host sysop: shown with "&", counted in
  // sysopCount.
  bool toHostSysop = false;
  // The header as it goes to the host; set unless the message is dead or
  // held back. Names are 25 wide.
  char status = ' ';
  std::string to;
  std::string from;
};

// The marker byte of the messages import stored (netTagChar; "@" until
// the run sequence has settled it).
char NetTagChar(const Settings& settings);

// Decides for a message of a conference with the switches `confFlags`
// (CF_ bits):
//  - a candidate is active, an echo message (or the conference ignores the
//    mark) and does not carry netTagChar in its origin byte;
//  - a status other than public (" ", "-") or private ("*", "+") becomes
//    "*" and holds the message back; so does a subject beginning "NE:";
//  - an addressee beginning "QMAIL  ", "MARKMAIL  " or "PCRELAY  " (in
//    upper case) gets "**" in front, unless the sender begins with "SYSOP"
//    or localSysop;
//  - unless SEND_PRIVATE is Y or the conference is private: a private
//    message is held back too (with SEND_COMMENTS off), a held-back one is
//    sent after all when either name is a private user, and anything
//    addressed to the host sysop (a prefix test) is sent;
//  - the trash-can lists on those names, then the name changes and the
//    "SYSOP" names rewritten as localSysop.
ExportChoice ChooseForExport(const MessageHeader& header,
                             const Settings& settings, const NameLists& names,
                             int16_t confFlags);

// What the choice takes from the settings and the conference's switches,
// found once for a conference's scan rather than for every message. The
// settings and lists must outlive it.
struct ExportRules {
  ExportRules(const Settings& s, const NameLists& n, int16_t confFlags);

  const Settings& settings;
  const NameLists& names;
  bool ignoreEcho;  // CF_IGNORE_ECHO
  char netTag;      // NetTagChar
  // SEND_PRIVATE is not Y and the conference is not private: private mail
  // is held back, unless it goes to a private user or the host sysop.
  bool holdPrivate;
  bool holdComments;  // SEND_COMMENTS is off
};

// The same into a choice the caller keeps from message to message, whose
// names keep their room.
void ChooseForExport(const MessageHeader& header, const ExportRules& rules,
                     ExportChoice& into);

}  // namespace velt
