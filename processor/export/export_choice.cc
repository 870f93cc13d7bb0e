#include "processor/export/export_choice.h"

#include <algorithm>
#include <string_view>

#include "common/fields.h"
#include "processor/routing/header_rules.h"

namespace velt {

namespace {

// The addressees of mail robots: a message from a user to one of them is
// marked "**" so that the host does not hand it to its own robot.
constexpr std::string_view kRobots[] = {"QMAIL  ", "MARKMAIL  ", "PCRELAY  "};

bool IsPublic(char status) { return status == ' ' || status == '-'; }
bool IsPrivate(char status) { return status == '*' || status == '+'; }

bool IsPrivateUser(const NameLists& names, std::string_view name) {
  const auto& users = names.privateUsers;
  auto end = users.names.begin() + 1 +
             std::clamp<int>(users.count, 0, users.names.size() - 1);
  return std::find(users.names.begin() + 1, end, name) != end;
}

// A name field as the export compares and sends it: cut or blank-padded
// to 25, in the room `to` already has.
void AssignPadded(std::string& to, std::string_view name) {
  name = name.substr(0, std::min(name.size(), kPersonNameWidth));
  if (name.size() == kPersonNameWidth) {
    common::AssignText(to, name);  // the stored field: no padding to add
    return;
  }
  to.assign(name);
  to.resize(kPersonNameWidth, ' ');
}

// Whether `text`, its letters a-z read as upper case, begins with the
// upper-case `prefix`.
bool StartsWithUpper(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char ch = text[i];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch != prefix[i]) return false;
  }
  return true;
}

}  // namespace

char NetTagChar(const Settings& settings) {
  return settings.netTagChar.empty() ? '@' : settings.netTagChar[0];
}

ExportChoice ChooseForExport(const MessageHeader& header,
                             const Settings& settings, const NameLists& names,
                             int16_t confFlags) {
  ExportChoice c;
  ChooseForExport(header, settings, names, confFlags, c);
  return c;
}

void ChooseForExport(const MessageHeader& header, const Settings& settings,
                     const NameLists& names, int16_t confFlags,
                     ExportChoice& c) {
  c.fate = ExportFate::kDead;
  c.toHostSysop = false;
  c.status = ' ';
  bool ignoreEcho = (confFlags & CF_IGNORE_ECHO) != 0;
  bool echo = header.EchoFlag == 'E';
  c.nonEcho = !echo && !ignoreEcho;
  c.fromHost = header.OriginMarker == NetTagChar(settings);
  if (header.ActiveFlag != kActiveMessage || !(echo || ignoreEcho) ||
      c.fromHost) {
    // A dead message has no names; those of the last sent one keep their
    // room.
    c.to.clear();
    c.from.clear();
    return;
  }

  // Private decision: 1 holds back what may be cleared below, 2 holds back
  // for good (unless it goes to the host sysop).
  int hold = 0;
  c.status = header.Status;
  AssignPadded(c.to, header.ToField);
  AssignPadded(c.from, header.FromField);
  if (!IsPublic(c.status) && !IsPrivate(c.status)) {
    hold = 2;
    c.status = '*';
  }
  if (header.Subject.starts_with("NE:")) {
    hold = 1;
    c.status = '*';
  }
  bool toRobot = std::any_of(
      std::begin(kRobots), std::end(kRobots),
      [&](std::string_view robot) { return StartsWithUpper(c.to, robot); });
  if (toRobot && !c.from.starts_with("SYSOP") &&
      !c.from.starts_with(settings.localSysop)) {
    c.to.insert(0, "**");
    c.to.resize(kPersonNameWidth);
  }
  if (settings.sendPrivate != "Y" && (confFlags & CF_PRIVATE) == 0) {
    bool priv = !IsPublic(c.status);
    if (priv && settings.sendComments != 1) hold = 1;
    if (hold == 1 &&
        (IsPrivateUser(names, c.to) || IsPrivateUser(names, c.from)))
      hold = 0;
    if (c.to.starts_with(settings.hostSysop)) {
      hold = 0;
      c.toHostSysop = priv;
    }
  }
  if (hold != 0) {
    c.fate = ExportFate::kHeldBack;
    return;
  }

  MessageFlags flags = ApplyExportHeaderRules(c.to, c.from, settings, names);
  c.fate = flags.trash ? ExportFate::kTrashCanned : ExportFate::kSent;
}

}  // namespace velt
