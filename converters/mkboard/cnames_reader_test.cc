/*
 * Tests the number parser by itself and then whole conversions on a fake file system. Each
 * conversion goes through RunConversion, which turns a thrown exit into a value and gives -1 for a
 * normal end. The size of VELTCONF then tells how many records were written, at 80 bytes each.
 */
#include "converters/mkboard/cnames_reader.h"

#include <gtest/gtest.h>

#include "converters/converter_exit.h"
#include "converters/testing/recording_progress.h"
#include "platform/fakes/fake_file_system.h"

namespace mkboard {
namespace {

using converters::testing::RecordingProgress;
using converters::testing::RunConversion;
using platform::FakeFileSystem;

// A 33-line block; `last` is line 33.
std::string Block(const std::string& name, const std::string& last = "") {
  std::string s = name + "\n";
  for (int line = 2; line <= 32; ++line) s += "0\n";
  return s + last + "\n";
}

// "300" goes 3, 30, 300 modulo 256 = 44. The 23 nines are one less than a multiple of 256, hence
// 255, and "- 5" gives 0 because the digits must follow the sign directly.
TEST(CnamesReaderTest, ValueOfLine) {
  struct Case {
    const char* line;
    int value;
  } cases[] = {{"300", 44},   {"-1", 255},
               {"abc", 0},    {"", 0},
               {" \t+7x", 7}, {"-256", 0},
               {"12 34", 12}, {"255", 255},
               {"- 5", 0},    {"99999999999999999999999", 255}};
  for (const Case& c : cases)
    EXPECT_EQ(ValueOfLine(c.line), c.value) << '"' << c.line << '"';
}

TEST(CnamesReaderTest, CarriageReturnsAndLongLinesAndComments) {
  FakeFileSystem fs;
  std::string block = "MA\rIN" + std::string(100, 'X') + "\r\n";
  for (int line = 2; line <= 32; ++line) block += "\r0\r\n";
  block += "\r\n";
  // An unterminated comment at the end is not taken for a DLPATH.LST name.
  fs.Put("CNAMES", block + ";last words");
  RecordingProgress progress;
  converters::ConverterExit e =
      RunConversion(ConvertCnames, fs, "CNAMES", progress);
  EXPECT_EQ(e.code, -1) << e.message;
  ASSERT_EQ(progress.lines.size(), 1u);
  // The carriage return inside the name is dropped, not taken as a line end, and the name is then
  // cut to 12 characters.
  EXPECT_EQ(progress.lines[0].substr(0, 20), " 00000 MAINXXXXXXXX ");
  EXPECT_EQ(fs.Bytes("VELTCONF").size(), 80u);
}

TEST(CnamesReaderTest, ReadErrorIsAnErrorNotTheEnd) {
  FakeFileSystem fs;
  // Long lines, so that the second block lies past the first read.
  std::string filler = std::string(78, '0') + "\n";
  std::string block = "ONE\n";
  for (int line = 2; line <= 32; ++line) block += filler;
  block += "\n";
  // A block takes 4 + 31 * 79 + 1 = 2454 bytes, so the first read of 4096 holds all of block one
  // and ends inside block two, which reaches to 4908.
  ASSERT_LT(block.size(), 4096u);
  fs.Put("CNAMES", block + block + block);
  fs.FailReadsFrom("CNAMES", 4097);
  RecordingProgress progress;
  converters::ConverterExit e =
      RunConversion(ConvertCnames, fs, "CNAMES", progress);
  EXPECT_EQ(e.code, converters::kExitSource);
  EXPECT_EQ(e.message, "Error accessing conference file [CNAMES]");
  // The block before the error stays in the table.
  EXPECT_EQ(fs.Bytes("VELTCONF").size(), 80u);
}

TEST(CnamesReaderTest, WriteFailureEndsWithCodeFive) {
  FakeFileSystem fs;
  fs.Put("CNAMES", Block("ONE") + Block("TWO"));
  fs.FailWritesFrom(2);
  RecordingProgress progress;
  converters::ConverterExit e =
      RunConversion(ConvertCnames, fs, "CNAMES", progress);
  EXPECT_EQ(e.code, converters::kExitDestination);
  EXPECT_EQ(e.message, "Error accessing file [VELTCONF]");
  // One record is left, so it was the append for TWO that failed.
  EXPECT_EQ(fs.Bytes("VELTCONF").size(), 80u);

  fs.FailWritesFrom(0);
  fs.FailCreate("VELTCONF");
  e = RunConversion(ConvertCnames, fs, "CNAMES", progress);
  EXPECT_EQ(e.code, converters::kExitDestination);
}

}  // namespace
}  // namespace mkboard
