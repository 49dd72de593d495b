// SPDX-License-Identifier: MIT
// The vocabulary in which every setting of the configuration block is described, once, as data.
//
// A section table is a list of `Row`s in the order the text file shows them. The export walks
// the rows and formats each value through config/codec; the import finds the row by keyword
// index and stores through the same codec. No setting has reader or writer code of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/keyword.h"

namespace dravlo::config {

// How a field lies in the block and which value kind writes and reads it. Each kind is described
// once, by its `Kind` (size, writer, readers, comparison, reference) in config/kinds/.
enum class FieldKind : std::uint8_t {
  Byte,         // unsigned 8 bits, decimal
  Word,         // unsigned 16 bits, decimal
  Int16,        // signed 16 bits, decimal with sign
  Int32,        // signed 32 bits, decimal with sign
  Bool,         // True / False
  Char,         // one character of the code page
  Text,         // length byte + capacity characters
  Hex2,         // Byte written as $ and 2 hexadecimal digits
  Hex4,         // Word written as $ and 4 hexadecimal digits
  Hex8,         // 32 bits written as $ and 8 hexadecimal digits
  HexBytes,     // count byte + capacity data bytes, written as digit pairs
  NodeAddress,  // four Words zone, net, node, point
};

// How a Text field is written and read back.
enum class TextForm : std::uint8_t {
  None,        // not a text
  Plain,       // written as stored; the word read is stored as is
  Underscore,  // blanks written as `_`; `_` reads back as a blank
  NeverEmpty,  // as Underscore, and an empty text is written as a single `_`
  // As NeverEmpty, and a text read back as exactly one blank becomes empty.
  NeverEmptyBlankReadsEmpty,
  // Written as NeverEmpty (blanks and an empty text as `_`) but read back as Plain, except that
  // the word `_` alone reads back as an empty text.
  NeverEmptyReadPlain,
  Separator,  // a Text[1] separator: the first character of the word, always length 1;
              // no word stores a blank
};

struct Field {
  FieldKind kind;
  std::uint8_t capacity = 0;  // Text and HexBytes only
  TextForm form = TextForm::None;
};

inline constexpr Field kByte{FieldKind::Byte};
inline constexpr Field kWord{FieldKind::Word};
inline constexpr Field kInt16{FieldKind::Int16};
inline constexpr Field kInt32{FieldKind::Int32};
inline constexpr Field kBool{FieldKind::Bool};
inline constexpr Field kChar{FieldKind::Char};
inline constexpr Field kHex2{FieldKind::Hex2};
inline constexpr Field kHex4{FieldKind::Hex4};
inline constexpr Field kHex8{FieldKind::Hex8};
inline constexpr Field kNodeAddress{FieldKind::NodeAddress};
inline constexpr Field kSeparator{FieldKind::Text, 1, TextForm::Separator};

constexpr Field PlainText(std::uint8_t capacity) {
  return {FieldKind::Text, capacity, TextForm::Plain};
}
constexpr Field UnderscoreText(std::uint8_t capacity) {
  return {FieldKind::Text, capacity, TextForm::Underscore};
}
constexpr Field NeverEmptyText(std::uint8_t capacity) {
  return {FieldKind::Text, capacity, TextForm::NeverEmpty};
}
constexpr Field NeverEmptyBlankReadsEmptyText(std::uint8_t capacity) {
  return {FieldKind::Text, capacity, TextForm::NeverEmptyBlankReadsEmpty};
}
constexpr Field NeverEmptyReadPlainText(std::uint8_t capacity) {
  return {FieldKind::Text, capacity, TextForm::NeverEmptyReadPlain};
}
constexpr Field HexBytes(std::uint8_t capacity) {
  return {FieldKind::HexBytes, capacity};
}

// One value of a line: where it lies inside its element, and its field.
struct Token {
  std::uint16_t offset;
  Field field;
};

// Where the import takes a single-value line's value from.
enum class Source : std::uint8_t {
  FirstWord,   // the first word of the value
  RestOfLine,  // the rest of the line after the keyword, leading blanks removed
};

// Whether a blank follows the last token of a multi-token line.
enum class Trailing : std::uint8_t { None, Blank };

// A row of a section table: one line of the text file, or an array of lines (one per element,
// consecutive keywords).
struct Row {
  std::uint16_t keyword;            // keyword index of the first element
  std::uint16_t offset;             // offset of the first element in the block
  Token single{0, kByte};           // the field of a single-value line
  std::span<const Token> tokens{};  // the tokens of a multi-token line; empty for single
  Source source = Source::FirstWord;
  Trailing trailing = Trailing::None;
  bool dollarsDropped = false;  // every `$` is deleted from the whole value before its words
  bool wholeLine = false;       // tokens come from the whole physical line, not its first 255
  std::uint8_t elements = 1;
  std::uint16_t stride = 0;  // bytes between elements

  constexpr bool IsMultiToken() const { return !tokens.empty(); }
  constexpr std::span<const Token> Tokens() const {
    return tokens.empty() ? std::span<const Token>(&single, 1) : tokens;
  }
  constexpr std::uint16_t ElementOffset(int element) const {
    return static_cast<std::uint16_t>(offset + stride * element);
  }
};

// The number of elements of an array from its first keyword to its last. A range that runs
// backwards, or longer than 255, is no constant: the table holding it does not compile.
constexpr std::uint8_t ElementsFrom(Keyword first, Keyword last) {
  const int count = IndexOf(last) - IndexOf(first) + 1;
  return count >= 1 && count <= 255 ? static_cast<std::uint8_t>(count)
                                    : throw "the keywords of an array run from first to last";
}

// A setting on a line of its own.
constexpr Row Setting(Keyword keyword, std::uint16_t offset, Field field,
                      Source source = Source::FirstWord) {
  return Row{.keyword = static_cast<std::uint16_t>(keyword),
             .offset = offset,
             .single = {0, field},
             .source = source};
}

// Several values after one keyword: a record of tokens on one line.
constexpr Row MultiValue(Keyword keyword, std::uint16_t offset, std::span<const Token> tokens,
                         Trailing trailing = Trailing::None) {
  return Row{.keyword = static_cast<std::uint16_t>(keyword),
             .offset = offset,
             .tokens = tokens,
             .trailing = trailing};
}

// One setting of one field for each keyword from `first` to `last`, `stride` bytes apart.
constexpr Row Array(Keyword first, Keyword last, std::uint16_t offset, std::uint16_t stride,
                    Field field) {
  return Row{.keyword = static_cast<std::uint16_t>(first),
             .offset = offset,
             .single = {0, field},
             .elements = ElementsFrom(first, last),
             .stride = stride};
}

// One record of several tokens for each keyword from `first` to `last`, `stride` bytes apart.
constexpr Row MultiValueArray(Keyword first, Keyword last, std::uint16_t offset,
                              std::uint16_t stride, std::span<const Token> tokens,
                              Trailing trailing = Trailing::None) {
  return Row{.keyword = static_cast<std::uint16_t>(first),
             .offset = offset,
             .tokens = tokens,
             .trailing = trailing,
             .elements = ElementsFrom(first, last),
             .stride = stride};
}

// The value of a line with every `$` deleted before its words are taken.
constexpr Row DollarsDropped(Row row) {
  row.dollarsDropped = true;
  return row;
}

// A line whose tokens are taken from the whole physical line (records longer than 255).
constexpr Row WholeLine(Row row) {
  row.wholeLine = true;
  return row;
}

// A section of the text file: its heading and its rows in order.
struct Section {
  std::string_view heading;
  std::span<const Row> rows;
};

}  // namespace dravlo::config
