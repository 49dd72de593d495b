// SPDX-License-Identifier: MIT
#include "config/codec.h"

#include <algorithm>
#include <cstdint>

#include "config/sections.h"
#include "text/strings.h"
#include "text/values.h"

namespace dravlo::config {
namespace {

using text::kBlank;

constexpr char kUnderscore = '_';

void AppendText(std::string_view stored, TextForm form, std::string& out) {
  switch (form) {
    case TextForm::None:
    case TextForm::Plain:
    case TextForm::Separator:
      out.append(stored);
      return;
    case TextForm::Underscore:
      text::AppendUnderscoreText(stored, out);
      return;
    case TextForm::NeverEmpty:
    case TextForm::NeverEmptyBlankReadsEmpty:
    case TextForm::NeverEmptyReadPlain:
      if (stored.empty()) {
        out.push_back(kUnderscore);
      } else {
        text::AppendUnderscoreText(stored, out);
      }
      return;
  }
}

void AppendHexBytes(const ConfigRecord& record, std::size_t offset, std::size_t capacity,
                    std::string& out) {
  std::size_t count = std::min<std::size_t>(record.Byte(offset), capacity);
  for (std::size_t i = 1; i <= count; ++i) out += text::HexText(record.Byte(offset + i), 2);
}

// `inRecord`: the token is one of several on its line, where a blank letter must stay visible.
void AppendToken(const ConfigRecord& record, std::size_t at, const Field& field, bool inRecord,
                 std::string& out) {
  switch (field.kind) {
    case FieldKind::Byte:
      out += text::NumberText(record.Byte(at));
      return;
    case FieldKind::Word:
      out += text::NumberText(record.Word(at));
      return;
    case FieldKind::Int16:
      out += text::NumberText(static_cast<std::int16_t>(record.Word(at)));
      return;
    case FieldKind::Int32:
      out += text::NumberText(static_cast<std::int32_t>(record.Dword(at)));
      return;
    case FieldKind::Bool:
      out += text::FlagText(record.Byte(at));
      return;
    case FieldKind::Char: {
      char letter = static_cast<char>(record.Byte(at));
      out.push_back(inRecord && letter == kBlank ? kUnderscore : letter);
      return;
    }
    case FieldKind::Text:
      AppendText(record.Text(at), field.form, out);
      return;
    case FieldKind::Hex2:
      out.push_back('$');
      out += text::HexText(record.Byte(at), 2);
      return;
    case FieldKind::Hex4:
      out.push_back('$');
      out += text::HexText(record.Word(at), 4);
      return;
    case FieldKind::Hex8:
      out.push_back('$');
      out += text::HexText(record.Dword(at), 8);
      return;
    case FieldKind::HexBytes:
      AppendHexBytes(record, at, field.capacity, out);
      return;
    case FieldKind::NodeAddress:
      out += text::NodeAddressText(
          {record.Word(at), record.Word(at + 2), record.Word(at + 4), record.Word(at + 6)});
      return;
  }
}

// Stores a text read from `word` by its form, cut to the field's capacity.
void StoreText(ConfigRecord& record, std::size_t at, const Field& field, std::string_view word) {
  switch (field.form) {
    case TextForm::None:
    case TextForm::Plain:
      record.SetText(at, field.capacity, word);
      return;
    case TextForm::NeverEmptyReadPlain:
      record.SetText(at, field.capacity, word == "_" ? std::string_view() : word);
      return;
    case TextForm::Separator:
      record.SetText(at, field.capacity, word.empty() ? std::string_view(" ") : word.substr(0, 1));
      return;
    case TextForm::Underscore:
    case TextForm::NeverEmpty:
    case TextForm::NeverEmptyBlankReadsEmpty:
      break;
  }
  record.SetText(at, field.capacity, word);
  text::UnderscoreValueInPlace(record.TextCharacters(at));
  // The text is stored first and then made empty: its blank stays behind the length byte.
  if (field.form == TextForm::NeverEmptyBlankReadsEmpty && record.Text(at) == " ")
    record.SetByte(at, 0);
}

void StoreHexBytes(ConfigRecord& record, std::size_t offset, std::size_t capacity,
                   std::string_view word) {
  std::size_t count = std::min(word.size() / 2, capacity);
  for (std::size_t i = 0; i < count; ++i)
    record.SetByte(offset + 1 + i,
                   static_cast<std::uint8_t>(text::HexValue(word.substr(2 * i, 2))));
  record.SetByte(offset, static_cast<std::uint8_t>(count));
}

void StoreAddress(ConfigRecord& record, std::size_t at, std::string_view word) {
  for (std::size_t i = 0; i < 8; ++i) record.SetByte(at + i, 0);
  // Read after the clearing, so that the first user's own address defaults to zone and net 0.
  text::NodeAddress address = text::NodeAddressValue(word, record.Word(kFirstUserAddressOffset),
                                                     record.Word(kFirstUserAddressOffset + 2));
  record.SetWord(at, address.zone);
  record.SetWord(at + 2, address.net);
  record.SetWord(at + 4, address.node);
  record.SetWord(at + 6, address.point);
}

std::uint32_t HexOf(std::string_view word) {
  return text::HexValue(text::DropChars(word, text::CharSet("$")));
}

void StoreToken(ConfigRecord& record, std::size_t at, const Field& field, bool inRecord,
                std::string_view word) {
  switch (field.kind) {
    case FieldKind::Byte:
      record.SetByte(at, static_cast<std::uint8_t>(text::NumberValue(word)));
      return;
    case FieldKind::Word:
      record.SetWord(at, static_cast<std::uint16_t>(text::NumberValue(word)));
      return;
    case FieldKind::Int16:
      record.SetWord(at, static_cast<std::uint16_t>(text::SignedNumberValue(word)));
      return;
    case FieldKind::Int32:
      record.SetDword(at, static_cast<std::uint32_t>(text::SignedNumberValue(word)));
      return;
    case FieldKind::Bool:
      record.SetByte(at, text::FlagValue(word));
      return;
    case FieldKind::Char: {
      char letter = word.empty() ? kBlank : word.front();
      if (inRecord && letter == kUnderscore) letter = kBlank;
      record.SetByte(at, static_cast<std::uint8_t>(letter));
      return;
    }
    case FieldKind::Text:
      StoreText(record, at, field, word);
      return;
    case FieldKind::Hex2:
      record.SetByte(at, static_cast<std::uint8_t>(HexOf(word)));
      return;
    case FieldKind::Hex4:
      record.SetWord(at, static_cast<std::uint16_t>(HexOf(word)));
      return;
    case FieldKind::Hex8:
      record.SetDword(at, HexOf(word));
      return;
    case FieldKind::HexBytes:
      StoreHexBytes(record, at, field.capacity, word);
      return;
    case FieldKind::NodeAddress:
      StoreAddress(record, at, word);
      return;
  }
}

}  // namespace

void AppendValueText(const ConfigRecord& record, const Row& row, int element, std::string& out) {
  const std::size_t base = row.ElementOffset(element);
  if (!row.IsMultiToken()) {
    AppendToken(record, base + row.single.offset, row.single.field, false, out);
    return;
  }
  bool first = true;
  for (const Token& token : row.tokens) {
    if (!first) out.push_back(kBlank);
    first = false;
    AppendToken(record, base + token.offset, token.field, true, out);
  }
  if (row.trailing == Trailing::Blank) out.push_back(kBlank);
}

void StoreValue(ConfigRecord& record, const Row& row, int element, std::string_view rest) {
  const std::size_t base = row.ElementOffset(element);
  if (!row.IsMultiToken()) {
    std::string_view value =
        row.source == Source::RestOfLine ? text::TrimLeft(rest) : text::WordAt(rest, 1);
    StoreToken(record, base + row.single.offset, row.single.field, false, value);
    return;
  }
  std::string withoutDollars;
  if (row.dollarsDropped) {
    withoutDollars = text::DropChars(rest, text::CharSet("$"));
    rest = withoutDollars;
  }
  text::WordReader words(rest);
  for (const Token& token : row.tokens)
    StoreToken(record, base + token.offset, token.field, true, words.Next());
}

}  // namespace dravlo::config
