/*
 * Reads the hexadecimal key and uses it to decode scrambled tag lines in place. ScrambledPartStart
 * finds the 1-based start of the part, and DecodeScrambledPart changes the line from there; both
 * report through flags. A start of 0 means there is nothing to decode and must not be passed on,
 * because the decoder indexes from r - 1.
 */
#include "processor/text/scrambled_tag.h"

#include <cstdint>

#include "processor/core/colours.h"

namespace velt {

namespace {

constexpr int kZkColumn = 25;

// The 1-based position of `what` in `s` at or after 1-based `start`, 0
// when absent.
size_t PositionFrom(std::string_view s, size_t start, std::string_view what) {
  if (start > s.size()) return 0;
  size_t at = s.find(what, start - 1);
  return at == std::string_view::npos ? 0 : at + 1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> ParseScrambleKey(std::string_view value) {
  size_t first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // A character other than a blank exists here, so the search from the end succeeds too.
  value = value.substr(first, value.find_last_not_of(' ') - first + 1);
  if (value.size() != 2 * kScrambleKeyLength) return std::nullopt;
  std::string key;
  for (size_t i = 0; i < value.size(); i += 2) {
    int high = HexDigit(value[i]), low = HexDigit(value[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key += static_cast<char>(high * 16 + low);
  }
  return key;
}

size_t ScrambledPartStart(std::string_view line, TextFlags& flags) {
  size_t f = PositionFrom(line, 6, "\xFA");
  if (f < 8 || f > 14) return 0;
  RaiseFlag(flags, {'\xFA', kZkColumn, kYellow});

  // Marks not found leave r at 1 or a at 2, both too low to be taken as a start. With two blanks
  // at 11 and no 0xFE, r is 1 and a is 13, so the part starts at 13.
  size_t r = PositionFrom(line, 6, "\xFE") + 1;
  size_t a = PositionFrom(line, 6, "  ") + 2;
  if (a < r && a > 6) r = a;
  if (r < 6 && a > 6) r = a;
  // An empty part (r past the end) has nothing scrambled in it.
  if (r <= 6 || r > line.size()) return 0;
  for (size_t j = r; j < line.size(); ++j)
    if (static_cast<uint8_t>(line[j - 1]) < 128) return 0;
  return r;
}

void DecodeScrambledPart(std::string& line, size_t r, std::string_view key,
                         TextFlags& flags) {
  // The shorter of part and key ends the loop. For example, 0xC1 with key byte 0x05 becomes 0x44.
  for (size_t j = r, k = 1; j <= line.size() && k <= key.size(); ++j, ++k)
    line[j - 1] = static_cast<char>(static_cast<uint8_t>(line[j - 1]) ^
                                    static_cast<uint8_t>(key[k - 1]) ^ 0x80);
  line += '|';
  RaiseFlag(flags, {'\xFB', kZkColumn, kYellow + kBlink});
}

bool DecodeScrambledTag(std::string& line, std::string_view key,
                        TextFlags& flags) {
  size_t r = ScrambledPartStart(line, flags);
  // The line is unchanged here, but the 0xFA flag may already be raised.
  if (r == 0) return false;
  DecodeScrambledPart(line, r, key, flags);
  return true;
}

}  // namespace velt
