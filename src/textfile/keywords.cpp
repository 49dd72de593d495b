// SPDX-License-Identifier: MIT
#include "textfile/keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/eight_bytes.h"
#include "text/strings.h"

namespace dravlo::textfile {
namespace {

// A keyword of at most 21 characters held in three 64-bit words, zero-padded, so that hashing
// and comparing it take a few instructions. The length sits in the last byte, which no keyword
// reaches, so that a word with NUL characters at its end is not taken for a shorter keyword.
struct Key {
  std::array<std::uint64_t, 3> words{};

  // The key of `word`, upper-cased when `upper`; false for a word that no keyword can equal.
  // The words are put together from a few loads that stay inside `word`: bytes stored one by
  // one and then loaded as a word would stall the load.
  static bool Make(std::string_view word, bool upper, Key& key) {
    const std::size_t size = word.size();
    if (size == 0 || size > kKeywordWidth) return false;
    const char* const bytes = word.data();
    std::uint64_t first = Gather(bytes, std::min<std::size_t>(size, 8));
    std::uint64_t second = size > 8 ? Gather(bytes + 8, std::min<std::size_t>(size - 8, 8)) : 0;
    std::uint64_t third = size > 16 ? Gather(bytes + 16, size - 16) : 0;
    // Every keyword is ASCII, and upper-casing leaves a character above 127 above 127.
    if (((first | second | third) & text::eight::kHighBits) != 0) return false;
    if (upper) {
      first = UpperAscii(first);
      second = UpperAscii(second);
      third = UpperAscii(third);
    }
    key.words = {first, second, third | std::uint64_t{size} << 56};
    return true;
  }

  // The `count` (1 to 8) characters at `bytes`, the first in the lowest byte, the rest 0.
  static std::uint64_t Gather(const char* bytes, std::size_t count) {
    namespace eight = text::eight;
    if (count == 8) return eight::Load(bytes);
    const auto at = [bytes](std::size_t i) {
      return std::uint64_t{static_cast<unsigned char>(bytes[i])};
    };
    if (count >= 4) {
      // Two overlapping runs of four: the characters both hold are the same.
      const auto four = [&](std::size_t i) {
        return at(i) | at(i + 1) << 8 | at(i + 2) << 16 | at(i + 3) << 24;
      };
      return four(0) | four(count - 4) << (8 * (count - 4));
    }
    return at(0) | at(count / 2) << (8 * (count / 2)) | at(count - 1) << (8 * (count - 1));
  }

  // a..z to A..Z in each byte of `word`, whose bytes are all below 128.
  static std::uint64_t UpperAscii(std::uint64_t word) {
    using text::eight::kOnes;
    const std::uint64_t fromA = word + kOnes * (0x80 - 'a');      // high bit: at least 'a'
    const std::uint64_t pastZ = word + kOnes * (0x80 - 'z' - 1);  // high bit: above 'z'
    return word ^ ((fromA & ~pastZ & text::eight::kHighBits) >> 2);
  }

  constexpr std::uint64_t Hash() const {
    std::uint64_t hash = words[0] * 0x9E3779B97F4A7C15ull ^ words[1] * 0xC2B2AE3D27D4EB4Full ^
                         words[2] * 0x165667B19E3779F9ull;
    return hash ^ (hash >> 29);
  }
  constexpr bool operator==(const Key&) const = default;
};

// The key of a keyword's name upper-cased, a character at a time: what `Make` gives for it,
// computed when compiling.
constexpr Key KeyOfName(std::string_view name) {
  Key key;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    key.words[i / 8] |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * (i % 8));
  }
  key.words[2] |= std::uint64_t{name.size()} << 56;
  return key;
}

// The upper-cased keywords in an open-addressing table, built when compiling.
struct KeywordIndexTable {
  static constexpr std::size_t kSlots = 2048;  // a power of two, over four times the keywords

  std::array<std::array<char, kKeywordWidth>, kKeywordCount + 1> columns{};  // padded, by index
  std::array<Key, kKeywordCount + 1> keys{};                                 // upper-cased
  std::array<std::int16_t, kSlots> slots{};       // keyword index, 0 for a free slot
  std::array<bool, kKeywordCount + 1> inSlots{};  // the index a lookup of its key gives

  constexpr KeywordIndexTable() {
    for (int index = 1; index <= kKeywordCount; ++index) {
      const auto at = static_cast<std::size_t>(index);
      const std::string_view name = kKeywordNames[at - 1];
      for (std::size_t i = 0; i < columns[at].size(); ++i)
        columns[at][i] = i < name.size() ? name[i] : ' ';
      // The empty entry gets no key; when two entries were equal the first would win.
      if (name.empty()) continue;  // no name is longer than its column (checked below)
      keys[at] = KeyOfName(name);
      if (Find(keys[at]) == kNoKeyword) {
        slots[FreeSlotFor(keys[at])] = static_cast<std::int16_t>(index);
        inSlots[at] = true;
      }
    }
  }

  constexpr std::size_t FreeSlotFor(const Key& key) const {
    std::size_t slot = key.Hash() & (kSlots - 1);
    while (slots[slot] != 0) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }

  constexpr int Find(const Key& key) const {
    for (std::size_t slot = key.Hash() & (kSlots - 1); slots[slot] != 0;
         slot = (slot + 1) & (kSlots - 1))
      if (keys[static_cast<std::size_t>(slots[slot])] == key) return slots[slot];
    return kNoKeyword;
  }
};

static_assert(std::all_of(kKeywordNames.begin(), kKeywordNames.end(),
                          [](std::string_view name) { return name.size() <= kKeywordWidth; }),
              "a keyword longer than its column");

constexpr KeywordIndexTable kTable;

const KeywordIndexTable& Table() {
  return kTable;
}

}  // namespace

namespace detail {
constexpr std::array<bool, kKeywordCount + 1> kFoundByItsName = kTable.inSlots;
}  // namespace detail

std::string_view KeywordText(int index) {
  if (index < 1 || index > kKeywordCount) return {};
  const auto& column = Table().columns[static_cast<std::size_t>(index)];
  return {column.data(), column.size()};
}

// The columns lie one after another only because each is exactly its characters.
static_assert(sizeof(KeywordIndexTable::columns) == (kKeywordCount + 1) * kKeywordWidth);

const char* KeywordColumns(int first, int count) {
  if (first < 1 || count < 1 || first > kKeywordCount - count + 1) return nullptr;
  return Table().columns[static_cast<std::size_t>(first)].data();
}

int LookupKeyword(std::string_view upperWord) {
  Key key;
  if (!Key::Make(upperWord, false, key)) return kNoKeyword;
  return Table().Find(key);
}

namespace detail {

int LookupWordInTable(std::string_view word, int likely) {
  const KeywordIndexTable& table = Table();
  const bool hinted = likely >= 1 && likely <= kKeywordCount;
  const auto at = static_cast<std::size_t>(hinted ? likely : 0);
  Key key;
  if (!Key::Make(word, true, key)) return kNoKeyword;
  if (hinted && table.inSlots[at] && table.keys[at] == key) return likely;
  return table.Find(key);
}

}  // namespace detail
}  // namespace dravlo::textfile
