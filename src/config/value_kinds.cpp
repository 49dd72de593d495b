// SPDX-License-Identifier: MIT
#include "config/value_kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "config/sections.h"
#include "config/value_readers.h"
#include "text/strings.h"
#include "text/values.h"

namespace dravlo::config {
namespace {

using text::kBlank;

using writers::AddressComesBack;
using writers::AlwaysComesBack;
using writers::HexBytesComesBack;
using writers::LetterComesBack;
using writers::PutAddress;
using writers::PutFlag;
using writers::PutHex;
using writers::PutHexBytes;
using writers::PutLetter;
using writers::PutNumber;
using writers::PutText;
using writers::TextComesBack;

// A plain range test, so a character above 127 is no digit whether char is signed or not.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True for an empty word too. Callers that need at least one digit test for emptiness first, while
// ReadHexBytes relies on it to take an empty word as a run of no bytes.
bool AllOf(std::string_view s, bool (*test)(char)) {
  return std::all_of(s.begin(), s.end(), test);
}

// The sizes are compared first, so the loop can index both texts by the same `i`.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (text::UpperChar(a[i]) != text::UpperChar(b[i])) return false;
  return true;
}

// Digits without their leading zeros ("0" for zeros only).
std::string_view WithoutLeadingZeros(std::string_view digits) {
  // Needs at least one character: for an empty view `size() - 1` below would wrap and `substr`
  // would throw. "0007" gives "7" and "000" gives "0". The result is a view into the argument's
  // characters, so it must not outlive them.
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
}

// ---- Number: Byte, Word, Int16, Int32 ----

// The range a field holds.
std::int64_t Lowest(FieldKind kind) {
  return kind == FieldKind::Int16 ? -32768 : kind == FieldKind::Int32 ? -2147483648LL : 0;
}
// Int32 falls under the default, so a new number kind needs a case of its own here or it gets
// Int32's upper bound.
std::int64_t Highest(FieldKind kind) {
  switch (kind) {
    case FieldKind::Byte:
      return 255;
    case FieldKind::Word:
      return 65535;
    case FieldKind::Int16:
      return 32767;
    default:
      return 2147483647;
  }
}

// A word the export itself would write for a number in the field's range: a minus only where the
// field is signed, digits without leading zeros, at most ten of them.
bool IsCanonicalNumber(std::string_view word, const Field& field) {
  // In an unsigned field the minus stays in `digits`, where the digit test turns the word down.
  const bool negative = !word.empty() && word.front() == '-' && TraitsOf(field).isSigned;
  const std::string_view digits = negative ? word.substr(1) : word;
  // The limit of ten digits also protects the loop below: 9999999999 fits easily in 64 bits, so
  // `value` cannot overflow before the range test.
  if (digits.empty() || digits.size() > 10 || !AllOf(digits, IsDigit)) return false;
  // "007" is turned down although it means 7, because the export would write "7". The reader then
  // returns false and SameNumber settles that the value is the same.
  if (digits.size() > 1 && digits.front() == '0') return false;
  if (negative && digits == "0") return false;
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  if (negative) value = -value;
  // The sign is applied before this test, so an Int16 takes "-32768" but not "32768".
  return value >= Lowest(field.kind) && value <= Highest(field.kind);
}

// The same number: digits only (and one leading minus in a signed field), leading zeros free.
bool SameNumber(std::string_view given, std::string_view written, const Field& field, Place) {
  // The comparison works on characters, not on numbers, so a word of any length is compared
  // without overflow. "300" read into a Byte stores its low byte, 44, and "300" against "44" shows
  // the loss.
  const bool negative = !given.empty() && given.front() == '-' && TraitsOf(field).isSigned;
  std::string_view digits = negative ? given.substr(1) : given;
  if (digits.empty() || !AllOf(digits, IsDigit)) return false;
  digits = WithoutLeadingZeros(digits);
  // Zero is settled before the sign matters: "-0" and "000" both match a stored "0". The branch
  // below would look for a written "-0", which a stored zero never gives.
  if (digits == "0") return written == "0";
  // `digits` holds at least one character, so the size test first makes sure that `written` is not
  // empty before its front is read.
  if (negative)
    return written.size() == digits.size() + 1 && written.front() == '-' &&
           written.substr(1) == digits;
  return written == digits;
}

std::string NumberForm(const Field& field, Place) {
  return TraitsOf(field).isSigned ? "Number, signed" : "Number";
}

std::string NumberRange(const Field& field) {
  return std::to_string(Lowest(field.kind)) + " to " + std::to_string(Highest(field.kind));
}

// ---- Flag: Bool ----

bool SameFlag(std::string_view given, std::string_view written, const Field&, Place) {
  // ReadFlag already takes TRUE and FALSE in any case as clean. A word such as "yes" stores 0 and
  // matches neither flag word here, so it counts as a changed value.
  return EqualIgnoringCase(given, written);
}

std::string FlagForm(const Field&, Place) {
  return "Flag";
}

std::string FlagRange(const Field&) {
  return "`True`, `False`";
}

// ---- Letter: Char ----

// No word at all stores a blank, which is written as a blank (or `_` inside a record).
bool SameLetter(std::string_view given, std::string_view written, const Field&, Place) {
  // Only the first character of a word is stored, so "AB" comes back as "A" and is not the same.
  return given == written || (given.empty() && (written == " " || written == "_"));
}

std::string LetterForm(const Field&, Place place) {
  return place == Place::InRecord ? "Letter, blank as `_`" : "Letter";
}

std::string LetterRange(const Field&) {
  return "one character";
}

// ---- Texts ----

bool IsNeverEmpty(TextForm form) {
  // The forms whose empty text is written as `_`; SameText uses this to match a missing word with
  // that `_`. A new never-empty form must be added here too.
  return form == TextForm::NeverEmpty || form == TextForm::NeverEmptyBlankReadsEmpty ||
         form == TextForm::NeverEmptyReadPlain;
}

// The same characters. Blanks cut off the end of a text are no loss worth a word, a missing
// word of a never-empty text is its empty text, and no word for a separator stores its blank.
bool SameText(std::string_view given, std::string_view written, const Field& field, Place) {
  // Equality is tested first, so the cases below only have to explain differences that do no harm.
  if (given == written) return true;
  if (given.empty())
    return (IsNeverEmpty(field.form) && written == "_") ||
           (field.form == TextForm::Separator && written == " ");
  // The search for a character other than a blank starts where `written` ends: "abc  " against
  // "abc" is the same, while "abcd" against "abc" is not, which is how a text cut at its capacity
  // is noticed.
  return given.size() > written.size() && given.starts_with(written) &&
         given.find_first_not_of(kBlank, written.size()) == std::string_view::npos;
}

std::string TextFormName(const Field& field, Place) {
  switch (field.form) {
    case TextForm::None:
    case TextForm::Plain:
      return "PlainText";
    case TextForm::Underscore:
      return "UnderscoreText";
    case TextForm::NeverEmpty:
      return "UnderscoreText, never empty";
    case TextForm::NeverEmptyBlankReadsEmpty:
      return "UnderscoreText, never empty, one blank reads as empty";
    case TextForm::NeverEmptyReadPlain:
      return "PlainText, `_` when empty";
    case TextForm::Separator:
      return "PlainText, one character";
  }
  // Reached only by a form that has no case above; the reference would then show an empty name.
  return {};
}

std::string TextRange(const Field& field) {
  // A separator keeps one character whatever its capacity says, as ReadText cuts the word to its
  // first.
  if (field.form == TextForm::Separator) return "one character";
  return "up to " + std::to_string(field.capacity) + " characters";
}

// ---- Hex2, Hex4, Hex8 ----

bool ReadHex(ConfigRecord& record, std::size_t at, const Field& field, Place,
             std::string_view word) {
  // One leading `$` is optional, so "$1F" and "1F" are both clean for a Hex2.
  const std::string_view digits = !word.empty() && word.front() == '$' ? word.substr(1) : word;
  // Small letters and missing leading zeros are clean although the export writes neither, because
  // they cannot change the value. The digit limit keeps a clean value within the field's width.
  const bool clean = !digits.empty() &&
                     digits.size() <= static_cast<std::size_t>(TraitsOf(field).hexDigits) &&
                     AllOf(digits, IsHexDigit);
  // An unclean word is still read, with every `$` dropped: "1$F" is read as "1F". The text made by
  // DropChars is a temporary that lives until the end of this statement, so the view of it must
  // not be kept.
  const std::uint32_t value =
      text::HexValue(clean ? digits : std::string_view(text::DropChars(word, text::CharSet("$"))));
  // The casts keep the low byte or the low word, so an unclean word with too many digits may lose
  // its upper ones; SameHex then finds the difference.
  if (field.kind == FieldKind::Hex2) {
    record.SetByte(at, static_cast<std::uint8_t>(value));
  } else if (field.kind == FieldKind::Hex4) {
    record.SetWord(at, static_cast<std::uint16_t>(value));
  } else {
    record.SetDword(at, value);
  }
  return clean;
}

// The same value once every `$` is deleted: digits in any case, leading zeros free.
bool SameHex(std::string_view given, std::string_view written, const Field&, Place) {
  const std::string digits = text::DropChars(given, text::CharSet("$"));
  // The test for emptiness must come before WithoutLeadingZeros, which needs a digit. A word of
  // nothing but `$` ends here.
  if (digits.empty() || !AllOf(digits, IsHexDigit)) return false;
  const std::string_view stored = written.substr(written.starts_with('$') ? 1 : 0);
  // For a Hex2, "$0ab" has a digit too many to be clean, yet "ab" against the "AB" of "$AB" is the
  // same value.
  return EqualIgnoringCase(WithoutLeadingZeros(digits), WithoutLeadingZeros(stored));
}

std::string HexForm(const Field& field, Place) {
  const std::string digits = std::to_string(TraitsOf(field).hexDigits);
  return "Hex" + digits + " (`$` and " + digits + " digits)";
}

std::string HexRange(const Field& field) {
  const auto digits = static_cast<std::size_t>(TraitsOf(field).hexDigits);
  // For two digits this gives `$00` to `$FF`.
  return "`$" + std::string(digits, '0') + "` to `$" + std::string(digits, 'F') + "`";
}

// ---- HexBytes ----

bool ReadHexBytes(ConfigRecord& record, std::size_t at, const Field& field, Place,
                  std::string_view word) {
  // The division drops an odd last digit: "1F2" stores the one byte 1F. The cut to `capacity`
  // keeps the run inside its field: Z_Signature has its count at 4859 and ten data bytes up to
  // 4869, and the next setting starts at 4870.
  const std::size_t count = std::min<std::size_t>(word.size() / 2, field.capacity);
  for (std::size_t i = 0; i < count; ++i)
    record.SetByte(at + 1 + i, static_cast<std::uint8_t>(text::HexValue(word.substr(2 * i, 2))));
  // The count byte stands before the data and holds the bytes really stored, not those asked for.
  // Data bytes beyond the count keep their old content.
  record.SetByte(at, static_cast<std::uint8_t>(count));
  // An empty word passes all three tests: it is a clean run of no bytes.
  return word.size() % 2 == 0 && word.size() / 2 <= field.capacity && AllOf(word, IsHexDigit);
}

bool SameHexBytes(std::string_view given, std::string_view written, const Field&, Place) {
  // No leading zeros are forgiven here, unlike in SameHex, since each pair of digits is a byte of
  // its own.
  return EqualIgnoringCase(given, written);
}

std::string HexBytesForm(const Field&, Place) {
  return "HexBytes";
}

std::string HexBytesRange(const Field& field) {
  return "up to " + std::to_string(field.capacity) + " bytes, two digits each";
}

// ---- NodeAddress ----

bool ReadAddress(ConfigRecord& record, std::size_t at, const Field&, Place, std::string_view word) {
  // The defaults below are whatever the record holds at the time of this call, so an address that
  // leaves out its zone or net depends on the first user's address having been stored before it.
  for (std::size_t i = 0; i < 8; ++i) record.SetByte(at + i, 0);
  // Read after the clearing, so that the first user's own address defaults to zone and net 0.
  const text::NodeAddress address = text::NodeAddressValue(
      word, record.Word(kFirstUserAddressOffset), record.Word(kFirstUserAddressOffset + 2));
  record.SetWord(at, address.zone);
  record.SetWord(at + 2, address.net);
  record.SetWord(at + 4, address.node);
  record.SetWord(at + 6, address.point);
  // Clean only when the word is exactly the text written for the address. Shorthands such as a
  // missing zone return false and are left to SameAddress.
  return word == text::NodeAddressText(address);
}

// The parts of an address as written: each present part's digits without leading zeros.
struct AddressParts {
  // An empty optional means that the part was not written, which SameAddress treats differently
  // from a written 0. The views point into the parsed text.
  std::optional<std::string_view> zone, net, point;
  std::string_view node;
};

// Takes the parts off one after another, zone and net from the front and the point from the back,
// so that the node is what remains: "3:40/5.1" gives 3, 40, 1 and then 5. A part whose separator
// is present but whose digits are missing or mixed with other characters fails the whole address.
std::optional<AddressParts> PartsOf(std::string_view text) {
  AddressParts parts;
  auto number = [](std::string_view digits) -> std::optional<std::string_view> {
    // Also keeps an empty part, as in "3:/5", away from WithoutLeadingZeros.
    if (digits.empty() || !AllOf(digits, IsDigit)) return std::nullopt;
    return WithoutLeadingZeros(digits);
  };
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    if (!(parts.zone = number(text.substr(0, colon)))) return std::nullopt;
    text.remove_prefix(colon + 1);
  }
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    if (!(parts.net = number(text.substr(0, slash)))) return std::nullopt;
    text.remove_prefix(slash + 1);
  }
  if (const std::size_t point = text.find('.'); point != std::string_view::npos) {
    if (!(parts.point = number(text.substr(point + 1)))) return std::nullopt;
    // Cut only after the point has been read, since the cut drops it.
    text = text.substr(0, point);
  }
  // The node has no default: "3:40/" ends here with nothing left and fails. A second colon or
  // slash also ends up in some part and fails its digit test.
  const std::optional<std::string_view> node = number(text);
  if (!node) return std::nullopt;
  parts.node = *node;
  return parts;
}

// The same four numbers; a zone or net left out (taken from the defaults) and an `@domain` are
// the form's own shorthands.
bool SameAddress(std::string_view given, std::string_view written, const Field&, Place) {
  // Without an `@`, `find` gives npos and the whole word is kept.
  given = given.substr(0, given.find('@'));
  const std::optional<AddressParts> said = PartsOf(given);
  const std::optional<AddressParts> stored = PartsOf(written);
  if (!said || !stored) return false;
  // A zone or net is compared only if the word gave it, so a default filled in is no difference. A
  // missing point equals 0: "3:40/5" and "3:40/5.0" are the same. The parts are compared as
  // digits, so a node of 70000 cannot match what 16 bits hold.
  return (!said->zone || said->zone == stored->zone) && (!said->net || said->net == stored->net) &&
         said->node == stored->node && said->point.value_or("0") == stored->point.value_or("0");
}

std::string AddressForm(const Field&, Place) {
  return "NodeAddress";
}

std::string AddressRange(const Field&) {
  return "zone 0 to 4096; net, node and point 0 to 65535";
}

// The most characters any kind's `put` writes (a byte run of 255 bytes); `Appended` has that room.
constexpr std::size_t kLongestValueText = 2 * 255;

// A kind's `write`: its `put` into room on the stack, appended.
template <char* (*kPut)(const ConfigRecord&, std::size_t, const Field&, Place, char*)>
void Appended(const ConfigRecord& record, std::size_t at, const Field& field, Place place,
              std::string& out) {
  // Left uninitialised and without a closing zero: the end that `kPut` returns is the only mark of
  // how much was written. `kPut` is not told the size, so the room rests on the AppendedHasRoom
  // check below.
  char text[kLongestValueText];
  const char* const end = kPut(record, at, field, place, text);
  out.append(text, static_cast<std::size_t>(end - text));
}

}  // namespace

namespace readers {

// Receives what ReadNumber's short path leaves: empty words, leading zeros, "-0", ten digits or
// more, and words with other characters. The value is stored in every case; the result only tells
// whether the word was canonical.
bool ReadOtherNumber(ConfigRecord& record, std::size_t at, const Field& field,
                     std::string_view word) {
  const bool isSigned = TraitsOf(field).isSigned;
  // 64 bits hold both the signed and the unsigned result, so one variable serves all four kinds.
  const std::int64_t value =
      isSigned ? text::SignedNumberValue(word) : std::int64_t{text::NumberValue(word)};
  switch (field.kind) {
    case FieldKind::Byte:
      StoreNumber<FieldKind::Byte>(record, at, value);
      break;
    case FieldKind::Word:
    // Both kinds store the same low two bytes; only the writing and the range differ. -5 is stored
    // as 65531 under either.
    case FieldKind::Int16:
      StoreNumber<FieldKind::Word>(record, at, value);
      break;
    default:
      StoreNumber<FieldKind::Int32>(record, at, value);
      break;
  }
  return IsCanonicalNumber(word, field);
}

}  // namespace readers

namespace detail {
// One row per field kind, in the order of FieldKind. The longest texts: 255, -32768,
// -2147483648, False, a text's 255 characters, $ and the digits, two digits per byte of a run,
// 65535:65535/65535.65535.
constexpr KindTraits kKindTraits[kFieldKindCount] = {
    {FieldKind::Byte, ValueClass::Number, "Byte", 1, false, 0, 3, PutNumber<FieldKind::Byte>,
     Appended<PutNumber<FieldKind::Byte>>, readers::ReadNumber<FieldKind::Byte>, SameNumber,
     AlwaysComesBack, true, NumberForm, NumberRange},
    {FieldKind::Word, ValueClass::Number, "Word", 2, false, 0, 5, PutNumber<FieldKind::Word>,
     Appended<PutNumber<FieldKind::Word>>, readers::ReadNumber<FieldKind::Word>, SameNumber,
     AlwaysComesBack, true, NumberForm, NumberRange},
    {FieldKind::Int16, ValueClass::Number, "Int16", 2, true, 0, 6, PutNumber<FieldKind::Int16>,
     Appended<PutNumber<FieldKind::Int16>>, readers::ReadNumber<FieldKind::Int16>, SameNumber,
     AlwaysComesBack, true, NumberForm, NumberRange},
    {FieldKind::Int32, ValueClass::Number, "Int32", 4, true, 0, 11, PutNumber<FieldKind::Int32>,
     Appended<PutNumber<FieldKind::Int32>>, readers::ReadNumber<FieldKind::Int32>, SameNumber,
     AlwaysComesBack, true, NumberForm, NumberRange},
    {FieldKind::Bool, ValueClass::Flag, "Bool", 1, false, 0, sizeof writers::kFlagWords[0], PutFlag,
     Appended<PutFlag>, readers::ReadFlag, SameFlag, AlwaysComesBack, true, FlagForm, FlagRange},
    {FieldKind::Char, ValueClass::Letter, "Char", 1, false, 0, 1, PutLetter, Appended<PutLetter>,
     readers::ReadLetter, SameLetter, LetterComesBack, false, LetterForm, LetterRange},
    {FieldKind::Text, ValueClass::Text, "Text", 0, false, 0, 255, PutText, Appended<PutText>,
     readers::ReadText, SameText, TextComesBack, false, TextFormName, TextRange},
    {FieldKind::Hex2, ValueClass::Number, "Byte", 1, false, 2, 3, PutHex<FieldKind::Hex2, 2>,
     Appended<PutHex<FieldKind::Hex2, 2>>, ReadHex, SameHex, AlwaysComesBack, true, HexForm,
     HexRange},
    {FieldKind::Hex4, ValueClass::Number, "Word", 2, false, 4, 5, PutHex<FieldKind::Hex4, 4>,
     Appended<PutHex<FieldKind::Hex4, 4>>, ReadHex, SameHex, AlwaysComesBack, true, HexForm,
     HexRange},
    {FieldKind::Hex8, ValueClass::Number, "Int32", 4, false, 8, 9, PutHex<FieldKind::Hex8, 8>,
     Appended<PutHex<FieldKind::Hex8, 8>>, ReadHex, SameHex, AlwaysComesBack, true, HexForm,
     HexRange},
    {FieldKind::HexBytes, ValueClass::ByteRun, "HexBytes", 0, false, 0, kLongestValueText,
     PutHexBytes, Appended<PutHexBytes>, ReadHexBytes, SameHexBytes, HexBytesComesBack, false,
     HexBytesForm, HexBytesRange},
    {FieldKind::NodeAddress, ValueClass::Address, "NodeAddress", 8, false, 0,
     text::kLongestNodeAddressText, PutAddress, Appended<PutAddress>, ReadAddress, SameAddress,
     AddressComesBack, false, AddressForm, AddressRange},
};

}  // namespace detail

namespace {
// A row left out would read as a zeroed Byte row; every row must stand at its kind's index.
constexpr bool RowsInKindOrder() {
  // An omitted row has a zeroed `kind`, which matches index 0 only, so a gap anywhere after the
  // first row is caught as well as two rows swapped.
  for (std::size_t i = 0; i < kFieldKindCount; ++i)
    if (static_cast<std::size_t>(detail::kKindTraits[i].kind) != i) return false;
  return true;
}
// TraitsOf indexes the table by kind without a check when running, so a row out of place would
// give a field the size and functions of another kind.
static_assert(RowsInKindOrder(), "one row per field kind, in the order of FieldKind");

// Gathers the rows' flags into one bit per kind. The shift needs every kind's number to be below
// 32.
constexpr std::uint32_t KindsAlwaysComingBackAsWord() {
  std::uint32_t kinds = 0;
  for (const KindTraits& traits : detail::kKindTraits)
    if (traits.alwaysComesBackAsWord) kinds |= 1u << static_cast<unsigned>(traits.kind);
  return kinds;
}
// The header's constant is written by hand, so a change to a row's flag or a new kind with it set
// must be made in both places.
static_assert(KindsAlwaysComingBackAsWord() == kKindsAlwaysComingBackAsWord,
              "kKindsAlwaysComingBackAsWord names the kinds whose rows say so");

// Compares the lengths the rows declare, not what their `put` functions do: a `put` that writes
// more than its row's `longestText` would pass here and still overrun the room in Appended.
constexpr bool AppendedHasRoom() {
  for (const KindTraits& traits : detail::kKindTraits)
    if (traits.longestText > kLongestValueText) return false;
  return true;
}
static_assert(AppendedHasRoom(), "a kind's longest text is longer than Appended's room");
}  // namespace

// Must agree with ReadLetter and with ReadText's Separator case, which drop all but the first
// character and store a blank for an empty word.
bool TakesFirstCharacter(const Field& field) {
  return field.kind == FieldKind::Char ||
         (field.kind == FieldKind::Text && field.form == TextForm::Separator);
}

}  // namespace dravlo::config
