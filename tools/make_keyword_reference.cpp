// SPDX-License-Identifier: MIT
// Writes docs/KEYWORDS.md: every keyword of the text file with its place in the block, its type,
// its text form and what the import reads, taken from the very setting tables that the export
// and the import walk. Run: make_keyword_reference docs/KEYWORDS.md
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "config/catalog.h"
#include "config/layout.h"
#include "config/value_kinds.h"
#include "text/strings.h"
#include "textfile/keyword_names.h"
#include "textfile/keywords.h"

namespace {

using dravlo::config::Field;
using dravlo::config::Row;
using dravlo::config::Section;
using dravlo::config::Source;
using dravlo::config::Token;
using dravlo::config::Trailing;

std::string_view NameOf(int keyword) {
  return dravlo::text::TrimRight(dravlo::textfile::KeywordText(keyword));
}

std::string Code(std::string_view text) {
  return std::string("`").append(text).append("`");
}

std::string TypeOf(const Field& field) {
  const dravlo::config::KindTraits& traits = dravlo::config::TraitsOf(field);
  std::string type(traits.typeName);
  if (traits.fixedSize == 0) type.append("[").append(std::to_string(field.capacity)).append("]");
  return type;
}

// The name of a text form as the tables below use it. `inRecord`: the field is a token of a
// multi-token line, where a blank letter is written as `_`.
std::string FormOf(const Field& field, bool inRecord) {
  return dravlo::config::TraitsOf(field).formName(
      field, inRecord ? dravlo::config::Place::InRecord : dravlo::config::Place::Alone);
}

// The values an import takes as written, without a warning.
std::string AcceptedOf(const Field& field) {
  return dravlo::config::TraitsOf(field).accepted(field);
}

using dravlo::config::TakesFirstCharacter;

std::string SingleImportOf(const Row& line) {
  if (line.source == Source::RestOfLine) return "rest of the line";
  return TakesFirstCharacter(line.single.field) ? "first character of the first word"
                                                : "first word";
}

std::string TokenImportOf(const Token& token, int number) {
  const std::string word = "word " + std::to_string(number);
  return TakesFirstCharacter(token.field) ? "first character of " + word : word;
}

std::string RecordImportOf(const Row& line) {
  std::string read = "words 1 to " + std::to_string(line.tokens.size());
  if (line.wholeLine) read += " of the whole line";
  if (line.dollarsDropped) read += ", every `$` deleted first";
  return read;
}

// "`Device__1` to `Device_10` (38 to 47)" or "`CustomRegs` (12)".
std::string KeywordsOf(const Row& line) {
  const int last = line.keyword + line.elements - 1;
  if (line.elements == 1) return Code(NameOf(line.keyword)) + " (" + std::to_string(last) + ")";
  return Code(NameOf(line.keyword)) + " to " + Code(NameOf(last)) + " (" +
         std::to_string(line.keyword) + " to " + std::to_string(last) + ")";
}

constexpr std::string_view kTableHead =
    "| Keyword | Index | Offset | Type | Text form | Accepted | Import |\n"
    "|---|---|---|---|---|---|---|\n";

void WriteRows(std::ostream& out, const Row& line) {
  for (int element = 0; element < line.elements; ++element) {
    const int keyword = line.keyword + element;
    out << "| " << Code(NameOf(keyword)) << " | " << keyword << " | " << line.ElementOffset(element)
        << " | ";
    if (line.IsMultiToken()) {
      out << "record | " << line.tokens.size() << " tokens, below | see below | "
          << RecordImportOf(line) << " |\n";
    } else {
      out << TypeOf(line.single.field) << " | " << FormOf(line.single.field, false) << " | "
          << AcceptedOf(line.single.field) << " | " << SingleImportOf(line) << " |\n";
    }
  }
}

// The tokens of a multi-token line, under its section's table. Lines that share one token list (an
// array continued under a keyword of its own) refer back to the first.
void WriteTokens(std::ostream& out, const Row& line,
                 std::map<const Token*, const Row*>& described) {
  out << "\n### " << KeywordsOf(line) << "\n\n";
  if (line.elements > 1) {
    out << "Element n (1 to " << static_cast<int>(line.elements) << ") lies at " << line.offset
        << " + " << line.stride << " × (n − 1). ";
  } else {
    out << "The record lies at " << line.offset << ". ";
  }
  out << line.tokens.size() << " tokens, one blank between two tokens, "
      << (line.trailing == Trailing::Blank ? "and a blank after the last."
                                           : "no blank after the last.");
  out << " Token k is word k of the value";
  if (line.wholeLine) {
    out << ", taken from the whole physical line (tabs expanded, not cut to its first 255 "
           "characters)";
  }
  out << ".";
  if (line.dollarsDropped) out << " Every `$` is deleted from the whole value before its words.";

  auto [first, inserted] = described.emplace(line.tokens.data(), &line);
  if (!inserted) {
    out << " The tokens are those of " << KeywordsOf(*first->second) << " above.\n";
    return;
  }
  out << "\n";
  out << "\n| Token | Offset in record | Type | Text form | Accepted | Import |\n"
         "|---|---|---|---|---|---|\n";
  int number = 0;
  for (const Token& token : line.tokens) {
    ++number;
    out << "| " << number << " | " << token.offset << " | " << TypeOf(token.field) << " | "
        << FormOf(token.field, true) << " | " << AcceptedOf(token.field) << " | "
        << TokenImportOf(token, number) << " |\n";
  }
}

void WriteSection(std::ostream& out, int number, const Section& section,
                  std::map<const Token*, const Row*>& described) {
  out << "\n## " << number << ". " << dravlo::text::TrimRight(section.heading) << "\n";
  out << "\n" << kTableHead;
  for (const Row& line : section.rows) WriteRows(out, line);
  for (const Row& line : section.rows)
    if (line.IsMultiToken()) WriteTokens(out, line, described);
}

constexpr std::string_view kIntro = R"(# Keyword reference

Every keyword of the DRAVLO text file, section by section in the order `dravlo E` writes them.
This file is generated by `make_keyword_reference` from the setting tables that the export and
the import themselves use; do not edit it by hand. After changing a table, regenerate it from the
top of the source tree with `build/default/make_keyword_reference docs/KEYWORDS.md` (the program
lies in the build directory); the test `keyword_reference_is_current` fails while it is out of
date.

A setting line is the keyword, padded with blanks to a column of 21 characters, followed by the
value from column 22. The import finds the keyword by the first word of the line in any case;
lines starting with `%` or `;` in the first column are comments. Offsets are decimal byte offsets
from the start of the 16777-byte configuration file; Words, Int16 and Int32 values are
little-endian. A Text[N] field is a length byte followed by N characters; a HexBytes[N] field is a
count byte followed by N data bytes; a NodeAddress is four Words: zone, net, node, point.

## Text forms

| Text form | Written as | Read back |
|---|---|---|
| Number | decimal digits, no leading zeros | the leading digits; none, or a value above 2147483647, gives 0; the field keeps its low 8 or 16 bits |
| Number, signed | decimal digits, `-` before a negative value | one optional `-`, then the leading digits; `+5`, `--5` and `-` alone give 0 |
| Flag | `True` for any value but 0, else `False` | `TRUE` in any mix of cases is true, anything else false |
| Letter | the character itself | the first character of the word; no word stores a blank |
| Letter, blank as `_` | the character, a blank as `_` | the first character of the word, `_` or no word storing a blank |
| PlainText | the text as stored | the word (or the rest of the line) as it stands, cut to the capacity |
| PlainText, one character | the text as stored | the first character of the word as a text of length 1; no word stores a blank |
| PlainText, `_` when empty | the text with every blank as `_`, an empty text as `_` | the word `_` alone stores an empty text, any other word is stored as it stands |
| UnderscoreText | the text with every blank as `_` | every `_` becomes a blank, cut to the capacity |
| UnderscoreText, never empty | as UnderscoreText, an empty text as a single `_` | as UnderscoreText (a lone `_` stores one blank) |
| UnderscoreText, never empty, one blank reads as empty | as UnderscoreText, never empty | as UnderscoreText, and a text of exactly one blank is stored empty |
| Hex2, Hex4, Hex8 | `$` and 2, 4 or 8 upper-case hexadecimal digits | every `$` deleted, then hexadecimal in either case; any other character gives 0 |
| HexBytes | two hexadecimal digits per byte, as many bytes as the count byte says (at most the capacity) | digit pairs; bytes beyond the capacity are dropped and the count byte is the number of bytes stored |
| NodeAddress | `zone:net/node`, and `.point` when the point is not 0 | a missing zone or net is taken from the address of `User__1` (offsets 12256 and 12258) as the block holds it at that moment, so in the `User__1` line itself they read as 0 |

## What the import reads

- **first word**: the first blank-separated word after the keyword (at most 80 characters).
- **first character of the first word**: only its first character.
- **rest of the line**: everything after the keyword with its leading blanks removed; blanks
  inside the text and at its end are kept.
- **word k** (multi-token lines): the k-th word after the keyword; a word missing at the end of
  the line reads as an empty word.

Tabs in the value count as eight blanks. A line is read up to its first 255 characters, except
where a record below says that its tokens come from the whole line.

## Accepted values

The column **Accepted** gives the values the import takes as written. Any other value is still
stored, by the reading rule of its text form, exactly as before; but the import then says so on
standard error, naming the file, the line, the keyword, what the line said and what was stored
(`dravlo: CONFIG.TXT:12: C_Menus: "300" stored as 44`), and `dravlo --strict I` refuses the
file. Leading zeros, any case of the hexadecimal digits and of `True` and `False`, a `$` before a
hexadecimal value, and an address without its zone or net or with an `@domain` are taken as
written.
)";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_keyword_reference OUTPUT.md\n");
    return 2;
  }
  namespace config = dravlo::config;

  std::ostringstream out;
  out << kIntro;

  int lines = 0;
  std::map<int, int> seen;
  for (const Section* section : config::Sections())
    for (const Row& line : section->rows)
      for (int element = 0; element < line.elements; ++element) {
        ++lines;
        if (++seen[line.keyword + element] > 1) {
          std::fprintf(stderr, "keyword %d is described twice\n", line.keyword + element);
          return 1;
        }
      }

  out << "\n## Keywords without a setting\n\n"
      << "The text file holds " << lines
      << " setting lines, one per keyword of the sections below. Of the "
      << dravlo::textfile::kKeywordCount << " entries of the keyword table these have none:\n\n";
  for (int keyword = 1; keyword <= dravlo::textfile::kKeywordCount; ++keyword) {
    if (config::TargetOf(keyword).line != nullptr) continue;
    const std::string_view name = NameOf(keyword);
    if (name.empty()) {
      out << "- " << keyword << ": empty; no word matches it and the export writes nothing.\n";
    } else {
      out << "- " << keyword << ": " << Code(name)
          << " is found, but no field belongs to it: the export writes no line, and the import "
             "answers it with `Keyword error "
          << keyword << "` and goes on.\n";
    }
  }

  std::map<const Token*, const Row*> described;
  int number = 0;
  for (const Section* section : config::Sections())
    WriteSection(out, ++number, *section, described);

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) {
    std::fprintf(stderr, "make_keyword_reference: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
