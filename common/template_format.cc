#include "common/template_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace common {

namespace {

using Piece = CompiledTemplate::Piece;

// Recognises a number field at `pos`: "#" and "," runs, optionally a "."
// with "#" after it. Returns the characters taken (0 when none).
size_t ScanNumberField(std::string_view t, size_t pos, Piece* f) {
  size_t i = pos;
  int hashes = 0;
  while (i < t.size() && (t[i] == '#' || (t[i] == ',' && hashes > 0))) {
    if (t[i] == '#') ++hashes;
    ++i;
  }
  // A trailing "," belongs to the literal text after the field.
  while (i > pos && t[i - 1] == ',') --i;
  if (i < t.size() && t[i] == '.' && i + 1 < t.size() && t[i + 1] == '#') {
    ++i;
    while (i < t.size() && t[i] == '#') {
      ++f->decimals;
      ++i;
    }
  } else if (hashes == 0) {
    return 0;
  }
  f->width = static_cast<int>(i - pos);
  f->comma = t.substr(pos, i - pos).find(',') != std::string_view::npos;
  return i - pos;
}

// "-1234567.50" becomes "-1,234,567.50", written into `to` (room for
// half as much again); returns its length.
size_t GroupThousands(std::string_view plain, char* to) {
  size_t start = plain[0] == '-' ? 1 : 0;
  size_t point = plain.find('.');
  size_t intEnd = point == std::string_view::npos ? plain.size() : point;
  size_t n = 0;
  if (start) to[n++] = '-';
  for (size_t i = start; i < intEnd; ++i) {
    if (i > start && (intEnd - i) % 3 == 0) to[n++] = ',';
    to[n++] = plain[i];
  }
  for (size_t i = intEnd; i < plain.size(); ++i) to[n++] = plain[i];
  return n;
}

// The "%.*f" text of `v` in `buf`; returns its length. A whole number
// without decimals (the counters every message shows) is written as an
// integer, which prints the same digits at a fraction of the cost.
size_t PlainNumber(double v, int decimals, char* buf, size_t size) {
  if (decimals == 0 && v == std::trunc(v) && std::fabs(v) < 1e15) {
    auto [end, ec] = std::to_chars(buf, buf + size, static_cast<long long>(v));
    return static_cast<size_t>(end - buf);
  }
  int n = std::snprintf(buf, size, "%.*f", decimals, v);
  return n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1);
}

void AppendNumber(std::string& out, double v, const Piece& f) {
  char plain[400];
  std::string_view s(plain, PlainNumber(v, f.decimals, plain, sizeof plain));
  if (s.size() > 1 && s[0] == '-' &&
      s.find_first_not_of("-0.") == std::string_view::npos)
    s.remove_prefix(1);  // "-0.00" prints as "0.00"
  char grouped[sizeof plain * 3 / 2];
  if (f.comma && s.size() > 3) s = {grouped, GroupThousands(s, grouped)};
  if (static_cast<int>(s.size()) > f.width)
    out += '%';
  else
    out.append(f.width - s.size(), ' ');
  out += s;
}

// Appends `s` cut or padded to `width` (npos: the whole text).
void AppendText(std::string& out, std::string_view s, size_t width) {
  if (width == std::string::npos) {
    out += s;
    return;
  }
  out += s.substr(0, std::min(width, s.size()));
  if (s.size() < width) out.append(width - s.size(), ' ');
}

void AppendAsText(std::string& out, const TemplateArg& v, size_t width) {
  if (const auto* s = std::get_if<std::string_view>(&v)) {
    AppendText(out, *s, width);
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", std::get<double>(v));
  AppendText(out, buf, width);
}

// The characters that may begin a field.
constexpr std::array<bool, 256> kFieldStart = [] {
  std::array<bool, 256> start{};
  for (char c : {'#', '.', '!', '&', '\\'})
    start[static_cast<uint8_t>(c)] = true;
  return start;
}();

bool MayStartField(char c) { return kFieldStart[static_cast<uint8_t>(c)]; }

// Whether t[from, to) is blanks only.
bool AllBlanks(std::string_view t, size_t from, size_t to) {
  static constexpr std::array<char, 64> kBlanks = [] {
    std::array<char, 64> b{};
    b.fill(' ');
    return b;
  }();
  while (from < to) {
    size_t n = std::min(to - from, sizeof kBlanks);
    if (std::memcmp(t.data() + from, kBlanks.data(), n) != 0) return false;
    from += n;
  }
  return true;
}

double AsNumber(const TemplateArg& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return 0;
}

// One piece of a template at position `i`: a run of literal text, a
// single character that begins no field after all, or a field. Returns
// where the next piece starts.
size_t NextPiece(std::string_view t, size_t i, CompiledTemplate::Piece* p) {
  using Kind = CompiledTemplate::Piece::Kind;
  *p = CompiledTemplate::Piece{};
  // Literal text up to the next character that may begin a field is one
  // piece.
  size_t run = i;
  while (run < t.size() && !MayStartField(t[run])) ++run;
  if (run > i) {
    p->literal = t.substr(i, run - i);
    return run;
  }
  char c = t[i];
  size_t fieldLen = 0;
  if (c == '#' || c == '.') {
    fieldLen = ScanNumberField(t, i, p);
    p->kind = Kind::kNumber;
  } else if (c == '!') {
    fieldLen = 1;
    p->kind = Kind::kText;
    p->textWidth = 1;
  } else if (c == '&') {
    fieldLen = 1;
    p->kind = Kind::kText;
    p->textWidth = std::string::npos;
  } else if (c == '\\') {
    // A text field: blanks up to the next backslash.
    size_t j = t.find('\\', i + 1);
    if (j != std::string_view::npos && AllBlanks(t, i + 1, j)) {
      fieldLen = j - i + 1;
      p->kind = Kind::kText;
      p->textWidth = fieldLen;
    }
  }
  if (fieldLen == 0) {
    *p = CompiledTemplate::Piece{};
    p->literal = t.substr(i, 1);
    return i + 1;
  }
  return i + fieldLen;
}

// Puts one piece out, taking the next value for a field; false when a
// field has no value left (the line ends there).
bool PutPiece(std::string& out, const CompiledTemplate::Piece& p,
              std::span<const TemplateArg> values, size_t& next) {
  using Kind = CompiledTemplate::Piece::Kind;
  if (p.kind == Kind::kLiteral) {
    out += p.literal;
    return true;
  }
  if (next >= values.size()) return false;
  const TemplateArg& v = values[next++];
  if (p.kind == Kind::kText) {
    AppendAsText(out, v, p.textWidth);
  } else {
    AppendNumber(out, AsNumber(v), p);
  }
  return true;
}

void Format(std::string& out, std::string_view t,
            std::span<const TemplateArg> values) {
  out.reserve(out.size() + t.size() + 16);
  size_t next = 0;
  CompiledTemplate::Piece p;
  for (size_t i = 0; i < t.size();) {
    i = NextPiece(t, i, &p);
    if (!PutPiece(out, p, values, next)) return;
  }
}

// The pieces of a line are a few bytes each: copied with fixed-size
// moves, which the compiler writes in place, rather than a call each.
void CopyShort(char* to, const char* from, size_t n) {
  if (n > 32) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + n - 2, from + n - 2, 2);
  } else if (n == 1) {
    *to = *from;
  }
}

// The digits 00 to 99, two at a time.
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes `v`, a whole number of at most 15 digits, right-aligned into the
// blank field [field, field + width) as AppendNumber writes it (sign and
// grouping commas included); false for any other number, and for one too
// wide for the field (which AppendNumber pushes out past a "%").
bool PutWholeNumber(char* field, size_t width, double v, bool comma) {
  if (!(v > -1e15 && v < 1e15)) return false;
  const long long n = static_cast<long long>(v);
  if (static_cast<double>(n) != v) return false;
  unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                               : static_cast<unsigned long long>(n);
  // Written from the right; `room` is what is left of the field.
  char* to = field + width;
  size_t room = width;
  if (!comma) {
    while (m >= 100) {
      if (room < 2) return false;
      to -= 2;
      room -= 2;
      std::memcpy(to, kPairs.data() + 2 * (m % 100), 2);
      m /= 100;
    }
    if (m >= 10) {
      if (room < 2) return false;
      to -= 2;
      room -= 2;
      std::memcpy(to, kPairs.data() + 2 * m, 2);
    } else {
      if (room < 1) return false;
      *--to = static_cast<char>('0' + m);
      --room;
    }
  } else {
    for (int inGroup = 0;; ++inGroup) {
      if (inGroup == 3) {
        if (room < 1) return false;
        *--to = ',';
        --room;
        inGroup = 0;
      }
      if (room < 1) return false;
      *--to = static_cast<char>('0' + m % 10);
      --room;
      m /= 10;
      if (m == 0) break;
    }
  }
  if (n < 0) {
    if (room < 1) return false;
    *--to = '-';
  }
  return true;
}

}  // namespace

std::string FormatTemplate(std::string_view t,
                           std::initializer_list<TemplateArg> values) {
  std::string out;
  AppendTemplate(out, t, values);
  return out;
}

void AppendTemplate(std::string& out, std::string_view t,
                    std::initializer_list<TemplateArg> values) {
  Format(out, t, std::span<const TemplateArg>(values.begin(), values.size()));
}

CompiledTemplate::CompiledTemplate(std::string_view tmpl) {
  length_ = tmpl.size();
  Piece p;
  for (size_t i = 0; i < tmpl.size();) {
    i = NextPiece(tmpl, i, &p);
    // Literal text next to literal text is one piece.
    if (p.kind == Piece::Kind::kLiteral && !pieces_.empty() &&
        pieces_.back().kind == Piece::Kind::kLiteral)
      pieces_.back().literal += p.literal;
    else
      pieces_.push_back(std::move(p));
  }
  fixed_ = true;
  for (const Piece& piece : pieces_) {
    if (piece.kind == Piece::Kind::kLiteral) {
      blankLine_ += piece.literal;
      continue;
    }
    Slot slot;
    slot.offset = static_cast<uint32_t>(blankLine_.size());
    if (piece.kind == Piece::Kind::kText) {
      if (piece.textWidth == std::string::npos) fixed_ = false;
      slot.width = static_cast<uint32_t>(piece.textWidth);
    } else {
      if (piece.decimals != 0) fixed_ = false;
      slot.width = static_cast<uint32_t>(piece.width);
      slot.number = true;
      slot.comma = piece.comma;
    }
    if (!fixed_) break;
    blankLine_.append(slot.width, ' ');
    slots_.push_back(slot);
  }
  if (!fixed_) {
    blankLine_.clear();
    slots_.clear();
  }
}

void CompiledTemplate::AppendPieces(std::string& out,
                                    std::span<const TemplateArg> values) const {
  out.reserve(out.size() + length_ + 16);
  size_t next = 0;
  for (const Piece& p : pieces_)
    if (!PutPiece(out, p, values, next)) return;
}

bool CompiledTemplate::PutInPlace(std::string& out,
                                  std::span<const TemplateArg> values) const {
  const size_t start = out.size();
  const size_t given = std::min(values.size(), slots_.size());
  // The line ends before the first field that has no value.
  const size_t length =
      given < slots_.size() ? slots_[given].offset : blankLine_.size();
  out.append(blankLine_.data(), length);
  char* const line = out.data() + start;
  // Walked with pointers of their own: the line's bytes written in between
  // would otherwise make the compiler read the slots' place anew each time.
  const Slot* slot = slots_.data();
  const Slot* const end = slot + given;
  for (const TemplateArg* v = values.data(); slot != end; ++slot, ++v) {
    char* const to = line + slot->offset;
    if (!slot->number) {
      const auto* s = std::get_if<std::string_view>(v);
      if (s == nullptr) {
        out.resize(start);
        return false;
      }
      CopyShort(to, s->data(), std::min<size_t>(slot->width, s->size()));
    } else if (!PutWholeNumber(to, slot->width, AsNumber(*v), slot->comma)) {
      out.resize(start);
      return false;
    }
  }
  return true;
}

std::string CompiledTemplate::Format(
    std::initializer_list<TemplateArg> values) const {
  std::string out;
  AppendTo(out, values);
  return out;
}

std::string FormatTemplate(std::string_view t,
                           const std::vector<TemplateValue>& values) {
  std::vector<TemplateArg> args;
  args.reserve(values.size());
  for (const TemplateValue& v : values) {
    if (const auto* s = std::get_if<std::string>(&v))
      args.emplace_back(std::string_view(*s));
    else
      args.emplace_back(std::get<double>(v));
  }
  std::string out;
  Format(out, t, args);
  return out;
}

}  // namespace common
