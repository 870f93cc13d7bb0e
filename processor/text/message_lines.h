// The line table a message's text is converted in: lines 1..count, each a
// text line without its line end. Line 0 never belongs to a message.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace velt {

// The split step fills at most this many lines...
inline constexpr int kSplitLineLimit = 149;
// ...and the tag-line step adds at most a tear line and a tag line, plus
// the one tear line the walk may insert.
inline constexpr int kMaxMessageLines = 152;
// Text lines longer than this are cut by the split step.
inline constexpr size_t kMaxLineLength = 79;

// The byte that ends every text line, in QWK packets and message bases.
inline constexpr char kLineEnd = '\xE3';

// The texts of the table's lines. They all lie in one buffer, each
// followed by a line end: the split step puts the message's text there
// once and its lines are pieces of it, and a line given a new text has it
// written behind them. So a line no step changes is never copied, and the
// pack step copies lines that follow one another there in one piece.
class LineTexts {
 public:
  class Ref;

  // Line i's text ("" for a line never given one), valid until a line is
  // given a new text.
  std::string_view operator[](size_t i) const {
    const Piece& p = pieces_[i];
    return std::string_view(buffer_.data() + p.at, p.size);
  }
  Ref operator[](size_t i);
  static constexpr size_t size() { return kMaxMessageLines + 1; }

  // Line i's text becomes head and tail, either of which may be a piece of
  // another line.
  void Set(size_t i, std::string_view head, std::string_view tail);
  // The same for one text; inline for the lines the tag-line step adds to
  // most messages.
  void Set(size_t i, std::string_view text) {
    if (Holds(text)) return Set(i, text, {});
    Reserve(text.size() + 1);
    char* out = buffer_.data() + used_;
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out[text.size()] = kLineEnd;
    pieces_[i] = {static_cast<uint32_t>(used_),
                  static_cast<uint32_t>(text.size())};
    used_ += text.size() + 1;
    Grow(i);
    Written(i, pieces_[i].at);
  }
  void Empty(size_t i) {
    pieces_[i] = {};
    Changed(i);
  }
  // Line `to` gets line `from`'s text, which stays where it is.
  void Copy(size_t to, size_t from);

  // Every line emptied, the buffer's room kept.
  void Clear();

  // For the split step: every line emptied and the buffer made `text`,
  // whose bytes the step may then change one for one...
  char* Start(std::string_view text);
  // ...and line i the piece of it at `at`...
  void Place(size_t i, size_t at, size_t size) {
    pieces_[i] = {static_cast<uint32_t>(at), static_cast<uint32_t>(size)};
    Grow(i);
  }
  // ...and, when the step knows it, lines 1..n told to lie one after
  // another from the buffer's start, each followed by its line end, so
  // that Run need not look at them again.
  void MarkPlain(size_t n) { plain_ = n; }

  // A line as a piece of the buffer. A message's text is far below 4 GiB:
  // its block count has six digits.
  struct Piece {
    uint32_t at = 0;
    uint32_t size = 0;
  };
  // For the split step's own copy of a text: `room` bytes at the buffer's
  // start for the step to write, over what the lines held...
  char* StartRoom(size_t room) {
    used_ = 0;
    plain_ = 0;
    Reserve(room);
    return buffer_.data();
  }
  // ...and the pieces of lines 1..kSplitLineLimit for it to set, without
  // the bookkeeping of Place for each...
  Piece* Pieces() { return pieces_.data(); }
  // ...and then told that it set lines 1..n, which every line past them
  // empties, and that the first `used` bytes hold their texts. Only the
  // lines the last message had past n are emptied: most have about as
  // many lines as the one before.
  void Placed(size_t n, size_t used) {
    for (size_t i = n + 1; i <= high_; ++i) pieces_[i] = {};
    high_ = n;
    used_ = used;
  }

  // Lines first..last as one piece of the buffer, each with its line end,
  // as far as each follows the one before there; `lines` tells how many.
  // None when line `first` has no line end behind it.
  std::string_view Run(size_t first, size_t last, size_t& lines) const;

  // Whether s is a piece of the buffer, which may move as it grows.
  bool Holds(std::string_view s) const {
    std::less_equal<const char*> atOrBefore;
    return atOrBefore(buffer_.data(), s.data()) &&
           atOrBefore(s.data() + s.size(), buffer_.data() + used_);
  }

  friend bool operator==(const LineTexts& a, const LineTexts& b);

 private:
  void Grow(size_t i) {
    if (i > high_) high_ = i;
  }
  void Changed(size_t i) {
    if (i >= 1 && i <= plain_) plain_ = i - 1;
  }
  // Line i given a new text, written at `at` with its line end: behind
  // the lines lying plain before it, as the lines the tag-line step adds
  // to most messages are, it lies plain too.
  void Written(size_t i, size_t at) {
    Changed(i);
    if (i == plain_ + 1 && at == PlainEnd()) plain_ = i;
  }
  size_t PlainEnd() const {
    return plain_ == 0 ? 0 : pieces_[plain_].at + pieces_[plain_].size + 1;
  }
  // Room for n more bytes; the buffer's data may move.
  void Reserve(size_t n) {
    if (used_ + n > buffer_.size()) GrowBuffer(n);
  }
  void GrowBuffer(size_t n);
  char* StartFromCopy(std::string_view text);

  // The buffer is as long as its room, so that bytes are written into it
  // without filling it first; used_ of them hold lines.
  std::string buffer_;
  size_t used_ = 0;
  std::array<Piece, kMaxMessageLines + 1> pieces_{};
  size_t high_ = 0;   // no line past it holds text
  size_t plain_ = 0;  // lines 1..plain_ as MarkPlain tells
};

// One line's text, to read or to give a new one.
class LineTexts::Ref {
 public:
  Ref& operator=(std::string_view text) {
    t_.Set(i_, text);
    return *this;
  }
  Ref& operator=(const Ref& other) { return *this = std::string_view(other); }
  operator std::string_view() const { return std::as_const(t_)[i_]; }
  bool empty() const { return std::string_view(*this).empty(); }
  size_t size() const { return std::string_view(*this).size(); }
  void clear() { t_.Empty(i_); }
  friend bool operator==(const Ref& a, std::string_view b) {
    return std::string_view(a) == b;
  }

 private:
  friend class LineTexts;
  Ref(LineTexts& t, size_t i) : t_(t), i_(i) {}
  LineTexts& t_;
  size_t i_;
};

inline LineTexts::Ref LineTexts::operator[](size_t i) { return Ref(*this, i); }

struct MessageLines {
  LineTexts line{};
  int count = 0;  // N

  // Empties every line; count 0.
  void Clear();

  // The edits of the tag-line step; each keeps the lines past the count
  // empty. On a full table an added line is left out: Append returns 0,
  // else the new line's number.
  int Append(std::string_view text) {
    if (count >= kMaxMessageLines) return 0;
    line.Set(static_cast<size_t>(++count), text);
    return count;
  }
  void InsertAfter(int i, std::string_view text);
  void Remove(int i);
  void Cut(int n);
};

}  // namespace velt
