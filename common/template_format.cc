#include "common/template_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace common {

namespace {

struct NumberField {
  int width = 0;     // columns, commas and point included
  int decimals = 0;  // digits after the point
  bool comma = false;
};

// Recognises a number field at `pos`: "#" and "," runs, optionally a "."
// with "#" after it. Returns the characters taken (0 when none).
size_t ScanNumberField(std::string_view t, size_t pos, NumberField* f) {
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

void AppendNumber(std::string& out, double v, const NumberField& f) {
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

void Format(std::string& out, std::string_view t,
            std::span<const TemplateArg> values) {
  out.reserve(out.size() + t.size() + 16);
  size_t next = 0;
  size_t i = 0;
  while (i < t.size()) {
    // Literal text up to the next character that may begin a field goes
    // out in one piece.
    size_t run = i;
    while (run < t.size() && !MayStartField(t[run])) ++run;
    if (run > i) {
      out.append(t.substr(i, run - i));
      i = run;
      continue;
    }
    char c = t[i];
    NumberField nf;
    size_t fieldLen = 0;
    bool isText = false;
    size_t textWidth = 0;
    if (c == '#' || c == '.') {
      fieldLen = ScanNumberField(t, i, &nf);
    } else if (c == '!') {
      fieldLen = 1;
      isText = true;
      textWidth = 1;
    } else if (c == '&') {
      fieldLen = 1;
      isText = true;
      textWidth = std::string::npos;
    } else if (c == '\\') {
      // A text field: blanks up to the next backslash.
      size_t j = t.find('\\', i + 1);
      if (j != std::string_view::npos && AllBlanks(t, i + 1, j)) {
        fieldLen = j - i + 1;
        isText = true;
        textWidth = fieldLen;
      }
    }
    if (fieldLen == 0) {
      out += c;
      ++i;
      continue;
    }
    if (next >= values.size()) return;
    const TemplateArg& v = values[next++];
    if (isText) {
      AppendAsText(out, v, textWidth);
    } else {
      AppendNumber(out, AsNumber(v), nf);
    }
    i += fieldLen;
  }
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
