// SPDX-License-Identifier: MIT
// The value text of a line written straight into room the caller has made, and whether it is
// certain to come back as written (config/codec declares both). Inline, because the export
// writes every line of the block through it: the loop over a line's values then calls nothing
// for a number, a flag or a hexadecimal value, which are most of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/layout.h"
#include "config/record.h"
#include "config/value_kinds.h"
#include "config/value_writers.h"
#include "text/eight_bytes.h"
#include "text/strings.h"

namespace dravlo::config {

// The most characters PutValueText writes for an element of `row`: each value at its kind's
// longest, the blanks between them and a record's trailing blank.
inline std::size_t LongestValueText(const Row& row) {
  if (!row.IsMultiToken()) return TraitsOf(row.single.field).longestText;
  std::size_t longest = row.trailing == Trailing::Blank ? 1 : 0;
  for (const Token& token : row.Tokens()) longest += TraitsOf(token.field).longestText + 1;
  return longest - 1;  // no blank before the first value
}

namespace value_text {

inline Place PlaceIn(const Row& row) {
  return row.IsMultiToken() ? Place::InRecord : Place::Alone;
}

// Whether no character of `text` is below `lowest` (at most 128), eight at a time.
inline bool NoneBelow(std::string_view text, unsigned char lowest) {
  const char* at = text.data();
  const char* const end = at + text.size();
  std::uint64_t below = 0;
  for (; end - at >= 8; at += 8) below |= text::eight::BytesBelow(text::eight::Load(at), lowest);
  bool none = below == 0;
  for (; at != end; ++at) none &= static_cast<unsigned char>(*at) >= lowest;
  return none;
}

// One word as the import reads it: characters above the blank only, shorter than a word's limit.
inline bool IsWord(std::string_view text) {
  return text.size() < text::kMaxWordLength && NoneBelow(text, text::kBlank + 1);
}

// How the import hands a line's values over: each as a word (in a record, perhaps with every `$`
// deleted first), or the one value as the rest of the line.
enum class Handing : std::uint8_t { Words, WordsWithoutDollars, RestOfLine };

inline Handing HandingOf(const Row& row) {
  if (row.IsMultiToken()) return row.dollarsDropped ? Handing::WordsWithoutDollars : Handing::Words;
  return row.source == Source::FirstWord ? Handing::Words : Handing::RestOfLine;
}

// Whether the import hands the token exactly `written` as its word (or rest of line). An empty
// token of a record is handed the empty word only when no word follows it (the caller sees to
// that).
inline bool HandedAsWritten(Handing handing, const Field& field, std::string_view written) {
  switch (handing) {
    case Handing::Words:
      return IsWord(written);
    case Handing::WordsWithoutDollars:
      return IsWord(written) &&
             (TraitsOf(field).hexDigits != 0 || written.find('$') == std::string_view::npos);
    case Handing::RestOfLine:
      break;
  }
  // The rest of a line: no blank before it (the import drops those), no control character.
  return written.empty() || (written.front() != text::kBlank && NoneBelow(written, text::kBlank));
}

// The value text of the element at `to`; with kCheck, `comesBack` false unless each value is
// certain to come back (see AppendValueTextComesBack). One loop for both, so that the export's
// text is the same with and without its check. Always inline: the export's loop over the lines
// then keeps its state in registers from one line to the next.
template <bool kCheck>
[[gnu::always_inline]] inline char* PutTokens(const ConfigRecord& record, const Row& row,
                                              int element, char* to, bool& comesBack) {
  // A line of one value, which most lines are, without the bookkeeping of several: no blank
  // before or after it, no empty value before it.
  if (!row.IsMultiToken()) {
    const Field& field = row.single.field;
    const std::size_t at = std::size_t{row.ElementOffset(element)} + row.single.offset;
    char* const start = to;
    to = PutValue(record, at, field, Place::Alone, to);
    if (kCheck) {
      const std::string_view written(start, static_cast<std::size_t>(to - start));
      comesBack =
          AlwaysComesBackAsWord(field.kind) || (HandedAsWritten(HandingOf(row), field, written) &&
                                                ComesBack(record, at, field, written));
    }
    return to;
  }
  // Taken out of the row first: every character written could alias it.
  const std::size_t base = row.ElementOffset(element);
  const std::span<const Token> tokens = row.Tokens();
  const Place place = PlaceIn(row);
  const Handing handing = HandingOf(row);
  const bool trailingBlank = row.trailing == Trailing::Blank;
  bool certain = true;
  bool emptyBefore = false;  // a record's empty token, after which every token must be empty
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (i != 0) *to++ = text::kBlank;
    const std::size_t at = base + token.offset;
    char* const start = to;
    to = PutValue(record, at, token.field, place, to);
    if (!kCheck || !certain) continue;
    // Never empty, so that `emptyBefore` stays false after it.
    if (AlwaysComesBackAsWord(token.field.kind)) {
      certain = !emptyBefore;
      continue;
    }
    const std::string_view written(start, static_cast<std::size_t>(to - start));
    if (emptyBefore && !written.empty()) {
      certain = false;
      continue;
    }
    emptyBefore = written.empty();
    certain = HandedAsWritten(handing, token.field, written) &&
              ComesBack(record, at, token.field, written);
  }
  if (trailingBlank) *to++ = text::kBlank;
  comesBack = certain;
  return to;
}

}  // namespace value_text

// Writes the value text of the element, as AppendValueText appends it, at `to`, which has room
// for LongestValueText(row) characters, and returns its end. The export writes its lines so,
// straight into its block.
[[gnu::always_inline]] inline char* PutValueText(const ConfigRecord& record, const Row& row,
                                                 int element, char* to) {
  bool unused = false;
  return value_text::PutTokens<false>(record, row, element, to, unused);
}

// The same, and `comesBack` set to what AppendValueTextComesBack returns for it. Both always
// inline: the export's loop over its lines then keeps its state in registers from line to line.
[[gnu::always_inline]] inline char* PutValueTextComesBack(const ConfigRecord& record,
                                                          const Row& row, int element, char* to,
                                                          bool& comesBack) {
  return value_text::PutTokens<true>(record, row, element, to, comesBack);
}

}  // namespace dravlo::config
