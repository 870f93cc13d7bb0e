/*
 * Exercises CheckDates on a fake host, covering which source and destination pairs let a
 * conversion go ahead and which end the run. Check turns either ending into an Outcome, so a
 * thrown ConverterExit and a normal return are compared the same way. Each test fills the host's
 * files and variables before calling it, since CheckDates reads them during the call.
 */
#include "converters/date_check.h"

#include <gtest/gtest.h>

#include "converters/converter_exit.h"
#include "converters/testing/fake_host.h"

namespace converters {
namespace {

constexpr ProgramIdentity kBoard{.name = "MKBOARD"};
constexpr ProgramIdentity kDoor{.name = "MKDOOR", .percentSource = true};

struct Outcome {
  int code = -1;  // -1: the conversion goes ahead
  std::string message, out;
  RunSettings settings;
};

// Takes the settings by value: CheckDates rewrites the names in this copy, which is handed back
// even after an exit, while the caller's own stay as typed.
Outcome Check(testing::FakeHost& h, const ProgramIdentity& id, RunSettings s) {
  Outcome o;
  try {
    CheckDates(id, s, h.files, h.env, h.streams);
  } catch (const ConverterExit& e) {
    o.code = e.code;
    o.message = e.message;
  }
  o.out = h.streams.out();
  o.settings = s;
  return o;
}

TEST(DateCheckTest, ConvertsOnlyWhenTheSourceIsLater) {
  struct Case {
    const char* what;
    uint32_t source, destination;
    bool ignore;
    bool converts;
  } cases[] = {
      {"later", 101, 100, false, true},
      {"equal", 100, 100, false, false},
      {"older", 99, 100, false, false},
      {"older but ignored", 99, 100, true, true},
      // Stamps compare as unsigned 32-bit counts.
      {"past 2038", 0x80000000u, 0x7FFFFFFFu, false, true},
  };
  // In the last case 0x80000000 would be negative as a signed number, hence below 0x7FFFFFFF, and
  // the conversion would be refused.
  for (const Case& c : cases) {
    testing::FakeHost h;
    h.files.Put("CNAMES", "x", c.source);
    h.files.Put("VELTCONF", "y", c.destination);
    RunSettings s;
    s.source = "cnames";
    s.ignoreDate = c.ignore;
    Outcome o = Check(h, kBoard, s);
    if (c.converts) {
      EXPECT_EQ(o.code, -1) << c.what;
      EXPECT_EQ(o.out, "") << c.what;
    } else {
      EXPECT_EQ(o.code, 0) << c.what;
      EXPECT_EQ(o.out, "MKBOARD: CNAMES is older than VELTCONF\n") << c.what;
    }
  }
}

TEST(DateCheckTest, MissingFiles) {
  testing::FakeHost h;
  RunSettings s;
  s.source = "cnames";
  s.destination = "c:\\pcb\\veltconf";
  Outcome o = Check(h, kBoard, s);
  // The source is opened before the destination is looked at, so its code wins although both are
  // missing.
  EXPECT_EQ(o.code, kExitSource);
  EXPECT_EQ(o.message, "Error accessing conference file [CNAMES]");

  // No destination yet: nothing to compare, the names come back upper case.
  h.files.Put("CNAMES", "x", 5);
  o = Check(h, kBoard, s);
  EXPECT_EQ(o.code, -1);
  EXPECT_EQ(o.settings.source, "CNAMES");
  EXPECT_EQ(o.settings.destination, "C:\\PCB\\VELTCONF");
}

TEST(DateCheckTest, TheSourceIsNeverTheDestination) {
  // The same-file test comes before the early return for ignoreDate, so both values must fail
  // alike.
  for (bool ignore : {false, true}) {
    testing::FakeHost h;
    h.files.Put("CNAMES", "x", 5);
    RunSettings s;
    s.source = "CNAMES";
    s.destination = "cnames";
    s.ignoreDate = ignore;
    Outcome o = Check(h, kBoard, s);
    EXPECT_EQ(o.code, kExitDestination) << ignore;
    EXPECT_EQ(o.message, "Source and destination are the same file [CNAMES]")
        << ignore;
    EXPECT_EQ(o.out, "") << ignore;
  }
}

TEST(DateCheckTest, PercentNamesTheConfinfoVariable) {
  // Only the first character is tested, so a lone percent sign works too.
  for (const char* arg : {"%confinfo%", "%CONFINFO%", "%"}) {
    testing::FakeHost h;
    RunSettings s;
    s.source = arg;
    Outcome o = Check(h, kDoor, s);
    EXPECT_EQ(o.code, kExitSource) << arg;
    // An unset variable gives an empty name, refused before any file is opened.
    EXPECT_EQ(o.message, "Error accessing conference file []") << arg;

    h.env.Set("CONFINFO", "c:\\door\\confinfo");
    h.files.Put("C:\\DOOR\\CONFINFO", "x", 5);
    o = Check(h, kDoor, s);
    EXPECT_EQ(o.code, -1) << arg;
    EXPECT_EQ(o.settings.source, "C:\\DOOR\\CONFINFO") << arg;
  }
  // MKBOARD takes such a name literally.
  testing::FakeHost h;
  RunSettings s;
  s.source = "%confinfo%";
  // Were the variable read here, the message would name CNAMES instead.
  h.env.Set("CONFINFO", "CNAMES");
  EXPECT_EQ(Check(h, kBoard, s).message,
            "Error accessing conference file [%CONFINFO%]");
}

}  // namespace
}  // namespace converters
