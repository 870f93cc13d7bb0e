/*
 * Keeps a message's lines as offset and size pieces of one shared buffer, and edits the table
 * mostly by moving pieces, not bytes. New text goes behind the used bytes, and the bytes it
 * replaces stay there until Clear or a new start. Each change of a piece must keep high_ and
 * plain_ true, since Clear and Run rely on them without looking further.
 */
#include "processor/text/message_lines.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

namespace velt {

void LineTexts::GrowBuffer(size_t n) {
  // At least doubling keeps a row of small additions from copying the buffer each time.
  buffer_.resize(std::max(used_ + n, 2 * buffer_.size()));
}

void LineTexts::Set(size_t i, std::string_view head, std::string_view tail) {
  // A piece of the buffer itself is found again by its place: the buffer
  // may move as it grows.
  auto place = [&](std::string_view s) -> ptrdiff_t {
    return Holds(s) ? s.data() - buffer_.data() : -1;
  };
  ptrdiff_t headAt = place(head), tailAt = place(tail);
  size_t size = head.size() + tail.size();
  Reserve(size + 1);
  char* out = buffer_.data() + used_;
  if (!head.empty())
    std::memcpy(out, headAt < 0 ? head.data() : buffer_.data() + headAt,
                head.size());
  if (!tail.empty())
    std::memcpy(out + head.size(),
                tailAt < 0 ? tail.data() : buffer_.data() + tailAt,
                tail.size());
  out[size] = kLineEnd;
  pieces_[i] = {static_cast<uint32_t>(used_), static_cast<uint32_t>(size)};
  used_ += size + 1;
  Grow(i);
  Written(i, pieces_[i].at);
}

void LineTexts::Copy(size_t to, size_t from) {
  pieces_[to] = pieces_[from];
  Grow(to);
  Changed(to);
}

void LineTexts::Clear() {
  std::fill_n(pieces_.begin(), high_ + 1, Piece{});
  high_ = 0;
  plain_ = 0;
  used_ = 0;
}

char* LineTexts::Start(std::string_view text) {
  // A piece of the table itself is copied out first: the buffer is
  // rewritten and may move.
  if (Holds(text)) return StartFromCopy(text);
  Clear();
  Reserve(text.size());
  if (!text.empty()) std::memcpy(buffer_.data(), text.data(), text.size());
  used_ = text.size();
  return buffer_.data();
}

char* LineTexts::StartFromCopy(std::string_view text) {
  std::string copy(text);
  return Start(copy);
}

std::string_view LineTexts::Run(size_t first, size_t last,
                                size_t& lines) const {
  const size_t start = pieces_[first].at;
  size_t end = start;
  size_t i = first;
  // The plain lines are taken unread; the loop then goes on behind them.
  if (first == 1 && plain_ >= 1) {
    i = std::min(plain_, last);
    end = pieces_[i].at + pieces_[i].size + 1;
    ++i;
  }
  for (; i <= last; ++i) {
    const Piece& p = pieces_[i];
    size_t lineEnd = p.at + p.size;
    // An unended last line stops the run: for 5 used bytes, a line at 3 of size 2 would need its
    // end at 5.
    if (p.at != end || lineEnd >= used_ || buffer_[lineEnd] != kLineEnd) break;
    end = lineEnd + 1;
  }
  lines = i - first;
  return std::string_view(buffer_.data() + start, end - start);
}

bool operator==(const LineTexts& a, const LineTexts& b) {
  // Texts are compared, not their places, so differently laid out buffers can be equal.
  for (size_t i = 0; i < LineTexts::size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void MessageLines::Clear() {
  line.Clear();
  count = 0;
}

void MessageLines::InsertAfter(int i, std::string_view text) {
  if (count >= kMaxMessageLines) return;
  // From the last line down, so no piece is overwritten before it has moved: with count 3 and i 1,
  // 3 goes to 4, then 2 to 3.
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
