// SPDX-License-Identifier: MIT
// `dravlo get CONFIG KEYWORD...`: the value texts of single settings, as the export writes them.
#include <string>
#include <utility>
#include <vector>

#include "app/configuration_file.h"
#include "app/messages_console.h"
#include "app/messages_warnings.h"
#include "app/named_setting.h"
#include "app/runs.h"
#include "app/warning_texts.h"
#include "text/codepage.h"
#include "textfile/export.h"
#include "textfile/export_check.h"
#include "textfile/line_coming_back.h"

namespace dravlo::app {
namespace {

// The value text of the setting as its export line holds it after the keyword's column; a value
// that would not come back as written has its warning on standard error (placed by the
// setting's `number` among the arguments) and is given with its control characters in caret
// notation, so that it stays on one line.
std::string ValueText(const config::ConfigRecord& record, const NamedSetting& setting,
                      std::uint64_t number, RunConsole& console) {
  const config::Row& row = *setting.target.line;
  const int element = setting.target.element;
  std::string value;
  if (textfile::AppendValueComingBack(record, row, element, value)) return value;
  const textfile::LineToCheck line{&row, element, number};
  const std::vector<textfile::ExportWarning> warnings =
      textfile::ExportWarnings(record, std::span(&line, 1));
  if (warnings.empty()) return value;
  console.Warning(messages::WarningPlace(messages::kGetPlace, number),
                  ExportWarning(warnings.front()));
  std::string shown;
  text::AppendCaretControls(value, shown);
  return shown;
}

}  // namespace

Status RunGet(const Request& request, RunConsole& console, platform::Console& output) {
  // Every keyword is found before anything is read or printed.
  std::vector<NamedSetting> settings(request.settings.size());
  for (std::size_t i = 0; i < settings.size(); ++i)
    if (Status stop = FindSetting(request.settings[i], settings[i])) return stop;

  config::ConfigRecord record{config::ConfigRecord::Unread{}};
  OpenConfiguration config;
  if (Status stop =
          LoadConfiguration(request.configName, ConfigUse::Export, record, config, console))
    return stop;
  if (Status stop = OutputIsNotTheConfiguration(request.configName, config.file.Identity()))
    return stop;

  const TextEncoding encoding = ValueEncoding(request, output.Utf8());
  std::string values;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    values.append(text::InTextEncoding(ValueText(record, settings[i], i + 1, console), encoding));
    values.push_back('\n');
  }
  output.Write(values);
  output.Flush();
  if (const int error = output.Failure(); error != 0) return IoStop(error);
  return std::nullopt;
}

}  // namespace dravlo::app
