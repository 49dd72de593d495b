// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "app/configuration_file.h"
#include "app/messages.h"
#include "app/runs.h"
#include "text/line_counter.h"
#include "textfile/export.h"
#include "textfile/import.h"

namespace dravlo::app {
namespace {

// The import's console: the counter, moved back over by backspaces, the error reports and the
// warnings.
class ConsoleProgress final : public textfile::ImportObserver {
 public:
  ConsoleProgress(RunConsole& console, std::string_view typedName)
      : console_(console), typedName_(typedName) {
    std::copy(messages::kCounterBack.begin(), messages::kCounterBack.end(), shown_.begin());
  }

  // The counter's text is advanced in place, not formatted anew for every line.
  void LineRead(std::int16_t counter) override {
    if (console_.Quiet()) return;
    if (counter == static_cast<std::int16_t>(counter_.Value() + 1)) {
      counter_.Advance();
    } else {
      counter_.Set(counter);
    }
    const std::string_view digits = counter_.Text();
    std::copy(digits.begin(), digits.end(), shown_.begin() + kBack);
    console_.StepCounter({shown_.data(), shown_.size()});
  }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    platform::Console& lines = console_.Lines();
    lines.LineEnd();
    lines.Write(messages::ErrorInLine(counter));
    lines.LineEnd();
    lines.WriteCodePage(line);
    lines.LineEnd();
  }
  void FieldlessKeyword(int index) override {
    platform::Console& lines = console_.Lines();
    lines.Write(messages::KeywordError(index));
    lines.LineEnd();
  }
  bool WantsWarnings() const override { return true; }
  void Warned(const textfile::LineWarning& warning) override {
    console_.Warning(messages::WarningPlace(typedName_, warning.line),
                     messages::ImportWarning(warning));
  }

 private:
  static constexpr std::size_t kBack = messages::kCounterBack.size();

  RunConsole& console_;
  std::string_view typedName_;
  text::LineCounter counter_;
  std::array<char, kBack + text::LineCounter::kWidth> shown_{};  // the backspaces, the count
};

// The dry run's report in place of the save: each setting line that would change, before and
// after, in the export's order, then their count.
void ShowChanges(const config::ConfigRecord& before, const config::ConfigRecord& after,
                 platform::Console& lines) {
  const std::vector<textfile::SettingChange> changes = textfile::SettingChanges(before, after);
  for (const textfile::SettingChange& change : changes) {
    lines.Write(messages::kLineBefore);
    lines.WriteCodePage(change.before);
    lines.LineEnd();
    lines.Write(messages::kLineAfter);
    lines.WriteCodePage(change.after);
    lines.LineEnd();
  }
  lines.Write(messages::SettingsWouldChange(changes.size()));
  lines.LineEnd();
}

// The text file as the line reader's source, read a chunk at a time.
class FileChunks final : public textfile::ChunkSource {
 public:
  explicit FileChunks(const platform::FileHandle& file) : file_(file) {}
  textfile::ChunkRead Read(std::span<char> into) override {
    std::size_t count = 0;
    if (platform::SysError error = file_.ReadSome(into, count)) return {0, error.number};
    return {count, 0};
  }

 private:
  const platform::FileHandle& file_;
};

}  // namespace

Status RunImport(const Request& request, RunConsole& console) {
  const platform::FileName& configName = request.configName;
  const platform::FileName& textName = request.textName;
  config::ConfigRecord record;
  OpenConfiguration config;
  if (Status stop = LoadConfiguration(configName, ConfigUse::Import, record, config, console))
    return stop;

  platform::FileHandle textFile;
  if (platform::SysError error =
          request.textIsStandardStream
              ? platform::OpenStandardInput(textFile)
              : platform::OpenForReading(platform::ResolveName(textName), textFile))
    return OpeningStop(textName, error.number);

  console.StepText(std::string(messages::kImporting) + textName.shown +
                   std::string(messages::kImportingGap));
  ConsoleProgress progress(console, textName.typed);
  // The dry run compares the settings' lines before and after.
  const config::ConfigRecord before = record;
  FileChunks chunks(textFile);
  const textfile::ImportResult imported = textfile::ImportLines(record, chunks, &progress);
  // The lines read before a failing read have been shown; the message follows them.
  if (imported.readError != 0)
    return FatalStop(std::string(messages::kTextReadFailed),
                     ReasonAbout(textName, imported.readError));
  (void)textFile.Close();  // only read: nothing of it can be lost
  console.StepLine(messages::kCounterWipe, {});

  // With --strict a line that warns is an error like an unknown keyword: all are shown first.
  if (!imported.allFound || (request.strict && imported.warnings != 0))
    return FatalStop(std::string(messages::kCorrectErrors));
  if (request.dryRun) {
    ShowChanges(before, record, console.Lines());
    return std::nullopt;
  }
  return SaveConfiguration(configName, record, config, console);
}

}  // namespace dravlo::app
