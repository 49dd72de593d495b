// SPDX-License-Identifier: MIT
// What a value kind is: the one place that says how the fields of a kind lie in the block, how
// their values are written into a line and read back from a word, and what the keyword reference
// says of them. Each kind is a specialization `Kind<FieldKind::...>` (config/kinds/), holding its
// constants and its functions with the signatures below (two that several kinds share are at the
// end: NoReadInPlace, AlwaysComesBack); CompleteKind states them, and config/kinds.h refuses to
// compile while a kind lacks one.
//
// A reader returns whether it took its word cleanly: true only when the word written back from
// what it stored is certainly the same value (digits only and in range, a known flag word, a text
// within its capacity...). A reader that returns false has not refused anything (it stored its
// fallback as always); it asks for the written-back comparison, which decides.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/layout.h"
#include "config/record.h"

namespace dravlo::config {

// The kinds are numbered from 0; NodeAddress stays the last of them.
inline constexpr std::size_t kFieldKindCount = static_cast<std::size_t>(FieldKind::NodeAddress) + 1;

// Where a token stands: alone on its line, or one of several, where a blank letter must stay
// visible as `_`.
enum class Place : std::uint8_t { Alone, InRecord };

// The broad shape of a kind's values, for those that make values rather than read them (the
// generators of test configurations) and for the reference.
enum class ValueClass : std::uint8_t { Number, Flag, Letter, Text, ByteRun, Address };

// A word read where it stands: `stop` is the character after it, or null when the word was not
// one of the usual shapes of its kind and nothing was stored.
struct InPlace {
  const char* stop = nullptr;
  bool clean = false;
};

// Whether a word that reaches `at` ends there: only a blank or the end of the text ends a word
// (a tab inside a word belongs to it).
inline bool EndsWord(const char* at, const char* end) {
  return at == end || *at == ' ';
}

// The functions every kind has, each for the field `field` whose value lies at `at`.
//
// put: writes the value as a line shows it at `to`, which has room for the kind's `kLongestText`
// characters, and returns its end. The export writes its text so, straight into its lines.
using PutFunction = char* (*)(const ConfigRecord& record, std::size_t at, const Field& field,
                              Place place, char* to);
// read: stores `word`; returns whether it was taken cleanly (see above).
using ReadFunction = bool (*)(ConfigRecord& record, std::size_t at, const Field& field, Place place,
                              std::string_view word);
// readInPlace: the word that starts at `from` (the end of the text, `end`, or a character that is
// neither blank nor tab) read where it stands when it has one of the usual shapes of the kind:
// the same bytes stored and the same clean flag as `read` of the whole word, which a word of such
// a shape always is (it is shorter than a word's 80 characters and not empty). Saves finding the
// word's end apart from reading it. `{}` for any other word, and always for a kind seldom in a
// text.
using ReadInPlaceFunction = InPlace (*)(ConfigRecord& record, std::size_t at, const Field& field,
                                        Place place, const char* from, const char* end);
// same: whether `given` (what the line said) and `written` (the stored value written back)
// denote the same value of the field.
using SameFunction = bool (*)(std::string_view given, std::string_view written, const Field& field,
                              Place place);
// comesBack: whether `written`, the value as `put` wrote it, read back by `read` from exactly that
// word certainly stores a value that `put` writes as `written` again. False only asks for the read
// and the write to be tried (the export's check does so); the codec has made sure the import hands
// over exactly `written`, which is empty only on a line of its own.
using ComesBackFunction = bool (*)(const ConfigRecord& record, std::size_t at, const Field& field,
                                   std::string_view written);
// formName, accepted: the text form's name and the accepted values or range in the reference.
using FormNameFunction = std::string (*)(const Field& field, Place place);
using AcceptedFunction = std::string (*)(const Field& field);
// takesFirstCharacter: whether the field reads only the first character of its word.
using TakesFirstCharacterFunction = bool (*)(const Field& field);

// One specialization per kind, in config/kinds/.
template <FieldKind K>
struct Kind;

namespace detail {
template <typename Member, typename Type>
concept ConstantOf = std::same_as<std::remove_cv_t<Member>, Type>;
}  // namespace detail

// Everything a kind must say. The constants:
//   kKind                   the kind itself
//   kValueClass, kTypeName  its shape, and its field type in the reference (Byte, Word, Text...)
//   kFixedSize              bytes in the block; 0: a count byte and the field's capacity more
//   kSigned                 written and read with a sign
//   kHexDigits              the hexadecimal digits written after `$`, else 0
//   kLongestText            the most characters `put` writes for any field of the kind (a text
//                           by its length byte, which may say more than its capacity)
//   kAlwaysComesBackAsWord  every value `put` writes is one word that the import hands over
//                           exactly and `comesBack` accepts: a few characters above the blank,
//                           never empty, none a `$` but a hex kind's own. The export's check then
//                           looks at none of its characters.
template <typename T>
concept CompleteKind = requires {
  requires detail::ConstantOf<decltype(T::kKind), FieldKind>;
  requires detail::ConstantOf<decltype(T::kValueClass), ValueClass>;
  requires detail::ConstantOf<decltype(T::kTypeName), std::string_view>;
  requires detail::ConstantOf<decltype(T::kFixedSize), std::size_t>;
  requires detail::ConstantOf<decltype(T::kSigned), bool>;
  requires detail::ConstantOf<decltype(T::kHexDigits), int>;
  requires detail::ConstantOf<decltype(T::kLongestText), std::size_t>;
  requires detail::ConstantOf<decltype(T::kAlwaysComesBackAsWord), bool>;
  requires std::same_as<decltype(&T::put), PutFunction>;
  requires std::same_as<decltype(&T::read), ReadFunction>;
  requires std::same_as<decltype(&T::readInPlace), ReadInPlaceFunction>;
  requires std::same_as<decltype(&T::same), SameFunction>;
  requires std::same_as<decltype(&T::comesBack), ComesBackFunction>;
  requires std::same_as<decltype(&T::formName), FormNameFunction>;
  requires std::same_as<decltype(&T::accepted), AcceptedFunction>;
  requires std::same_as<decltype(&T::takesFirstCharacter), TakesFirstCharacterFunction>;
};

namespace kinds {

// The `readInPlace` of a kind seldom in a text: every word is read whole.
struct NoReadInPlace {
  static InPlace readInPlace(ConfigRecord&, std::size_t, const Field&, Place, const char*,
                             const char*) {
    return {};
  }
};

// The `comesBack` of a kind whose every value is written as the one word its reader takes back
// (a test holds each such kind to this, value by value).
struct AlwaysComesBack {
  static bool comesBack(const ConfigRecord&, std::size_t, const Field&, std::string_view) {
    return true;
  }
};

}  // namespace kinds

}  // namespace dravlo::config
