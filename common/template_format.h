// The output-template formatter behind every fixed-layout screen and log
// line.
//
//   ####     number field as wide as the run; "," inside the run takes one
//            column and groups thousands; ".##" gives that many decimals
//   \   \    text field of the blanks plus 2 columns, cut or padded
//   !        first character of the text
//   &        the whole text
//   other    printed unchanged
//
// Numbers are rounded to the field's precision and right-aligned with the
// "-" inside the field. A number too wide for its field is printed in full
// after a "%" and pushes the rest of the line right. Values are taken in
// order; after the last value the template is printed up to its next field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

using TemplateValue = std::variant<double, std::string>;
// A value given in place, {number, text, ...}: the texts are only looked
// at, so nothing is copied (they must outlive the call, as temporaries of
// the calling expression do).
using TemplateArg = std::variant<double, std::string_view>;

std::string FormatTemplate(std::string_view tmpl,
                           std::initializer_list<TemplateArg> values);
// The same, appended to `out` (a line built in pieces, a kept buffer).
void AppendTemplate(std::string& out, std::string_view tmpl,
                    std::initializer_list<TemplateArg> values);
std::string FormatTemplate(std::string_view tmpl,
                           const std::vector<TemplateValue>& values);

// A template read once, for a line that is formatted again and again (the
// status panel, the message lines): formats exactly as FormatTemplate
// does, without reading the template each time.
class CompiledTemplate {
 public:
  explicit CompiledTemplate(std::string_view tmpl);

  void AppendTo(std::string& out,
                std::initializer_list<TemplateArg> values) const {
    AppendTo(out, std::span<const TemplateArg>(values.begin(), values.size()));
  }
  void AppendTo(std::string& out, std::span<const TemplateArg> values) const {
    if (!fixed_ || !PutInPlace(out, values)) AppendPieces(out, values);
  }
  std::string Format(std::initializer_list<TemplateArg> values) const;

  // One piece of the template: literal text or a field.
  struct Piece {
    enum class Kind { kLiteral, kNumber, kText };
    Kind kind = Kind::kLiteral;
    std::string literal;
    int width = 0;  // a number field: columns, decimals, grouping
    int decimals = 0;
    bool comma = false;
    size_t textWidth = 0;  // a text field; npos: the whole text
  };

 private:
  // A field of a template whose every field takes a fixed room: where it
  // stands in the blank line.
  struct Slot {
    uint32_t offset = 0;
    uint32_t width = 0;
    bool number = false;
    bool comma = false;
  };

  // Copies the blank line and writes the values into their slots; false
  // (and `out` as it was) when a value does not fit its slot as it stands
  // (a number too wide or not whole, a number for a text field).
  bool PutInPlace(std::string& out, std::span<const TemplateArg> values) const;
  // Formats the line piece by piece, as FormatTemplate does.
  void AppendPieces(std::string& out,
                    std::span<const TemplateArg> values) const;

  std::vector<Piece> pieces_;
  size_t length_ = 0;
  // Every line of a template without "&" and decimals has its fields in
  // the same columns, as long as its numbers fit: such a line is the blank
  // line (its literal text in place, its fields blank) with the values
  // written over their slots. `fixed_` is false for any other template,
  // which is always formatted piece by piece.
  bool fixed_ = false;
  std::string blankLine_;
  std::vector<Slot> slots_;
};

}  // namespace common
