// SPDX-License-Identifier: MIT
#include "textfile/nearest_keyword.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/catalog.h"
#include "textfile/keywords.h"

namespace dravlo::textfile {
namespace {

// Three rows of the distance table, the one before the last, the last and the one being filled,
// kept from word to word.
struct Rows {
  std::vector<std::size_t> before, last, row;
};

// The distance of `a` and `b`, both upper-cased, or `bound + 1` as soon as it is certain to
// exceed `bound`. Only the cells within `bound` of the table's diagonal are filled (any path
// through another passes more than `bound` edits), and the rows stop once every cell of one is
// past it: most keywords cost a row or two.
std::size_t DistanceWithin(std::string_view a, std::string_view b, std::size_t bound, Rows& rows) {
  const std::size_t longer = std::max(a.size(), b.size());
  const std::size_t shorter = std::min(a.size(), b.size());
  if (longer - shorter > bound) return bound + 1;
  const std::size_t past = bound + 1;
  std::vector<std::size_t>& before = rows.before;
  std::vector<std::size_t>& last = rows.last;
  std::vector<std::size_t>& row = rows.row;
  for (std::vector<std::size_t>* each : {&before, &last, &row}) each->assign(b.size() + 1, past);
  for (std::size_t j = 0; j <= std::min(b.size(), bound); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t from = i > bound ? i - bound : 1;
    const std::size_t to = std::min(b.size(), i + bound);
    // The cell left of the band is past the bound, unless it is the first column.
    row[from - 1] = from == 1 && i <= bound ? i : past;
    std::size_t least = row[from - 1];
    for (std::size_t j = from; j <= to; ++j) {
      std::size_t cell =
          std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cell = std::min(cell, before[j - 2] + 1);
      row[j] = std::min(cell, past);
      least = std::min(least, row[j]);
    }
    if (to < b.size()) row[to + 1] = past;  // right of the band
    if (least > bound) return past;
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], past);
}

std::string Upper(std::string_view word) {
  std::string upper(word);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The characters a word holds, one bit each (64 bits for 256 characters: some share a bit). An
// insertion or deletion changes this set by one bit at most, a replacement by two, a swap of
// neighbours by none, so two words whose sets differ in n bits are at least n / 2 edits apart:
// most keywords are ruled out for a word without filling a row of the distance table.
constexpr std::uint64_t CharacterBits(std::string_view upper) {
  std::uint64_t bits = 0;
  for (const char c : upper) bits |= std::uint64_t{1} << (static_cast<unsigned char>(c) % 64);
  return bits;
}

// The keywords upper-cased, by index from 1 at element 0, made when compiling.
struct UpperName {
  std::array<char, kKeywordWidth> characters{};
  std::size_t size = 0;
  std::uint64_t bits = 0;
  constexpr std::string_view View() const { return {characters.data(), size}; }
};
constexpr std::array<UpperName, kKeywordCount> kUpperNames = [] {
  std::array<UpperName, kKeywordCount> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = kKeywordNames[i];
    names[i].size = name.size();
    for (std::size_t at = 0; at < name.size(); ++at) {
      const char c = name[at];
      names[i].characters[at] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    names[i].bits = CharacterBits(names[i].View());
  }
  return names;
}();

}  // namespace

std::size_t KeywordDistance(std::string_view a, std::string_view b) {
  Rows rows;
  return DistanceWithin(Upper(a), Upper(b), std::max(a.size(), b.size()), rows);
}

int NearestKeyword(std::string_view word) {
  const std::size_t reach = SuggestionReach(word.size());
  if (word.empty() || word.size() > kKeywordWidth + reach) return kNoKeyword;
  int nearest = kNoKeyword;
  std::size_t best = reach + 1;  // the nearest distance so far
  bool tied = false;
  Rows rows;
  const std::string upper = Upper(word);
  const std::uint64_t bits = CharacterBits(upper);
  for (int index = 1; index <= kKeywordCount; ++index) {
    if (config::TargetOf(index).line == nullptr) continue;
    const UpperName& keyword = kUpperNames[static_cast<std::size_t>(index - 1)];
    if (static_cast<std::size_t>(std::popcount(bits ^ keyword.bits)) > 2 * best) continue;
    const std::string_view name = keyword.View();
    // A keyword as near as the nearest so far is a tie; one nearer replaces it.
    const std::size_t distance = DistanceWithin(upper, name, best, rows);
    if (distance < best) {
      best = distance;
      nearest = index;
      tied = false;
    } else if (distance == best && best <= reach) {
      tied = true;
    }
  }
  return tied || best == 0 ? kNoKeyword : nearest;
}

}  // namespace dravlo::textfile
