// The rules export and import share, case by case: header names, trash
// cans, name changes, the text trash tests, the routing copies and their
// marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fields.h"
#include "platform/fakes/fake_screen.h"
#include "processor/core/console.h"
#include "processor/routing/header_rules.h"
#include "processor/routing/routing_copies.h"
#include "processor/routing/routing_marks.h"
#include "processor/routing/text_trash_tests.h"

namespace velt {
namespace {

// A person-name field as the header holds it.
std::string N(std::string_view name) {
  // Lists, inputs and expected results all go through this, so names are compared as whole
  // blank-filled fields and never as bare text.
  return common::PadRight(name, kPersonNameWidth);
}

// NextSlot() both picks the slot and counts it as taken. Once the list is full it hands out the
// last slot again, so a further name replaces the one stored there.
template <size_t Size>
void Add(NameList<Size>& list, std::string_view name) {
  list.names[static_cast<size_t>(list.NextSlot())] = N(name);
}

// The two lists are parallel: a name found in nameFrom is replaced by the entry at the same index
// of nameTo. Filling only one of them would shift the later pairs against each other.
void AddPair(NameLists& names, std::string_view from, std::string_view to) {
  Add(names.nameFrom, from);
  Add(names.nameTo, to);
}

// The two sysop names are left unpadded, which the prefix tests below depend on, while netAdminId
// keeps its 25-wide default of NET ADMIN.
Settings BoardSettings(int makeSysop) {
  Settings s;
  s.hostSysop = "HUB OPERATOR";
  s.localSysop = "JOHN SMITH";
  s.makeSysop = static_cast<int16_t>(makeSysop);
  return s;
}

// The entries are chosen to expose the order of the rules. SYSOP is trash-canned as an addressee,
// so the trash flag tells whether a name was already rewritten when the lists were looked at.
// THIRD NAME is trash-canned too and ends the chain from OLD NAME over NEW NAME, so a message
// renamed to it must still come out untrashed.
NameLists BoardLists() {
  NameLists names;
  Add(names.tcanNames, "JOE BLOW");
  Add(names.tcanNames, "THIRD NAME");
  Add(names.toCanNames, "TO ONLY");
  Add(names.toCanNames, "SYSOP");
  Add(names.fromCanNames, "FROM ONLY");
  AddPair(names, "OLD NAME", "NEW NAME");
  AddPair(names, "NEW NAME", "THIRD NAME");
  return names;
}

// One message's names before and after the rules, with the flags the rules must return. A name
// that stays as it was is still written out in the want fields.
struct HeaderCase {
  const char* what;
  int makeSysop;
  std::string to, from;  // as the packet or base holds them
  std::string wantTo, wantFrom;
  bool changed, madeSysop, trash;
};

using HeaderRules = MessageFlags (*)(std::string&, std::string&,
                                     const Settings&, const NameLists&);

// Runs each case through `rules` with the board's lists.
template <size_t Count>
void Check(const HeaderCase (&cases)[Count], HeaderRules rules) {
  const NameLists names = BoardLists();
  for (const HeaderCase& c : cases) {
    Settings s = BoardSettings(c.makeSysop);
    // The rules rewrite both fields in place, so every case starts from fresh copies; only the
    // lists are shared, and those are passed as const.
    std::string to = N(c.to), from = N(c.from);
    MessageFlags f = rules(to, from, s, names);
    EXPECT_EQ(to, N(c.wantTo)) << c.what;
    EXPECT_EQ(from, N(c.wantFrom)) << c.what;
    EXPECT_EQ(f.changed, c.changed) << c.what;
    EXPECT_EQ(f.madeSysop, c.madeSysop) << c.what;
    EXPECT_EQ(f.trash, c.trash) << c.what;
  }
}

// The order shown is the sysop rule, then MAKESYSOP, then the trash lists, then the name changes.
// Were MAKESYSOP first, the SYSOP it makes out of JOHN SMITH would be turned into HUB OPERATOR at
// once.
TEST(HeaderRules, ImportRulesInTheirOrder) {
  const HeaderCase cases[] = {
      {"to SYSOP: the host sysop, not the TOCAN SYSOP", 0, "SYSOP", "JOE",
       "HUB OPERATOR", "JOE", true, false, false},
      {"from SYSOP: the host sysop", 0, "ALL", "SYSOP", "ALL", "HUB OPERATOR",
       true, false, false},
      {"SYSOPS is not SYSOP alone", 0, "SYSOPS", "JOE", "SYSOPS", "JOE", false,
       false, false},
      {"MAKESYSOP off leaves the local sysop", 0, "JOHN SMITH", "JOE",
       "JOHN SMITH", "JOE", false, false, false},
      {"MAKESYSOP: the local sysop becomes SYSOP", 1, "JOE", "JOHN SMITH",
       "JOE", "SYSOP", true, true, false},
      {"MAKESYSOP is a prefix test", 1, "JOE", "JOHN SMITHSON", "JOE", "SYSOP",
       true, true, false},
      {"MAKESYSOP: another name stays", 1, "JOHN SMYTH", "JOE", "JOHN SMYTH",
       "JOE", false, false, false},
      {"the lists see the name MAKESYSOP made", 1, "JOHN SMITH", "JOE", "SYSOP",
       "JOE", true, true, true},
      {"TCAN: from JOE BLOW", 0, "ALL", "JOE BLOW", "ALL", "JOE BLOW", false,
       false, true},
      {"TCAN: to JOE BLOW", 0, "JOE BLOW", "ANN", "JOE BLOW", "ANN", false,
       false, true},
      {"TCAN: mixed case is another name", 0, "ALL", "Joe Blow", "ALL",
       "Joe Blow", false, false, false},
      {"TOCAN: the addressee", 0, "TO ONLY", "ANN", "TO ONLY", "ANN", false,
       false, true},
      {"TOCAN: not the sender", 0, "ANN", "TO ONLY", "ANN", "TO ONLY", false,
       false, false},
      {"FROMCAN: the sender", 0, "ANN", "FROM ONLY", "ANN", "FROM ONLY", false,
       false, true},
      {"FROMCAN: not the addressee", 0, "FROM ONLY", "ANN", "FROM ONLY", "ANN",
       false, false, false},
      {"OLD -> NEW -> THIRD, and the lists see the name before", 0, "OLD NAME",
       "NEW NAME", "THIRD NAME", "THIRD NAME", true, false, false},
  };
  // In the last case the addressee goes from OLD NAME to NEW NAME by the first pair and on to
  // THIRD NAME by the second, because the pairs are applied in list order to the same field. The
  // trash flag stays clear, since the lists were searched while the field still read OLD NAME.
  Check(cases, ApplyImportHeaderRules);
}

// Export differs from import in two ways seen here: SYSOP is matched as a prefix, so SYSOPS
// becomes the local sysop as well, and MAKESYSOP changes nothing. A trashed message still has its
// names rewritten, so both flags can be set together.
TEST(HeaderRules, ExportRulesInTheirOrder) {
  const HeaderCase cases[] = {
      {"from SYSOP: the local sysop", 0, "ALL", "SYSOP", "ALL", "JOHN SMITH",
       true, false, false},
      {"a name beginning with SYSOP: the local sysop", 0, "SYSOPS", "ANN",
       "JOHN SMITH", "ANN", true, false, false},
      {"the lists see the names before rewriting", 0, "OLD NAME", "ANN",
       "THIRD NAME", "ANN", true, false, false},
      {"TCAN: trashed, and rewritten all the same", 0, "OLD NAME", "JOE BLOW",
       "THIRD NAME", "JOE BLOW", true, false, true},
      {"TOCAN: the addressee", 0, "TO ONLY", "ANN", "TO ONLY", "ANN", false,
       false, true},
      {"FROMCAN: the sender", 0, "ANN", "FROM ONLY", "ANN", "FROM ONLY", false,
       false, true},
      {"MAKESYSOP has no part in export", 1, "JOHN SMITH", "ANN", "JOHN SMITH",
       "ANN", false, false, false},
  };
  Check(cases, ApplyExportHeaderRules);
}

// The same fields run through import and then export, each with its own direction of the pair, and
// the sender must end as it began.
TEST(HeaderRules, ATwoWayPairMapsBackOnExport) {
  // The configuration holds "*JOHN DOE,JD" as JOHN DOE -> JD for an import
  // and as JD -> JOHN DOE for an export.
  NameLists importLists, exportLists;
  AddPair(importLists, "JOHN DOE", "JD");
  AddPair(exportLists, "JD", "JOHN DOE");
  Settings s = BoardSettings(0);
  std::string to = N("ALL"), from = N("JOHN DOE");
  ApplyImportHeaderRules(to, from, s, importLists);
  EXPECT_EQ(from, N("JD"));
  ApplyExportHeaderRules(to, from, s, exportLists);
  EXPECT_EQ(from, N("JOHN DOE"));
}

TEST(HeaderRules, AFullListUsesEveryEntry) {
  NameLists names;
  // The list holds 25 names and gets 26. NAME 0 to NAME 23 keep their slots, and NAME 25
  // overwrites NAME 24. Looking up the first and the last slot catches a search that stops one
  // entry short at either end.
  for (int i = 0; i < 26; ++i)
    Add(names.tcanNames, "NAME " + std::to_string(i));
  std::string to = N("NAME 0"), from = N("NAME 25");
  EXPECT_TRUE(IsTrashCanned(to, N("ANN"), names));
  EXPECT_TRUE(IsTrashCanned(N("ANN"), from, names));
  // The 26th entry took the 25th's slot.
  EXPECT_FALSE(IsTrashCanned(N("NAME 24"), N("ANN"), names));
}

// Message lines count from 1: the count is raised before it serves as index, so line[0] stays
// unused and line[count] is the last line.
MessageLines Lines(const std::vector<std::string>& text) {
  MessageLines lines;
  for (const std::string& t : text) lines.line[++lines.count] = t;
  return lines;
}

TEST(TextTrashTests, DuplicateOnlyForAMessageMadeSysop) {
  Settings s = BoardSettings(1);
  s.localTags[0] = " \xFE Velt 1.09U: Main Board";
  s.localTags[2] = " \xFE Velt 1.09U: Second Board";
  ConferenceMaps maps;
  maps.confTagIdx = {0, 0, 0, 2};
  // This is a view into s.localTags, so the settings must stay alive and unchanged while it is
  // used; the messages below take copies of it.
  std::string_view own = OwnTagLine(s, maps, 3);
  EXPECT_EQ(own, s.localTags[2]);
  EXPECT_EQ(OwnTagLine(s, maps, 9), s.localTags[0]);

  MessageFlags madeSysop{.changed = true, .madeSysop = true};
  MessageLines ours = Lines({"Hello", "---", std::string(own)});
  EXPECT_TRUE(IsReturnedDuplicate(madeSysop, ours, own));
  EXPECT_FALSE(IsReturnedDuplicate(MessageFlags{}, ours, own));
  EXPECT_FALSE(IsReturnedDuplicate(
      madeSysop, Lines({"Hello", "---", std::string(s.localTags[0])}), own));
  EXPECT_FALSE(IsReturnedDuplicate(
      madeSysop, Lines({std::string(own), "more below"}), own));
  EXPECT_FALSE(IsReturnedDuplicate(madeSysop, MessageLines{}, own));
}

TEST(TextTrashTests, TrashTagFromTheLastLineUpToTheTearLine) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool trashed;
  };
  const Case cases[] = {
      {"below the tear line",
       {"Hi", "there", "text", "---", " * BADNET 1:2"},
       true},
      {"on line 3 of a message without a tear line",
       {"a", "b", "BADNET"},
       true},
      {"only on lines 1 and 2", {"BADNET", "BADNET", "text", "more"}, false},
      {"above the tear line",
       {"a", "b", "BADNET", "---", " * OTHERNET"},
       false},
      {"case as written", {"a", "b", "c", "---", " * badnet"}, false},
      {"a tear line with more on it is looked at",
       {"a", "b", "c", "--- BADNET"},
       true},
      {"a message of two lines", {"BADNET", "BADNET"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasTrashTag(Lines(c.lines), "BADNET"), c.trashed) << c.what;
  // An empty tag is contained in every string, so without its own check a board with no tag set
  // would trash every message of three lines or more.
  EXPECT_FALSE(HasTrashTag(Lines({"a", "b", "c"}), ""));
}

TEST(TextTrashTests, ANumberIsTakenBackOnceAndOnlyIfGiven) {
  // Default flags have trash clear, which stands for a message that got its number. The first call
  // sets the flag and answers true, so a second match on the same message can't take the number
  // back again.
  MessageFlags numbered;
  EXPECT_TRUE(TrashAfterNumbering(numbered));
  EXPECT_TRUE(numbered.trash);
  // The tag-line test matching the same message again.
  EXPECT_FALSE(TrashAfterNumbering(numbered));
  // A message the name lists trashed was never numbered.
  MessageFlags listed{.trash = true};
  EXPECT_FALSE(TrashAfterNumbering(listed));
}

TEST(RoutingCopies, AdminToMain) {
  struct Case {
    const char* what;
    int makeSysop;
    int conference;
    std::string subject, to, from;
    bool copied;
  };
  const Case cases[] = {
      {"from the host sysop to ALL", 0, 5, "~~ New rules", "ALL",
       "HUB OPERATOR", true},
      {"from the host sysop to JOE", 0, 5, "~~ New rules", "JOE",
       "HUB OPERATOR", false},
      {"to SYSOP: the sysop rule made it the host sysop", 0, 5, "~~ Hi",
       "SYSOP", "HUB OPERATOR", false},
      {"to SYSOP with MAKESYSOP: the host sysop is not the local one", 1, 5,
       "~~ Hi", "SYSOP", "HUB OPERATOR", false},
      {"to the local sysop, whom MAKESYSOP made SYSOP", 1, 5, "~~ Hi",
       "JOHN SMITH", "HUB OPERATOR", true},
      {"the sender's prefix test", 0, 5, "~~ Hi", "ALL", "HUB OPERATOR II",
       true},
      {"from the net administrator", 0, 5, "~~ Hi", "ALL", "NET ADMIN", true},
      {"from a user", 0, 5, "~~ Hi", "ALL", "JOE BLOW", false},
      {"ALLEN is not ALL", 0, 5, "~~ Hi", "ALLEN", "HUB OPERATOR", false},
      {"one ~ only", 0, 5, "~ Hi", "ALL", "HUB OPERATOR", false},
      {"already in the main conference", 0, 0, "~~ Hi", "ALL", "HUB OPERATOR",
       false},
  };
  for (const Case& c : cases) {
    Settings s = BoardSettings(c.makeSysop);
    // With empty lists only the sysop rules can change the names.
    NameLists none;
    std::string to = N(c.to), from = N(c.from);
    // The copy is decided on the names as import leaves them, so the import rules have to run
    // first. To SYSOP becomes HUB OPERATOR and gets no copy, while with MAKESYSOP on JOHN SMITH
    // becomes SYSOP and gets one.
    ApplyImportHeaderRules(to, from, s, none);
    std::string subject = common::PadRight(c.subject, 25);
    EXPECT_EQ(QualifiesForMainCopy(c.conference, subject, to, from, s),
              c.copied)
        << c.what;
  }
  // Two tildes alone are enough, but they must be the first two characters: a blank before them is
  // not skipped.
  EXPECT_TRUE(IsAdminSubject(common::PadRight("~~", 25)));
  EXPECT_FALSE(IsAdminSubject(common::PadRight(" ~~", 25)));
}

TEST(RoutingCopies, NetNews) {
  Settings s = BoardSettings(0);
  s.netAdminConf = 4;
  s.netNewsConf = 6;
  EXPECT_TRUE(MakesNetNewsCopies(4, s));
  EXPECT_FALSE(MakesNetNewsCopies(5, s));
  Settings noNews = s;
  // The value -1 is the default and means that no such conference is set.
  noNews.netNewsConf = -1;
  EXPECT_FALSE(MakesNetNewsCopies(4, noNews));
  Settings same = s;
  // With both numbers equal, the copy would land in the conference its original is in.
  same.netNewsConf = 4;
  EXPECT_FALSE(MakesNetNewsCopies(4, same));
  Settings noAdmin = s;
  noAdmin.netAdminConf = -1;
  // Conference -1 equals the unset number, so comparing the two is not enough; an unset admin
  // conference has to be refused by itself.
  EXPECT_FALSE(MakesNetNewsCopies(-1, noAdmin));

  struct Case {
    const char* what;
    std::string netSubject, subject, to, from;
    bool copied;
  };
  const Case cases[] = {
      {"from netAdminId to ALL, empty netSubject", "", "Anything", "ALL",
       "NET ADMIN", true},
      {"subject compared in upper case", "NEWS", "Weekly news", "ALL",
       "NET ADMIN", true},
      {"subject without it", "NEWS", "Weekly", "ALL", "NET ADMIN", false},
      {"to a person", "", "Anything", "JOE", "NET ADMIN", false},
      {"from another name", "", "Anything", "ALL", "NET ADMIN 2", false},
      {"from the host sysop", "", "Anything", "ALL", "HUB OPERATOR", false},
  };
  // "Weekly news" is raised to WEEKLY NEWS, which contains NEWS, while an empty netSubject lets
  // any subject through. The sender must match netAdminId as a whole field here, so NET ADMIN 2
  // fails, unlike the prefix test for the host sysop above.
  for (const Case& c : cases) {
    Settings t = s;
    t.netSubject = c.netSubject;
    EXPECT_EQ(QualifiesForNetNewsCopy(common::PadRight(c.subject, 25), N(c.to),
                                      N(c.from), t),
              c.copied)
        << c.what;
  }
  EXPECT_EQ(NetNewsImportActivity("NETNEWS", 6),
            "NETNEWS message insert to NETNEWS      (6)");
}

TEST(RoutingMarks, EachAtItsColumnBlinking) {
  struct Case {
    RoutingMark mark;
    int column;
    std::string text;
    // The attribute is made of the blink bit 0x80, blue background 1 as 0x10 and the foreground:
    // yellow 14 gives 0x9E, bright white 15 gives 0x9F.
    uint8_t attr;  // on blue, with the blink bit
  };
  const Case cases[] = {
      {RoutingMark::kMadeSysop, 17, "\xF7", 0x9E},
      {RoutingMark::kDuplicate, 17, "DUP!", 0x9F},
      {RoutingMark::kTrashCanned, 11, "TCANNED!", 0x9E},
      {RoutingMark::kSendToMain, 11, "Send to MAIN!", 0x9E},
      {RoutingMark::kSendToNetNews, 10, "Send to NETNEWS!", 0x9E},
  };
  for (const Case& c : cases) {
    platform::FakeScreen screen;
    Console console(screen);
    // The mark sets only its own foreground: background 1 must show up in its attribute, and
    // foreground 3 must be back afterwards.
    console.Colors(3, 1);
    console.Locate(20, 2);
    // This fills columns 2 to 27, so even the widest mark, 16 characters from column 10 to 25, is
    // written over existing text.
    console.Print("MAIN        17  01-26  ALL");
    ShowRoutingMark(console, c.mark);
    int width = static_cast<int>(c.text.size());
    EXPECT_EQ(screen.TextAt(20, c.column, width), c.text) << c.text;
    EXPECT_EQ(screen.CellAt(20, c.column).attr, c.attr) << c.text;
    EXPECT_EQ(screen.Row(), 20) << c.text;
    // DUP! takes columns 17 to 20, which leaves the cursor at 21.
    EXPECT_EQ(screen.Col(), c.column + width) << c.text;
    EXPECT_EQ(console.foreground(), 3) << c.text;
  }
}

}  // namespace
}  // namespace velt
