// Which local messages go to the host, with what status and names.
#include "processor/export/export_choice.h"

#include <gtest/gtest.h>

#include "common/fields.h"

namespace velt {
namespace {

// Pads to 25 columns, the width the chosen names are sent in, so a comparison with got.to or
// got.from covers the trailing blanks as well.
std::string Name(std::string_view name) { return common::PadRight(name, 25); }

// A header that passes the candidate test as it stands: active, marked 'E', and with a blank
// origin byte, which differs from the default marker '@'. Its subject does not begin "NE:", so a
// test changes just the field it is about.
MessageHeader Message(char status, std::string_view to,
                      std::string_view from = "JOHN DOE") {
  MessageHeader h;
  h.Status = status;
  h.ToField = Name(to);
  h.FromField = Name(from);
  h.Subject = common::PadRight("Hello", 25);
  h.ActiveFlag = kActiveMessage;
  h.EchoFlag = 'E';
  h.OriginMarker = ' ';
  return h;
}

// Settings and lists that the tests share by value: each test or table row builds its own, so a
// change made for one row cannot reach the next.
struct Rules {
  Rules() {
    settings.localSysop = "THE SYSOP";
    settings.hostSysop = "HUB SYSOP";
    // Names go in from slot 1, because IsPrivateUser searches slots 1 to count; a name in slot 0
    // would not be found.
    names.privateUsers.names[1] = Name("MARY JONES");
    names.privateUsers.count = 1;
    names.tcanNames.names[1] = Name("JOE BLOW");
    names.tcanNames.count = 1;
    // A pair by slot: JOHN DOE, the default sender of Message, leaves as JD. A test that compares
    // the sender has to expect the changed name.
    names.nameFrom.names[1] = Name("JOHN DOE");
    names.nameTo.names[1] = Name("JD");
    names.nameFrom.count = names.nameTo.count = 1;
  }
  // Goes through the overload that builds ExportRules anew, so settings changed between two calls
  // take effect in the second.
  ExportChoice Choose(const MessageHeader& h, int16_t flags = 0) const {
    return ChooseForExport(h, settings, names, flags);
  }
  Settings settings;
  NameLists names;
};

TEST(ExportChoice, PrivateDecision) {
  struct Case {
    const char* what;
    char status;
    const char* to;
    std::string sendPrivate;
    int16_t sendComments;
    int16_t confFlags;
    ExportFate fate;
    char sentStatus;
    bool hostSysop;
  };
  // Status '%' to MARY JONES sets hold to 2; with comments off the private test lowers it to 1,
  // which a private user clears, so it is sent as '*'. Status '~' to FRED with comments on stays
  // at 2 and is held back. With SEND_PRIVATE=Y the whole clearing block is skipped, so '~' to HUB
  // SYSOP is held back and toHostSysop stays false.
  const Case cases[] = {
      {"public", ' ', "ALL", "N", 0, 0, ExportFate::kSent, ' ', false},
      {"public read", '-', "ALL", "N", 0, 0, ExportFate::kSent, '-', false},
      {"private", '*', "FRED", "N", 0, 0, ExportFate::kHeldBack, '*', false},
      {"private read", '+', "FRED", "N", 0, 0, ExportFate::kHeldBack, '+',
       false},
      {"private, comments sent", '*', "FRED", "N", 1, 0, ExportFate::kSent, '*',
       false},
      {"private, SEND_PRIVATE=Y", '*', "FRED", "Y", 0, 0, ExportFate::kSent,
       '*', false},
      {"private conference", '*', "FRED", "N", 0, CF_PRIVATE, ExportFate::kSent,
       '*', false},
      {"to a private user", '*', "MARY JONES", "N", 0, 0, ExportFate::kSent,
       '*', false},
      {"to the host sysop", '*', "HUB SYSOP", "N", 0, 0, ExportFate::kSent, '*',
       true},
      {"host sysop by prefix", '+', "HUB SYSOPS", "N", 0, 0, ExportFate::kSent,
       '+', true},
      {"public to the host sysop", ' ', "HUB SYSOP", "N", 0, 0,
       ExportFate::kSent, ' ', false},
      {"other status", '~', "FRED", "N", 0, 0, ExportFate::kHeldBack, '*',
       false},
      {"other status, comments", '~', "FRED", "N", 1, 0, ExportFate::kHeldBack,
       '*', false},
      {"other status to a private user", '%', "MARY JONES", "N", 0, 0,
       ExportFate::kSent, '*', false},
      {"other status to the host sysop", '$', "HUB SYSOP", "N", 1, 0,
       ExportFate::kSent, '*', true},
      {"other status, SEND_PRIVATE=Y", '~', "HUB SYSOP", "Y", 0, 0,
       ExportFate::kHeldBack, '*', false},
  };
  for (const Case& c : cases) {
    Rules r;
    r.settings.sendPrivate = c.sendPrivate;
    r.settings.sendComments = c.sendComments;
    ExportChoice got = r.Choose(Message(c.status, c.to), c.confFlags);
    EXPECT_EQ(got.fate, c.fate) << c.what;
    // Status and names are promised only for a message that goes out, so sentStatus in the
    // held-back rows is not compared. toHostSysop is reset at the start of every choice and can be
    // checked for each row.
    if (c.fate == ExportFate::kSent) {
      EXPECT_EQ(got.status, c.sentStatus) << c.what;
      EXPECT_EQ(got.to, Name(c.to)) << c.what;
    }
    EXPECT_EQ(got.toHostSysop, c.hostSysop) << c.what;
  }
}

// The subject turns the public status ' ' into '*' before the host sysop test reads it. That is
// why the same message, addressed to HUB SYSOP, is sent and also reported as private mail to the
// host sysop.
TEST(ExportChoice, NewsSubjectIsHeldBackAsPrivate) {
  Rules r;
  MessageHeader h = Message(' ', "ALL");
  h.Subject = Name("NE: the news");
  EXPECT_EQ(r.Choose(h).fate, ExportFate::kHeldBack);
  h.ToField = Name("HUB SYSOP");
  ExportChoice c = r.Choose(h);
  EXPECT_EQ(c.fate, ExportFate::kSent);
  EXPECT_EQ(c.status, '*');
  EXPECT_TRUE(c.toHostSysop);
  // Without the private rules nothing clears it.
  r.settings.sendPrivate = "Y";
  EXPECT_EQ(r.Choose(h).fate, ExportFate::kHeldBack);
}

TEST(ExportChoice, CandidatesAndTheirCounts) {
  struct Case {
    const char* what;
    uint8_t active;
    char echo;
    char origin;
    int16_t confFlags;
    bool dead, nonEcho, fromHost;
  };
  // nonEcho and fromHost are worked out before the dead test returns, so dead messages report them
  // too: the row with active 0 and origin '@' is dead and still has fromHost set. Ignoring the
  // echo mark makes a ' ' message a candidate and keeps nonEcho false.
  const Case cases[] = {
      {"echo", kActiveMessage, 'E', ' ', 0, false, false, false},
      {"not echo", kActiveMessage, ' ', ' ', 0, true, true, false},
      {"not echo, echo ignored", kActiveMessage, ' ', ' ', CF_IGNORE_ECHO,
       false, false, false},
      {"imported here", kActiveMessage, 'E', '@', 0, true, false, true},
      {"imported, not echo", kActiveMessage, ' ', '@', 0, true, true, true},
      {"killed", 226, 'E', ' ', 0, true, false, false},
      {"killed, imported", 0, 'E', '@', 0, true, false, true},
  };
  for (const Case& c : cases) {
    Rules r;
    MessageHeader h = Message(' ', "ALL");
    h.ActiveFlag = c.active;
    h.EchoFlag = c.echo;
    h.OriginMarker = c.origin;
    ExportChoice got = r.Choose(h, c.confFlags);
    EXPECT_EQ(got.fate == ExportFate::kDead, c.dead) << c.what;
    EXPECT_EQ(got.nonEcho, c.nonEcho) << c.what;
    EXPECT_EQ(got.fromHost, c.fromHost) << c.what;
  }
  // Another marker character.
  Rules r;
  // The first character of the setting replaces '@' as the marker, so an origin byte of '@' no
  // longer makes a message dead.
  r.settings.netTagChar = "#";
  MessageHeader h = Message(' ', "ALL");
  h.OriginMarker = '@';
  EXPECT_EQ(r.Choose(h).fate, ExportFate::kSent);
  h.OriginMarker = '#';
  EXPECT_TRUE(r.Choose(h).fromHost);
}

TEST(ExportChoice, RobotAddresseesFromUsersAreMarked) {
  struct Case {
    const char* to;
    const char* from;
    const char* sentTo;
  };
  // The robot names end in two blanks, so padded "QMAIL" matches while "QMAILER" has an 'E' where
  // a blank is needed. Matching ignores case but the sent name keeps its own, as in "**qmail". The
  // sender test is a prefix test, so THE SYSOPS passes as THE SYSOP.
  const Case cases[] = {
      {"QMAIL", "FRED", "**QMAIL"},       {"qmail", "FRED", "**qmail"},
      {"MARKMAIL", "FRED", "**MARKMAIL"}, {"PCRELAY", "FRED", "**PCRELAY"},
      {"QMAILER", "FRED", "QMAILER"},     {"QMAIL", "SYSOP", "QMAIL"},
      {"QMAIL", "THE SYSOP", "QMAIL"},    {"QMAIL", "THE SYSOPS", "QMAIL"},
  };
  for (const Case& c : cases) {
    Rules r;
    ExportChoice got = r.Choose(Message(' ', c.to, c.from));
    EXPECT_EQ(got.fate, ExportFate::kSent) << c.to << " from " << c.from;
    EXPECT_EQ(got.to, Name(c.sentTo)) << c.to << " from " << c.from;
  }
  // A full name field loses its last two characters.
  Rules r;
  // 7 + 18 characters fill the field; "**" in front makes 27, and the cut back to 25 leaves the
  // first 23 of the name.
  std::string longName = "QMAIL  " + std::string(18, 'X');
  EXPECT_EQ(r.Choose(Message(' ', longName, "FRED")).to,
            "**" + longName.substr(0, 23));
}

TEST(ExportChoice, TrashCansSeeTheNamesBeforeTheNameChanges) {
  Rules r;
  ExportChoice c = r.Choose(Message(' ', "ALL", "JOHN DOE"));
  EXPECT_EQ(c.fate, ExportFate::kSent);
  EXPECT_EQ(c.from, Name("JD"));

  // The pair JOE BLOW -> FRED does not save a trash-canned sender; the
  // names are rewritten all the same (for the TCAN.LOG entry).
  r.names.nameFrom.names[2] = Name("JOE BLOW");
  r.names.nameTo.names[2] = Name("FRED");
  // Both counts rise together, since slot 2 of one list belongs to slot 2 of the other.
  r.names.nameFrom.count = r.names.nameTo.count = 2;
  c = r.Choose(Message(' ', "SYSOP", "JOE BLOW"));
  EXPECT_EQ(c.fate, ExportFate::kTrashCanned);
  EXPECT_EQ(c.from, Name("FRED"));
  EXPECT_EQ(c.to, Name("THE SYSOP"));
}

}  // namespace
}  // namespace velt
