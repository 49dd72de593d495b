// SPDX-License-Identifier: MIT
// Settings as the messages name them: by their keyword, as the export writes it without the
// blanks after it.
#pragma once

#include <string_view>

#include "text/strings.h"
#include "textfile/keywords.h"
#include "textfile/nearest_keyword.h"

namespace dravlo::app {

inline std::string_view SettingName(int keyword) {
  return text::TrimRight(textfile::KeywordText(keyword));
}

// The setting a word most likely meant; empty when none is clearly nearest.
inline std::string_view NearestSettingName(std::string_view word) {
  const int nearest = textfile::NearestKeyword(word);
  return nearest == textfile::kNoKeyword ? std::string_view() : SettingName(nearest);
}

}  // namespace dravlo::app
