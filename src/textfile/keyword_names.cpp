// SPDX-License-Identifier: MIT
// The check that every spelling given apart in config/keywords.def is its symbol.
#include "textfile/keyword_names.h"

#include <algorithm>

namespace dravlo::textfile {
namespace {

// A symbol and the spelling it stands for, where the two differ.
struct SpelledOtherwise {
  std::string_view symbol;
  std::string_view spelling;
};

constexpr SpelledOtherwise kSpelledOtherwise[] = {
#define KEYWORD(name)
#define KEYWORD_SPELLED(name, spelling) {#name, spelling},
#define KEYWORD_ENTRY(name, text)
#include "config/keywords.def"
#undef KEYWORD
#undef KEYWORD_SPELLED
#undef KEYWORD_ENTRY
};

// The spelling with each `__` written `_` is the symbol.
constexpr bool SymbolMatchesSpelling(const SpelledOtherwise& entry) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < entry.spelling.size(); ++i) {
    if (entry.spelling[i] == '_' && i + 1 < entry.spelling.size() && entry.spelling[i + 1] == '_')
      continue;
    if (at >= entry.symbol.size() || entry.symbol[at] != entry.spelling[i]) return false;
    ++at;
  }
  return at == entry.symbol.size() && entry.spelling.find("__") != std::string_view::npos;
}

static_assert(std::all_of(std::begin(kSpelledOtherwise), std::end(kSpelledOtherwise),
                          SymbolMatchesSpelling),
              "a KEYWORD_SPELLED symbol is not its spelling with `__` as `_`");

}  // namespace

}  // namespace dravlo::textfile
