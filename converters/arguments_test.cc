/*
 * Feeds command lines to ProcessArguments and compares the resulting settings, exit code, message
 * and help output with expected values. Most tests go through Process, which returns the settings
 * after a normal end and otherwise the code and message of the ConverterExit that was thrown.
 * Their cases stand in tables whose loops add a label to the assertions, so a failure names its
 * row. The version test makes the call itself, because it compares the exact output text, which
 * Outcome does not keep.
 */
#include "converters/arguments.h"

#include <gtest/gtest.h>

#include "converters/converter_exit.h"
#include "converters/help_text.h"
#include "platform/fakes/fake_environment.h"

namespace converters {
namespace {

constexpr ProgramIdentity kId{.name = "MKBOARD",
                              .version = "1.00c",
                              .buildDate = "Jun 26 1990",
                              .title = "T",
                              .sourceSyntax = "d:/dir/cnames",
                              .sourceOption = "  -b = bios write"};

struct Outcome {
  RunSettings settings;
  int code = -1;  // -1: no early end
  std::string message;
  bool help = false;
};

Outcome Process(std::vector<std::string> args,
                std::optional<std::string> option = std::nullopt,
                bool cga = false) {
  platform::FakeStreams streams;
  Outcome o;
  try {
    // If the call throws, this assignment does not happen and the settings keep their defaults;
    // only code and message then say anything about the run.
    o.settings = ProcessArguments(kId, args, option, cga, streams);
  } catch (const ConverterExit& e) {
    o.code = e.code;
    o.message = e.message;
  }
  // Compares the whole output, so help written twice or followed by other text counts as no help.
  o.help = streams.out() == HelpText(kId);
  return o;
}

TEST(ArgumentsTest, NamesAndSwitchesInAnyOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> option;
    std::string source, destination;
    bool ignore, mono;
  } cases[] = {
      {"one name", {"cnames"}, {}, "cnames", "VELTCONF", false, false},
      {"two names", {"a", "b"}, {}, "a", "b", false, false},
      {"third name replaces second",
       {"a", "b", "c"},
       {},
       "a",
       "c",
       false,
       false},
      {"switches between names",
       {"a", "-i", "b", "/M"},
       {},
       "a",
       "b",
       true,
       true},
      {"grouped with separators",
       {"-i-/m", "a"},
       {},
       "a",
       "VELTCONF",
       true,
       true},
      {"variable holds switches", {"a"}, "-m -i", "a", "VELTCONF", true, true},
      {"variable holds the source", {"b"}, "a", "a", "b", false, false},
      {"absolute paths are names",
       {"/srv/bbs/CNAMES", "/i", "/srv/bbs/VELTCONF", "/m"},
       {},
       "/srv/bbs/CNAMES",
       "/srv/bbs/VELTCONF",
       true,
       true},
      {"a path in the variable",
       {"-i"},
       "/srv/CNAMES",
       "/srv/CNAMES",
       "VELTCONF",
       true,
       false},
  };
  for (const Case& c : cases) {
    Outcome o = Process(c.args, c.option);
    // Stops here after an early end, since the settings below would be mere defaults.
    ASSERT_EQ(o.code, -1) << c.what;
    EXPECT_EQ(o.settings.source, c.source) << c.what;
    EXPECT_EQ(o.settings.destination, c.destination) << c.what;
    EXPECT_EQ(o.settings.ignoreDate, c.ignore) << c.what;
    EXPECT_EQ(o.settings.monochrome, c.mono) << c.what;
  }
}

TEST(ArgumentsTest, NamesAreCutTo79) {
  // 80 is the shortest length that loses a character, and both names are cut alike.
  Outcome o = Process({std::string(100, 'a'), std::string(80, 'b')});
  EXPECT_EQ(o.settings.source, std::string(79, 'a'));
  EXPECT_EQ(o.settings.destination, std::string(79, 'b'));
}

// A failing switch reports the rest of its argument in the case it was typed: "-iXyz" takes i,
// stops at X and shows [Xyz]. In "-m-" the second dash is skipped as a separator, nothing is left,
// and the brackets stay empty.
TEST(ArgumentsTest, HelpAndUnknownSwitchesEndTheRun) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> option;
    int code;
    std::string message;
  } cases[] = {
      {"no arguments despite the variable", {}, "-x", 0, ""},
      {"HELP in any case", {"a", "hElP"}, {}, 0, ""},
      {"question mark", {"?"}, {}, 0, ""},
      {"switch h", {"-mh"}, {}, 0, ""},
      {"switch ?", {"/?"}, {}, 0, ""},
      {"unknown letter", {"-x"}, {}, 8, "Unknown command switch [x]"},
      {"rest of the argument",
       {"-iXyz"},
       {},
       8,
       "Unknown command switch [Xyz]"},
      {"lone dash", {"-"}, {}, 8, "Unknown command switch []"},
      {"trailing separator", {"-m-"}, {}, 8, "Unknown command switch []"},
      {"unknown in the variable", {"a"}, "-q", 8, "Unknown command switch [q]"},
      {"--help", {"a", "--help"}, "-x", 0, ""},
      {"--help before an unknown switch", {"-x", "--help"}, {}, 0, ""},
  };
  for (const Case& c : cases) {
    Outcome o = Process(c.args, c.option);
    EXPECT_EQ(o.code, c.code) << c.what;
    EXPECT_EQ(o.message, c.message) << c.what;
    EXPECT_TRUE(o.help) << c.what;
  }
}

TEST(ArgumentsTest, VersionComesBeforeEverythingElse) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--version"}, {"-x", "--version", "a"}}) {
    platform::FakeStreams streams;
    int code = -1;
    try {
      // The option value "-q" would end the run with code 8 if it were read before the version was
      // answered.
      ProcessArguments(kId, args, "-q", false, streams);
    } catch (const ConverterExit& e) {
      code = e.code;
    }
    EXPECT_EQ(code, 0) << args[0];
    EXPECT_EQ(streams.out(), "MKBOARD 1.00c\n") << args[0];
  }
}

// On a CGA display the later letter wins, because b and c each clear the other's setting: "-bc"
// ends with snow, "-cb" with BIOS output. Without one, c changes nothing, so "-bc" keeps BIOS
// output.
TEST(ArgumentsTest, CgaSwitchOnlyOnACga) {
  struct Case {
    const char* arg;
    bool cga, bios, snow;
  } cases[] = {
      {"-c", false, false, false}, {"-cb", false, true, false},
      {"-bc", false, true, false}, {"-bc", true, false, true},
      {"-cb", true, true, false},
  };
  for (const Case& c : cases) {
    Outcome o = Process({c.arg}, std::nullopt, c.cga);
    ASSERT_EQ(o.code, -1) << c.arg;
    EXPECT_EQ(o.settings.biosOutput, c.bios) << c.arg << " cga " << c.cga;
    EXPECT_EQ(o.settings.cgaSnow, c.snow) << c.arg << " cga " << c.cga;
  }
}

}  // namespace
}  // namespace converters
