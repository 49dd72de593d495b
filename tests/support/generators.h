// SPDX-License-Identifier: MIT
// Seeded, reproducible configurations for property tests and fuzzing, and the map of the bytes
// that the settings name.
//
// "Clean" configurations hold in every setting a value that its text form carries back
// unchanged; every other byte (gaps, the unused tail of a text or byte run) is random. "Wild"
// configurations have a valid header (fingerprint "KRW", plain, correct check value) and every
// other byte random: length bytes over capacity, flags of any value, any characters.
//
// Header-only, so that the fuzz targets can use it without the test support library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/catalog.h"
#include "config/container.h"
#include "config/layout.h"
#include "config/record.h"
#include "config/value_kinds.h"
#include "text/strings.h"
#include "text/values.h"

namespace dravlo::testing {

using config::FieldSize;

// One field of the block, as a keyword's line names it.
struct NamedField {
  int keyword = 0;
  std::size_t offset = 0;
  const config::Row* line = nullptr;
  const config::Token* token = nullptr;
  bool last = true;  // the last token of its line
};

// Every field of every line element, in text-file order.
inline const std::vector<NamedField>& NamedFields() {
  static const std::vector<NamedField> fields = [] {
    std::vector<NamedField> all;
    for (const config::Section* section : config::Sections())
      for (const config::Row& line : section->rows)
        for (int element = 0; element < line.elements; ++element) {
          const auto tokens = line.Tokens();
          for (std::size_t i = 0; i < tokens.size(); ++i)
            all.push_back({line.keyword + element,
                           std::size_t{line.ElementOffset(element)} + tokens[i].offset, &line,
                           &tokens[i], i + 1 == tokens.size()});
        }
    return all;
  }();
  return fields;
}

// For every offset of the block, the keyword whose line names that byte, or 0.
using KeywordMap = std::array<std::uint16_t, config::kConfigSize>;

inline const KeywordMap& NamingKeywords() {
  static const KeywordMap map = [] {
    KeywordMap owners{};
    for (const NamedField& field : NamedFields()) {
      const std::size_t end =
          std::min(field.offset + FieldSize(field.token->field), config::kConfigSize);
      for (std::size_t at = field.offset; at < end; ++at)
        owners[at] = static_cast<std::uint16_t>(field.keyword);
    }
    return owners;
  }();
  return map;
}

inline bool IsNamed(std::size_t offset) {
  return NamingKeywords()[offset] != 0;
}

// The first offset at which the two blocks differ, or nothing.
inline std::optional<std::size_t> FirstDifference(const config::ConfigRecord& a,
                                                  const config::ConfigRecord& b) {
  const auto x = a.Bytes();
  const auto y = b.Bytes();
  auto [at, ignored] = std::mismatch(x.begin(), x.end(), y.begin());
  if (at == x.end()) return std::nullopt;
  return static_cast<std::size_t>(at - x.begin());
}

// The first offset that no keyword names and whose byte differs, or nothing.
inline std::optional<std::size_t> FirstUnnamedDifference(const config::ConfigRecord& a,
                                                         const config::ConfigRecord& b) {
  for (std::size_t at = 0; at < config::kConfigSize; ++at)
    if (!IsNamed(at) && a.Byte(at) != b.Byte(at)) return at;
  return std::nullopt;
}

// The first byte that a setting names: everything before it is the header.
inline std::size_t HeaderSize() {
  static const std::size_t size = [] {
    std::size_t first = config::kConfigSize;
    for (const NamedField& field : NamedFields()) first = std::min(first, field.offset);
    return first;
  }();
  return size;
}

// `other` with the header of `model`, so that the two export the same head and a text exported
// from one can be imported into the other: the second block of a crossed round trip.
inline config::ConfigRecord WithHeaderOf(config::ConfigRecord other,
                                         const config::ConfigRecord& model) {
  std::copy_n(model.Bytes().begin(), HeaderSize(), other.Bytes().begin());
  return other;
}

// The valid header every generated configuration carries: fingerprint "KRW", plain, and (set
// last, by the caller) the check value.
inline void SetValidHeader(config::ConfigRecord& record) {
  record.SetText(config::kFingerprintOffset, 3, "KRW");
  record.SetByte(config::kEncryptionMarkOffset, 0);
}

class ConfigGenerator {
 public:
  explicit ConfigGenerator(std::uint64_t seed) : random_(seed) {}

  config::ConfigRecord Wild() {
    config::ConfigRecord record;
    FillRandom(record);
    SetValidHeader(record);
    config::StoreCheck(record);
    return record;
  }

  config::ConfigRecord Clean() {
    config::ConfigRecord record;
    FillRandom(record);
    SetValidHeader(record);
    record.SetText(config::kVersionTextOffset, 255, "1.51");  // shown in the text file's head
    for (const NamedField& field : NamedFields()) FillField(record, field);
    config::StoreCheck(record);
    return record;
  }

 private:
  void FillRandom(config::ConfigRecord& record) {
    auto bytes = record.Bytes();
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
      std::uint64_t draw = random_();
      for (std::size_t i = at; i < std::min(at + 8, bytes.size()); ++i, draw >>= 8)
        bytes[i] = static_cast<std::uint8_t>(draw);
    }
  }

  // Below `bound`, from 32 random bits without a division (half a draw each).
  std::uint32_t Below(std::uint32_t bound) {
    if (spareBits_ == 0) {
      spare_ = random_();
      spareBits_ = 64;
    }
    const auto bits = static_cast<std::uint32_t>(spare_);
    spare_ >>= 32;
    spareBits_ -= 32;
    return static_cast<std::uint32_t>((bits * std::uint64_t{bound}) >> 32);
  }

  // A number of a random bit width 0 to `bits`, so that 0, small values and the largest of the
  // width all come up often.
  std::uint32_t Spread(int bits) {
    const int width = static_cast<int>(Below(static_cast<std::uint32_t>(bits) + 1));
    if (width == 0) return 0;
    return static_cast<std::uint32_t>(random_() & ((std::uint64_t{1} << width) - 1));
  }

  // A length from `low` to `high`, the two ends more often than the rest.
  std::size_t Length(std::size_t low, std::size_t high) {
    if (low >= high) return low;
    switch (Below(8)) {
      case 0:
        return low;
      case 1:
        return high;
      default:
        return low + Below(static_cast<std::uint32_t>(high - low + 1));
    }
  }

  // Characters 33 to 126, the blank when `blank`, without `_` or `$` when asked.
  static const std::vector<char>& Alphabet(bool blank, bool noUnderscore, bool noDollar) {
    static const std::array<std::vector<char>, 8> alphabets = [] {
      std::array<std::vector<char>, 8> all;
      for (int variant = 0; variant < 8; ++variant)
        for (int c = (variant & 1) != 0 ? 32 : 33; c <= 126; ++c)
          if (!((variant & 2) != 0 && c == '_') && !((variant & 4) != 0 && c == '$'))
            all[static_cast<std::size_t>(variant)].push_back(static_cast<char>(c));
      return all;
    }();
    return alphabets[(blank ? 1u : 0u) | (noUnderscore ? 2u : 0u) | (noDollar ? 4u : 0u)];
  }

  std::string TextOf(std::size_t length, const std::vector<char>& letters) {
    std::string text(length, ' ');
    for (char& c : text) c = letters[Below(static_cast<std::uint32_t>(letters.size()))];
    return text;
  }

  // A text its form carries back unchanged: the value kinds' word rules (only a blank ends a
  // word, `_` reads back as a blank in the underscore forms, a whole rest of line loses its
  // leading blanks) and the tokens after it, which must keep their places.
  std::string CleanText(const NamedField& field) {
    using config::TextForm;
    const config::Field& kind = field.token->field;
    const bool multi = field.line->IsMultiToken();
    const bool restOfLine = !multi && field.line->source == config::Source::RestOfLine;
    const bool noDollar = field.line->dollarsDropped;
    const std::size_t capacity = kind.capacity;
    if (!restOfLine && capacity > text::kMaxWordLength)
      throw std::logic_error("a word-read text longer than a word");

    switch (kind.form) {
      case TextForm::Separator:
        return TextOf(1, Alphabet(!multi || field.last, false, noDollar));
      case TextForm::Underscore:
      case TextForm::NeverEmpty:
      case TextForm::NeverEmptyBlankReadsEmpty: {
        const bool neverEmpty = kind.form == TextForm::NeverEmpty || (multi && !field.last);
        std::string text;
        do {
          text = TextOf(Length(neverEmpty ? 1 : 0, capacity), Alphabet(true, true, noDollar));
        } while (kind.form == TextForm::NeverEmptyBlankReadsEmpty && text == " ");
        return text;
      }
      case TextForm::NeverEmptyReadPlain: {
        std::string text;
        do {
          text = TextOf(Length(0, capacity), Alphabet(false, false, noDollar));
        } while (text == "_");
        return text;
      }
      case TextForm::Plain:
      case TextForm::None:
        if (restOfLine) {
          std::string text = TextOf(Length(0, capacity), Alphabet(true, false, noDollar));
          if (!text.empty() && text.front() == ' ') text.front() = 'X';
          return text;
        }
        return TextOf(Length(multi && !field.last ? 1 : 0, capacity),
                      Alphabet(false, false, noDollar));
    }
    return {};
  }

  void SetNumber(config::ConfigRecord& record, std::size_t at, std::size_t size,
                 std::uint32_t value) {
    for (std::size_t i = 0; i < size; ++i, value >>= 8)
      record.SetByte(at + i, static_cast<std::uint8_t>(value));
  }

  void FillField(config::ConfigRecord& record, const NamedField& field) {
    const config::Field& kind = field.token->field;
    const config::KindTraits& traits = config::TraitsOf(kind);
    const std::size_t at = field.offset;
    const bool multi = field.line->IsMultiToken();
    switch (traits.valueClass) {
      case config::ValueClass::Number:
        SetNumber(record, at, traits.fixedSize, Spread(static_cast<int>(8 * traits.fixedSize)));
        return;
      case config::ValueClass::Flag:
        record.SetByte(at, static_cast<std::uint8_t>(Below(2)));
        return;
      case config::ValueClass::Letter: {
        // On its own line a blank letter reads back from the missing word; inside a record it
        // is written as `_`, so `_` itself cannot be told from it.
        const auto& letters = Alphabet(true, multi, field.line->dollarsDropped);
        record.SetByte(at, static_cast<std::uint8_t>(
                               letters[Below(static_cast<std::uint32_t>(letters.size()))]));
        return;
      }
      case config::ValueClass::Text:
        record.SetText(at, kind.capacity, CleanText(field));
        return;
      case config::ValueClass::ByteRun:
        record.SetByte(
            at, static_cast<std::uint8_t>(Length(multi && !field.last ? 1 : 0, kind.capacity)));
        return;
      case config::ValueClass::Address: {
        // An address is read from its first 20 characters, and its zone is capped at 4096.
        text::NodeAddress address;
        do {
          do {
            address.zone = static_cast<std::uint16_t>(Spread(13));
          } while (address.zone > 4096);
          address.net = static_cast<std::uint16_t>(Spread(16));
          address.node = static_cast<std::uint16_t>(Spread(16));
          address.point = static_cast<std::uint16_t>(Spread(16));
        } while (text::NodeAddressText(address).size() > 20);
        record.SetWord(at, address.zone);
        record.SetWord(at + 2, address.net);
        record.SetWord(at + 4, address.node);
        record.SetWord(at + 6, address.point);
        return;
      }
    }
  }

  std::mt19937_64 random_;
  std::uint64_t spare_ = 0;
  int spareBits_ = 0;
};

// Makes `count` random bytes of the settings' part of `record` (past the header and the names
// the export writes first, offset 226 on) the characters the text form treats specially: a
// blank, an underscore, a dollar, a tab, 255 or 0, or any byte.
inline void SprinkleAwkwardBytes(config::ConfigRecord& record, int count, std::mt19937& random) {
  constexpr std::size_t kFirst = 226;
  for (int i = 0; i < count; ++i) {
    const auto at = kFirst + random() % (config::kConfigSize - kFirst);
    const unsigned pick = random() % 8;
    record.SetByte(at, static_cast<std::uint8_t>(pick == 0   ? ' '
                                                 : pick == 1 ? '_'
                                                 : pick == 2 ? '$'
                                                 : pick == 3 ? '\t'
                                                 : pick == 4 ? 255
                                                 : pick == 5 ? 0
                                                             : random()));
  }
}

}  // namespace dravlo::testing
