#include "textfile/keywords.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "text/strings.h"

namespace dravlo::textfile {
namespace {

struct KeywordIndexTable {
  std::array<std::string, kKeywordCount + 1> columns;          // padded to 21, by index
  std::vector<std::pair<std::string, int>> byUpperName;        // sorted by name

  KeywordIndexTable() {
    for (int index = 1; index <= kKeywordCount; ++index) {
      std::string_view name = kKeywordNames[static_cast<std::size_t>(index - 1)];
      std::string& column = columns[static_cast<std::size_t>(index)];
      column.assign(name);
      column.resize(std::max<std::size_t>(kKeywordWidth, name.size()), ' ');
      if (!name.empty()) byUpperName.emplace_back(text::UpperText(name), index);
    }
    std::sort(byUpperName.begin(), byUpperName.end());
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
  if (upperWord.empty()) return kNoKeyword;
  const auto& names = Table().byUpperName;
  auto found = std::lower_bound(
      names.begin(), names.end(), upperWord,
      [](const std::pair<std::string, int>& entry, std::string_view word) {
        return std::string_view(entry.first) < word;
      });
  if (found == names.end() || found->first != upperWord) return kNoKeyword;
  return found->second;
}

}  // namespace dravlo::textfile
