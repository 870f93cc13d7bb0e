#include "processor/text/message_lines.h"

#include <algorithm>
#include <functional>

namespace velt {

namespace {

// Where a text to be written into the buffer is: a piece of the buffer is
// found by its place, as the buffer may move while it grows.
struct Source {
  const char* outside;  // null for a piece of the buffer
  size_t at;
  size_t size;
};

Source Locate(const std::string& buffer, std::string_view s) {
  std::less_equal<const char*> atOrBefore;
  const char* begin = buffer.data();
  if (!s.empty() && atOrBefore(begin, s.data()) &&
      atOrBefore(s.data() + s.size(), begin + buffer.size()))
    return {nullptr, static_cast<size_t>(s.data() - begin), s.size()};
  return {s.data(), 0, s.size()};
}

void Write(std::string& buffer, const Source& s) {
  if (s.outside == nullptr)
    buffer.append(buffer, s.at, s.size);
  else
    buffer.append(s.outside, s.size);
}

}  // namespace

void LineTexts::Set(size_t i, std::string_view head, std::string_view tail) {
  Source h = Locate(buffer_, head), t = Locate(buffer_, tail);
  size_t at = buffer_.size();
  Write(buffer_, h);
  Write(buffer_, t);
  buffer_ += kLineEnd;
  pieces_[i] = {static_cast<uint32_t>(at),
                static_cast<uint32_t>(head.size() + tail.size())};
  Grow(i);
}

void LineTexts::Copy(size_t to, size_t from) {
  pieces_[to] = pieces_[from];
  Grow(to);
}

char* LineTexts::Start(std::string_view text) {
  std::fill_n(pieces_.begin(), high_ + 1, Piece{});
  high_ = 0;
  buffer_.assign(text);
  return buffer_.data();
}

void LineTexts::Place(size_t i, size_t at, size_t size) {
  pieces_[i] = {static_cast<uint32_t>(at), static_cast<uint32_t>(size)};
  Grow(i);
}

std::string_view LineTexts::Run(size_t first, size_t last,
                                size_t& lines) const {
  const size_t start = pieces_[first].at;
  size_t end = start;
  size_t i = first;
  for (; i <= last; ++i) {
    const Piece& p = pieces_[i];
    size_t lineEnd = p.at + p.size;
    if (p.at != end || lineEnd >= buffer_.size() ||
        buffer_[lineEnd] != kLineEnd)
      break;
    end = lineEnd + 1;
  }
  lines = i - first;
  return std::string_view(buffer_.data() + start, end - start);
}

bool operator==(const LineTexts& a, const LineTexts& b) {
  for (size_t i = 0; i < LineTexts::size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void MessageLines::Clear() {
  line.Start({});
  count = 0;
}

int MessageLines::Append(std::string_view text) {
  if (count >= kMaxMessageLines) return 0;
  line.Set(static_cast<size_t>(++count), text);
  return count;
}

void MessageLines::InsertAfter(int i, std::string_view text) {
  if (count >= kMaxMessageLines) return;
  for (int k = count; k > i; --k)
    line.Copy(static_cast<size_t>(k + 1), static_cast<size_t>(k));
  line.Set(static_cast<size_t>(i + 1), text);
  ++count;
}

void MessageLines::Remove(int i) {
  for (int k = i; k < count; ++k)
    line.Copy(static_cast<size_t>(k), static_cast<size_t>(k + 1));
  line.Empty(static_cast<size_t>(count));
  --count;
}

void MessageLines::Cut(int n) {
  for (int k = n + 1; k <= count; ++k) line.Empty(static_cast<size_t>(k));
  count = n;
}

}  // namespace velt
