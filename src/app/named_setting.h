// SPDX-License-Identifier: MIT
// A setting named on the command line of get and set by its keyword, found as the import finds
// a line's keyword (in any case).
#pragma once

#include <string_view>

#include "app/messages_console.h"
#include "app/outcome.h"
#include "app/setting_names.h"
#include "config/catalog.h"
#include "platform/files.h"
#include "textfile/keywords.h"

namespace dravlo::app {

struct NamedSetting {
  int keyword = textfile::kNoKeyword;
  config::KeywordTarget target;  // its row and element
};

// The setting `word` names, or the refusal: an unknown keyword (with the setting it most likely
// meant), or one that has no setting.
inline Status FindSetting(std::string_view word, NamedSetting& found) {
  found.keyword = textfile::LookupWord(word);
  if (found.keyword == textfile::kNoKeyword)
    return RefusedStop(messages::UnknownSetting(word, NearestSettingName(word)));
  found.target = config::TargetOf(found.keyword);
  if (found.target.line == nullptr)
    return RefusedStop(messages::NoSetting(SettingName(found.keyword)));
  return std::nullopt;
}

// Refuses to write values into the configuration itself: standard output appended to it would
// make it a configuration no more.
inline Status OutputIsNotTheConfiguration(const platform::FileName& name,
                                          const platform::FileIdentity& configuration) {
  const platform::NamedFile output = platform::LookUpStandardOutput();
  if (output.kind != platform::NamedFile::Kind::Unreachable && output.identity == configuration)
    return FatalStop(messages::OutputIsConfiguration(name.shown));
  return std::nullopt;
}

}  // namespace dravlo::app
