#include "processor/export/export_choice.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

void AssignCutOrPadded(std::string& to, std::string_view name) {
  to.assign(name.substr(0, std::min(name.size(), kPersonNameWidth)));
  to.resize(kPersonNameWidth, ' ');
}

// A name field as the export compares and sends it: cut or blank-padded
// to 25, in the room `to` already has.
inline void AssignPadded(std::string& to, std::string_view name) {
  if (name.size() >= kPersonNameWidth && to.size() == kPersonNameWidth) {
    // The stored field into the kept name: one block of the known width.
    std::char_traits<char>::copy(to.data(), name.data(), kPersonNameWidth);
    return;
  }
  AssignCutOrPadded(to, name);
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

// The bytes a robot's name begins with, in either case: most addressees
// begin with none of them and need no closer look.
constexpr std::array<bool, 256> kRobotStart = [] {
  std::array<bool, 256> start{};
  for (std::string_view robot : kRobots) {
    char first = robot[0];
    start[static_cast<uint8_t>(first)] = true;
    if (first >= 'A' && first <= 'Z')
      start[static_cast<uint8_t>(first - 'A' + 'a')] = true;
  }
  return start;
}();

// A prefix test that looks at the first byte before the rest: a name
// seldom begins as the host sysop's does.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) return true;
  return !text.empty() && text[0] == prefix[0] && text.starts_with(prefix);
}

bool ToRobot(std::string_view to) {
  if (to.empty() || !kRobotStart[static_cast<uint8_t>(to[0])]) return false;
  return std::any_of(
      std::begin(kRobots), std::end(kRobots),
      [&](std::string_view robot) { return StartsWithUpper(to, robot); });
}

}  // namespace

char NetTagChar(const Settings& settings) {
  return settings.netTagChar.empty() ? '@' : settings.netTagChar[0];
}

ExportRules::ExportRules(const Settings& s, const NameLists& n,
                         int16_t confFlags)
    : settings(s),
      names(n),
      ignoreEcho((confFlags & CF_IGNORE_ECHO) != 0),
      netTag(NetTagChar(s)),
      holdPrivate(std::string_view(s.sendPrivate) != "Y" &&
                  (confFlags & CF_PRIVATE) == 0),
      holdComments(s.sendComments != 1) {}

ExportChoice ChooseForExport(const MessageHeader& header,
                             const Settings& settings, const NameLists& names,
                             int16_t confFlags) {
  ExportChoice c;
  ChooseForExport(header, ExportRules(settings, names, confFlags), c);
  return c;
}

void ChooseForExport(const MessageHeader& header, const ExportRules& rules,
                     ExportChoice& c) {
  const Settings& settings = rules.settings;
  c.fate = ExportFate::kDead;
  c.toHostSysop = false;
  c.status = ' ';
  bool echo = header.EchoFlag == 'E';
  c.nonEcho = !echo && !rules.ignoreEcho;
  c.fromHost = header.OriginMarker == rules.netTag;
  if (header.ActiveFlag != kActiveMessage || !(echo || rules.ignoreEcho) ||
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
  if (ToRobot(c.to) && !c.from.starts_with("SYSOP") &&
      !c.from.starts_with(settings.localSysop)) {
    c.to.insert(0, "**");
    c.to.resize(kPersonNameWidth);
  }
  if (rules.holdPrivate) {
    bool priv = !IsPublic(c.status);
    if (priv && rules.holdComments) hold = 1;
    if (hold == 1 && (IsPrivateUser(rules.names, c.to) ||
                      IsPrivateUser(rules.names, c.from)))
      hold = 0;
    if (BeginsWith(c.to, settings.hostSysop)) {
      hold = 0;
      c.toHostSysop = priv;
    }
  }
  if (hold != 0) {
    c.fate = ExportFate::kHeldBack;
    return;
  }

  MessageFlags flags =
      ApplyExportHeaderRules(c.to, c.from, settings, rules.names);
  c.fate = flags.trash ? ExportFate::kTrashCanned : ExportFate::kSent;
}

}  // namespace velt
