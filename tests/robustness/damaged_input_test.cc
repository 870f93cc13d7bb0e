// Every reader of outside bytes on damaged copies of its fixtures (the seed
// files of fuzz/corpus/): cut at every length, and with bytes changed in a
// fixed pseudo-random pattern. None may crash or hang (the sanitizer run
// of the tests catches memory errors), none may break the rules its
// function in fuzz/readers.h checks, and where a reader has a clear error
// result for a kind of damage, that result is asserted here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/readers.h"
#include "platform/fakes/test_util.h"

namespace {

using fuzz::Bytes;

struct Fixture {
  std::string name;
  std::string bytes;
};

// The seed files of one fuzz target, by absolute path: a reader may change
// the current directory.
std::vector<Fixture> Fixtures(const std::string& target) {
  std::filesystem::path dir =
      std::filesystem::absolute(platform::testing::SourceDir()) / "fuzz" /
      "corpus" / target;
  std::vector<Fixture> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out.push_back({entry.path().filename().string(), s.str()});
  }
  std::sort(out.begin(), out.end(),
            [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
  return out;
}

Bytes AsBytes(const std::string& s) {
  return Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Bytes that mean something to the readers: line ends, Ctrl-Z, blanks,
// signs, digits, "=", ";", separators, and the extremes.
constexpr char kTelling[] = {'\0', '\r', '\n',   '\x1A', ' ',   '-',
                             '+',  '.',  '9',    '=',    ';',   '\\',
                             ':',  'x',  '\x7F', '\x80', '\xFF'};

// `copies` versions of `bytes`, each with one to four bytes changed, from a
// generator whose sequence the standard fixes.
std::vector<std::string> Flipped(const std::string& bytes, int copies) {
  std::vector<std::string> out;
  if (bytes.empty()) return out;
  std::minstd_rand gen(20240601u + static_cast<unsigned>(bytes.size()));
  for (int c = 0; c < copies; ++c) {
    std::string d = bytes;
    int changes = 1 + static_cast<int>(gen() % 4);
    for (int k = 0; k < changes; ++k) {
      size_t at = gen() % d.size();
      d[at] = gen() % 2 ? kTelling[gen() % sizeof kTelling]
                        : static_cast<char>(gen() % 256);
    }
    out.push_back(std::move(d));
  }
  return out;
}

constexpr int kFlips = 2000;

struct Reader {
  const char* target;  // the fuzz target, and its folder of fixtures
  std::function<void(Bytes)> run;
  // Fewer for the readers that carry out a whole run each time: the
  // sanitizer build would spend most of the test's time on them. A step of
  // 7 still cuts at every offset inside a record, over the records.
  int flips = kFlips;
  size_t cutStep = 1;
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.target; }

class DamagedInput : public ::testing::TestWithParam<Reader> {};

TEST_P(DamagedInput, EveryCutAndFlipIsSurvived) {
  const Reader& reader = GetParam();
  std::vector<Fixture> fixtures = Fixtures(reader.target);
  ASSERT_FALSE(fixtures.empty());
  for (const Fixture& f : fixtures) {
    for (size_t len = 0; len <= f.bytes.size(); len += reader.cutStep) {
      std::string cut = f.bytes.substr(0, len);
      try {
        reader.run(AsBytes(cut));
      } catch (const fuzz::BrokenRule& e) {
        ADD_FAILURE() << f.name << " cut to " << len << ": " << e.what();
      }
    }
    int n = 0;
    for (const std::string& d : Flipped(f.bytes, reader.flips)) {
      try {
        reader.run(AsBytes(d));
      } catch (const fuzz::BrokenRule& e) {
        ADD_FAILURE() << f.name << " flip " << n << ": " << e.what();
      }
      ++n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, DamagedInput,
    ::testing::Values(
        Reader{"config_text", [](Bytes b) { fuzz::HostConfiguration(b); }},
        Reader{"command_line", [](Bytes b) { fuzz::VeltCommandLine(b); }},
        Reader{"conference_table", fuzz::ConferenceTable},
        Reader{"cnames", [](Bytes b) { fuzz::Cnames(b); }},
        Reader{"confinfo", [](Bytes b) { fuzz::Confinfo(b); }},
        Reader{"converter_arguments",
               [](Bytes b) { fuzz::ConverterArguments(b); }},
        Reader{"pointer_file", [](Bytes b) { fuzz::PointerFile(b); }},
        Reader{"message_base", [](Bytes b) { fuzz::MessageBase(b); }},
        Reader{"base_check", fuzz::CheckedBase},
        Reader{"qwk_walk", fuzz::QwkMessageFile},
        Reader{"control_dat", fuzz::ControlDat},
        Reader{"packet_walk", fuzz::PacketFile},
        Reader{"export_scan", [](Bytes b) { fuzz::ExportedBase(b); }, 300},
        Reader{"packet_import", [](Bytes b) { fuzz::ImportedPacket(b); }, 300},
        Reader{"lifetime_counter", [](Bytes b) { fuzz::LifetimeCounter(b); }},
        Reader{"node_status", [](Bytes b) { fuzz::NodeStatusFile(b); }},
        Reader{"dos_name", fuzz::DosName},
        Reader{"text_split", fuzz::SplitStep},
        Reader{"text_tags", fuzz::TagStep}, Reader{"text_pack", fuzz::PackStep},
        Reader{"message_list", fuzz::MessageList}),
    [](const ::testing::TestParamInfo<Reader>& reader) {
      return std::string(reader.param.target);
    });

// The clear error results of each kind of damage.

TEST(DamagedInputResults, ConfigurationCutBeforeBothSysopsEndsTheRun) {
  for (const Fixture& f : Fixtures("config_text")) {
    if (f.name != "demo.cfg") continue;
    size_t needed = f.bytes.find("HOSTSYSOP=") + 11;
    for (size_t len = 0; len <= f.bytes.size(); ++len)
      EXPECT_EQ(
          fuzz::HostConfiguration(AsBytes(f.bytes.substr(0, len))).runEnded,
          len < needed)
          << "cut to " << len;
    return;
  }
  FAIL() << "demo.cfg missing";
}

TEST(DamagedInputResults, CnamesWithoutALineEndIsASourceError) {
  for (const std::string& bytes :
       {std::string(), std::string("MAIN"), std::string("; only a comment\n")})
    EXPECT_EQ(fuzz::Cnames(AsBytes(bytes)).exitCode, 4) << '"' << bytes << '"';
}

TEST(DamagedInputResults, ConfinfoShorterThanARecordIsASourceError) {
  for (const Fixture& f : Fixtures("confinfo")) {
    for (size_t len : {size_t{0}, size_t{1}, size_t{472}}) {
      if (len > f.bytes.size()) continue;
      EXPECT_EQ(fuzz::Confinfo(AsBytes(f.bytes.substr(0, len))).exitCode, 4)
          << f.name << " cut to " << len;
    }
  }
}

TEST(DamagedInputResults, DamagedBaseRefusesTheMessageAndTheRunGoesOn) {
  for (const Fixture& f : Fixtures("message_base"))
    for (const std::string& d : Flipped(f.bytes, kFlips))
      EXPECT_FALSE(fuzz::MessageBase(AsBytes(d)).runEnded) << f.name;
}

TEST(DamagedInputResults, ShortLifetimeCounterReadsItsMissingBytesAsZero) {
  const std::string full("\x40\xE2\x01\x00", 4);  // 123456
  EXPECT_EQ(fuzz::LifetimeCounter(AsBytes(full)), 123456);
  EXPECT_EQ(fuzz::LifetimeCounter(AsBytes(full.substr(0, 2))), 0xE240);
  EXPECT_EQ(fuzz::LifetimeCounter(AsBytes(full + "junk")), 123456);
  EXPECT_EQ(fuzz::LifetimeCounter(AsBytes("")), 0);
}

}  // namespace

TEST(DamagedInputResults, ExportOfAWholeBaseEndsNormally) {
  for (const Fixture& f : Fixtures("export_scan"))
    EXPECT_EQ(fuzz::ExportedBase(AsBytes(f.bytes)).exitCode, 0) << f.name;
}
