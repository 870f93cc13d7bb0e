#include "common/template_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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

// "-1234567.50" becomes "-1,234,567.50".
std::string GroupThousands(const std::string& plain) {
  size_t start = plain[0] == '-' ? 1 : 0;
  size_t point = plain.find('.');
  size_t intEnd = point == std::string::npos ? plain.size() : point;
  std::string grouped = plain.substr(0, start);
  for (size_t i = start; i < intEnd; ++i) {
    if (i > start && (intEnd - i) % 3 == 0) grouped += ',';
    grouped += plain[i];
  }
  grouped += plain.substr(intEnd);
  return grouped;
}

// The "%.*f" text of `v`. A whole number without decimals (the counters
// every message shows) is written as an integer, which prints the same
// digits at a fraction of the cost.
std::string PlainNumber(double v, int decimals) {
  char buf[400];
  if (decimals == 0 && v == std::trunc(v) && std::fabs(v) < 1e15) {
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    return std::string(buf, end);
  }
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

void AppendNumber(std::string& out, double v, const NumberField& f) {
  std::string s = PlainNumber(v, f.decimals);
  if (s.size() > 1 && s[0] == '-' &&
      s.find_first_not_of("-0.") == std::string::npos)
    s.erase(0, 1);  // "-0.00" prints as "0.00"
  if (f.comma && s.size() > 3) s = GroupThousands(s);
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

void AppendAsText(std::string& out, const TemplateValue& v, size_t width) {
  if (const auto* s = std::get_if<std::string>(&v)) {
    AppendText(out, *s, width);
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", std::get<double>(v));
  AppendText(out, buf, width);
}

// Where the next field could start: the characters that begin one.
bool MayStartField(char c) {
  return c == '#' || c == '.' || c == '!' || c == '&' || c == '\\';
}

double AsNumber(const TemplateValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return 0;
}

}  // namespace

std::string FormatTemplate(std::string_view t,
                           const std::vector<TemplateValue>& values) {
  std::string out;
  out.reserve(t.size() + 16);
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
      size_t j = i + 1;
      while (j < t.size() && t[j] == ' ') ++j;
      if (j < t.size() && t[j] == '\\') {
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
    if (next >= values.size()) break;
    const TemplateValue& v = values[next++];
    if (isText) {
      AppendAsText(out, v, textWidth);
    } else {
      AppendNumber(out, AsNumber(v), nf);
    }
    i += fieldLen;
  }
  return out;
}

}  // namespace common
