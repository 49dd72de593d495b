// SPDX-License-Identifier: MIT
// The merge the git kit's driver runs: three configurations (the common version, the current
// side, the other side), merged by setting into the current side's file, and each conflict
// named on standard error with the command that takes the other side's value.
#include <algorithm>
#include <string>
#include <vector>

#include "app/configuration_file.h"
#include "app/console_progress.h"
#include "app/messages_console.h"
#include "app/messages_edit.h"
#include "app/runs.h"
#include "app/setting_names.h"
#include "text/codepage.h"
#include "textfile/edit_lines.h"
#include "textfile/export.h"
#include "textfile/export_check.h"
#include "textfile/keywords.h"
#include "textfile/setting_merge.h"

namespace dravlo::app {
namespace {

// Whether the import of `keyword value` gives back the value: its export line comes back as
// written (the export does not warn of it) and it holds no control character, which a command
// line could not carry.
bool LineTakesValue(int keyword, std::string_view value,
                    const std::vector<textfile::ExportWarning>& warnings) {
  const bool warned = std::any_of(warnings.begin(), warnings.end(),
                                  [keyword](const auto& w) { return w.keyword == keyword; });
  return !warned && std::none_of(value.begin(), value.end(), text::IsControl);
}

// The conflicts on standard error, each with the command that takes theirs' value where a line
// can give it.
void ShowConflicts(const textfile::SettingMerge& merge, const config::ConfigRecord& theirs,
                   const platform::FileName& name, RunConsole& console) {
  const std::string where = messages::MergePlace(name.typed);
  const std::vector<textfile::ExportWarning> warnings = merge.conflicts.empty()
                                                            ? std::vector<textfile::ExportWarning>{}
                                                            : textfile::ExportWarnings(theirs);
  for (const textfile::SettingConflict& conflict : merge.conflicts) {
    const std::string_view keyword = SettingName(conflict.keyword);
    const std::string_view value = textfile::ValueOfLine(conflict.theirs);
    console.Warning(where, messages::MergeConflict(keyword, textfile::ValueOfLine(conflict.base),
                                                   textfile::ValueOfLine(conflict.ours), value));
    if (!LineTakesValue(conflict.keyword, value, warnings)) {
      console.Warning(where, messages::kNoLineTakesTheirs);
      continue;
    }
    const std::string shown =
        console.WarningsUtf8() ? text::InTextEncoding(std::string(value), text::TextEncoding::Utf8)
                               : std::string(value);
    console.WarningBytes(where, messages::TakeTheirs(keyword, shown, name.typed));
  }
  if (!merge.unmerged.empty()) {
    std::size_t bytes = 0;
    std::string runs;
    for (const textfile::UnmergedBytes& run : merge.unmerged) {
      bytes += run.size;
      runs += (runs.empty() ? "" : ", ") + messages::ByteRun(run.offset, run.size);
    }
    console.WarningBytes(where, messages::UnmergedBytes(bytes, runs));
  }
  if (!merge.conflicts.empty())
    console.WarningBytes(where, messages::MergeConflicts(merge.conflicts.size()));
}

}  // namespace

Status RunMerge(const Request& request, RunConsole& console) {
  // The two read-only sides first; the current side, which takes the merge, under the import's
  // lock until it is saved.
  config::ConfigRecord base;
  config::ConfigRecord theirs;
  for (auto [name, record] :
       {std::pair{&request.baseName, &base}, std::pair{&request.theirsName, &theirs}}) {
    OpenConfiguration open;
    if (Status stop = LoadConfiguration(*name, ConfigUse::Export, *record, open, console))
      return stop;
  }
  config::ConfigRecord ours;
  OpenConfiguration config;
  if (Status stop = LoadConfiguration(request.configName, ConfigUse::Import, ours, config, console))
    return stop;

  textfile::SettingMerge merge = textfile::MergeBySetting(base, ours, theirs);
  if (request.dryRun) {
    const std::vector<textfile::SettingChange> changes =
        textfile::SettingChanges(ours, merge.merged, textfile::ChangedBy::Bytes);
    ShowChanges(changes, console.Lines());
    console.Lines().Write(messages::SettingsWouldChange(changes.size()));
    console.Lines().LineEnd();
  } else if (!merge.taken.empty()) {
    if (Status stop = SaveConfiguration(request.configName, merge.merged, config, console))
      return stop;
  }
  ShowConflicts(merge, theirs, request.mergedName, console);
  if (!merge.Clean()) return ConflictedStop();
  return std::nullopt;
}

}  // namespace dravlo::app
