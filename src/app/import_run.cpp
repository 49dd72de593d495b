// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/configuration_file.h"
#include "app/console_progress.h"
#include "app/messages_console.h"
#include "app/runs.h"
#include "textfile/export.h"
#include "textfile/import.h"

namespace dravlo::app {
namespace {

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

// Opens the text file for reading, as the name resolves (the user's own file as typed at the
// cost of one look-up). What the console holds is shown first unless the name was looked up as
// a regular file: opening a FIFO waits for its writer.
platform::SysError OpenTextFile(const platform::FileName& name, platform::FileHandle& file,
                                std::optional<std::uint64_t>& regularSize, RunConsole& console) {
  const platform::ResolvedName resolved = platform::ResolveName(name, platform::NameUse::Read);
  if (resolved.error) return resolved.error;
  if (!resolved.regular) console.Lines().Flush();
  return platform::OpenForReading(resolved.path, file, &regularSize);
}

// The chunk size for a text file: a small regular file is read whole into a buffer of its size
// (and its end found by a second read), so that it takes no more memory than it needs; anything
// larger, growing or not a regular file is read in chunks of the usual size.
std::size_t ChunkSizeFor(std::optional<std::uint64_t> regularSize) {
  constexpr std::size_t kSmallest = 4 * 1024;
  if (!regularSize || *regularSize >= textfile::kDefaultChunkSize)
    return textfile::kDefaultChunkSize;
  return std::max(kSmallest, static_cast<std::size_t>(*regularSize) + 1);
}

}  // namespace

Status RunImport(const Request& request, RunConsole& console) {
  const platform::FileName& configName = request.configName;
  const platform::FileName& textName = request.textName;
  config::ConfigRecord record{config::ConfigRecord::Unread{}};
  OpenConfiguration config;
  if (Status stop = LoadConfiguration(configName, ConfigUse::Import, record, config, console))
    return stop;

  platform::FileHandle textFile;
  std::optional<std::uint64_t> textSize;  // a regular file's
  if (platform::SysError error = request.textIsStandardStream
                                     ? platform::OpenStandardInput(textFile, &textSize)
                                     : OpenTextFile(textName, textFile, textSize, console))
    return OpeningStop(textName, error.number);

  // On a terminal this shows at once while a stream may keep the import waiting for its lines;
  // a regular file's shows with the counter.
  const std::string importing =
      std::string(messages::kImporting) + textName.shown + std::string(messages::kImportingGap);
  if (textSize) {
    console.StepTextWithCounter(importing);
  } else {
    console.StepText(importing);
  }
  ConsoleProgress progress(console, textName.typed);
  // The dry run compares the settings' lines before and after; a save needs no copy.
  std::unique_ptr<const config::ConfigRecord> before;
  if (request.dryRun) before = std::make_unique<const config::ConfigRecord>(record);
  FileChunks chunks(textFile);
  const textfile::ImportResult imported =
      textfile::ImportLines(record, chunks, &progress, ChunkSizeFor(textSize), request.encoding);
  // The lines read before a failing read have been shown; the message follows them.
  if (imported.readError != 0)
    return FatalStop(std::string(messages::kTextReadFailed),
                     ReasonAbout(textName, imported.readError));
  (void)textFile.Close();  // only read: nothing of it can be lost
  // Nothing waits before the next line (the save's, a stop's or the dry run's).
  console.StepLineFollowed(messages::kCounterWipe);

  // With --strict a line that warns is an error like an unknown keyword: all are shown first.
  if (Status stop = RefusedLines(imported, request.strict)) return stop;
  if (request.dryRun) {
    const std::vector<textfile::SettingChange> changes = textfile::SettingChanges(*before, record);
    ShowChanges(changes, console.Lines());
    console.Lines().Write(messages::SettingsWouldChange(changes.size()));
    console.Lines().LineEnd();
    return std::nullopt;
  }
  return SaveConfiguration(configName, record, config, console);
}

}  // namespace dravlo::app
