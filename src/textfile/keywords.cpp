#include "textfile/keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/strings.h"

namespace dravlo::textfile {
namespace {

// A keyword of at most 21 characters held in three 64-bit words, zero-padded, so that hashing
// and comparing it take a few instructions. The length sits in the last byte, which no keyword
// reaches, so that a word with NUL characters at its end is not taken for a shorter keyword.
struct Key {
  std::array<std::uint64_t, 3> words{};

  static bool Make(std::string_view word, Key& key) {
    if (word.empty() || word.size() > kKeywordWidth) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(key.words.data());
    std::memcpy(bytes, word.data(), word.size());
    bytes[sizeof key.words - 1] = static_cast<unsigned char>(word.size());
    return true;
  }
  std::uint64_t Hash() const {
    std::uint64_t hash = words[0] * 0x9E3779B97F4A7C15ull ^ words[1] * 0xC2B2AE3D27D4EB4Full ^
                         words[2] * 0x165667B19E3779F9ull;
    return hash ^ (hash >> 29);
  }
  bool operator==(const Key&) const = default;
};

// The upper-cased keywords in an open-addressing table, built once.
struct KeywordIndexTable {
  static constexpr std::size_t kSlots = 2048;  // a power of two, over four times the keywords

  std::array<std::string, kKeywordCount + 1> columns;  // padded to 21, by index
  std::array<Key, kKeywordCount + 1> keys;             // upper-cased, by index
  std::array<std::int16_t, kSlots> slots{};            // keyword index, 0 for a free slot

  KeywordIndexTable() {
    for (int index = 1; index <= kKeywordCount; ++index) {
      const auto at = static_cast<std::size_t>(index);
      std::string_view name = kKeywordNames[at - 1];
      columns[at].assign(name);
      columns[at].resize(std::max<std::size_t>(kKeywordWidth, name.size()), ' ');
      // The empty entry gets no key; when two entries were equal the first would win.
      if (Key::Make(text::UpperText(name), keys[at]) && Find(keys[at]) == kNoKeyword)
        slots[FreeSlotFor(keys[at])] = static_cast<std::int16_t>(index);
    }
  }

  std::size_t FreeSlotFor(const Key& key) const {
    std::size_t slot = key.Hash() & (kSlots - 1);
    while (slots[slot] != 0) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }

  int Find(const Key& key) const {
    for (std::size_t slot = key.Hash() & (kSlots - 1); slots[slot] != 0;
         slot = (slot + 1) & (kSlots - 1))
      if (keys[static_cast<std::size_t>(slots[slot])] == key) return slots[slot];
    return kNoKeyword;
  }
};

const KeywordIndexTable& Table() {
  static const KeywordIndexTable table;
  return table;
}

}  // namespace

std::string_view KeywordText(int index) {
  if (index < 1 || index > kKeywordCount) return {};
  return Table().columns[static_cast<std::size_t>(index)];
}

int LookupKeyword(std::string_view upperWord) {
  Key key;
  if (!Key::Make(upperWord, key)) return kNoKeyword;
  return Table().Find(key);
}

}  // namespace dravlo::textfile
