// SPDX-License-Identifier: MIT
// `dravlo set CONFIG KEYWORD=VALUE...`: the assignments imported as the lines `KEYWORD VALUE` of a
// text file would be, in order, under the writers' lock; the configuration saved only when a
// setting changes.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/configuration_file.h"
#include "app/console_progress.h"
#include "app/messages_console.h"
#include "app/messages_warnings.h"
#include "app/named_setting.h"
#include "app/runs.h"
#include "app/setting_names.h"
#include "app/warning_texts.h"
#include "text/codepage.h"
#include "textfile/chunk_source.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/line_end.h"

namespace dravlo::app {
namespace {

// The line of the text file an assignment stands for, appended to `text` in the code page; or
// the refusal of the assignment, the `number`th.
Status AppendAssignment(std::string_view assignment, std::size_t number, TextEncoding encoding,
                        bool glyphs, std::string& text) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return RefusedStop(messages::MissingEquals(assignment));
  const std::string_view keyword = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);
  NamedSetting setting;
  if (Status stop = FindSetting(keyword, setting)) return stop;
  // A line end would make a second line of it, a Ctrl-Z end the text.
  const auto breaker =
      std::find_if(value.begin(), value.end(), textfile::line_end::IsLineEndOrEndOfFile);
  if (breaker != value.end())
    return RefusedStop(messages::ValueBreaksLine(SettingName(setting.keyword), *breaker));
  std::string converted;
  if (encoding == TextEncoding::Utf8) {
    if (const text::Utf8Problem problem = text::Utf8ToCodePage(value, converted))
      return RefusedStop(messages::WarningPlace(messages::kSetPlace, number) +
                         Unconvertible(problem, glyphs) + "\n");
  } else {
    converted = value;
  }
  text.append(keyword).append(" ").append(converted).append("\r\n");
  return std::nullopt;
}

}  // namespace

Status RunSet(const Request& request, RunConsole& console, platform::Console& output) {
  // Every assignment is read before the configuration is: a refusal writes nothing.
  const TextEncoding encoding = ValueEncoding(request, output.Utf8());
  std::string text;
  for (std::size_t i = 0; i < request.settings.size(); ++i)
    if (Status stop =
            AppendAssignment(request.settings[i], i + 1, encoding, console.WarningsUtf8(), text))
      return stop;

  config::ConfigRecord record{config::ConfigRecord::Unread{}};
  OpenConfiguration config;
  if (Status stop =
          LoadConfiguration(request.configName, ConfigUse::Import, record, config, console))
    return stop;
  const auto before = std::make_unique<const config::ConfigRecord>(record);
  ConsoleProgress progress(console, messages::kSetPlace);
  textfile::TextChunks source(text);
  const textfile::ImportResult imported = textfile::ImportLines(record, source, &progress);
  if (Status stop = RefusedLines(imported, request.strict)) return stop;

  // A setting whose line would not change keeps its bytes, and a set that changes no setting
  // leaves the file as it was, its time too.
  const std::vector<textfile::SettingChange> changes = textfile::SettingChanges(*before, record);
  if (request.dryRun) {
    if (Status stop = OutputIsNotTheConfiguration(request.configName, config.file.Identity()))
      return stop;
    ShowChanges(changes, output, "\n");
    output.Write(messages::SettingsWouldChange(changes.size()));
    output.Write("\n");
    output.Flush();
    if (const int error = output.Failure(); error != 0) return IoStop(error);
    return std::nullopt;
  }
  if (changes.empty()) return std::nullopt;
  return SaveConfiguration(request.configName, record, config, console);
}

}  // namespace dravlo::app
