// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "app/configuration_file.h"
#include "app/messages.h"
#include "app/runs.h"
#include "text/line_counter.h"
#include "textfile/import.h"

namespace dravlo::app {
namespace {

// The import's console: the counter, moved back over by backspaces, and the error reports.
class ConsoleProgress final : public textfile::ImportObserver {
 public:
  explicit ConsoleProgress(RunConsole& console) : console_(console) {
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

 private:
  static constexpr std::size_t kBack = messages::kCounterBack.size();

  RunConsole& console_;
  text::LineCounter counter_;
  std::array<char, kBack + text::LineCounter::kWidth> shown_{};  // the backspaces, the count
};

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
  ConsoleProgress progress(console);
  FileChunks chunks(textFile);
  const textfile::ImportResult imported = textfile::ImportLines(record, chunks, &progress);
  // The lines read before a failing read have been shown; the message follows them.
  if (imported.readError != 0)
    return FatalStop(std::string(messages::kTextReadFailed),
                     ReasonAbout(textName, imported.readError));
  (void)textFile.Close();  // only read: nothing of it can be lost
  console.StepLine(messages::kCounterWipe, {});

  if (!imported.allFound) return FatalStop(std::string(messages::kCorrectErrors));
  return SaveConfiguration(configName, record, config, console);
}

}  // namespace dravlo::app
