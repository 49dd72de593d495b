// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <span>
#include <string>

#include "app/configuration_file.h"
#include "app/runs.h"
#include "text/values.h"
#include "textfile/import.h"

namespace dravlo::app {
namespace {

// The import's console: the counter, moved back over by backspaces, and the error reports.
class ConsoleProgress final : public textfile::ImportObserver {
 public:
  explicit ConsoleProgress(platform::Console& console) : console_(console) {}

  void LineRead(std::int16_t counter) override {
    console_.Progress("\b\b\b\b" + text::CounterText(counter, 4));
  }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    console_.LineEnd();
    console_.Write("Error in Line " + std::to_string(counter) + ":");
    console_.LineEnd();
    console_.WriteCodePage(line);
    console_.LineEnd();
  }
  void FieldlessKeyword(int index) override {
    console_.Write("Keyword error " + std::to_string(index));
    console_.LineEnd();
  }

 private:
  platform::Console& console_;
};

// Opens the text file for reading; a directory cannot be opened as one.
platform::SysError OpenTextFile(const std::string& path, platform::FileHandle& file) {
  if (platform::SysError error =
          file.Open(path, platform::Access::ReadOnly, platform::FileHandle::Kind::Stream))
    return error;
  struct stat info {};
  if (platform::SysError error = file.Stat(info)) return error;
  if (S_ISDIR(info.st_mode)) return {EISDIR};
  return platform::kSucceeded;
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

Status RunImport(const platform::FileName& configName, const platform::FileName& textName,
                 platform::Console& console) {
  config::ConfigRecord record;
  OpenConfiguration config;
  if (Status stop = LoadConfiguration(configName, ConfigUse::Import, record, config, console))
    return stop;

  platform::FileHandle textFile;
  if (platform::SysError error = OpenTextFile(platform::ResolveName(textName), textFile))
    return OpeningStop(textName, error.number);

  console.Write("Importing : ");
  console.Write(textName.shown);
  console.Write("      ");
  ConsoleProgress progress(console);
  FileChunks chunks(textFile);
  const textfile::ImportResult imported = textfile::ImportLines(record, chunks, &progress);
  // The lines read before a failing read have been shown; the message follows them.
  if (imported.readError != 0)
    return FatalStop("\r\nError while reading", ReasonAbout(textName, imported.readError));
  (void)textFile.Close();  // only read: nothing of it can be lost
  console.Write("\b\b\b\b    ");
  console.LineEnd();

  if (!imported.allFound) return FatalStop("Correct error(s) and run DRAVLO again");
  return SaveConfiguration(configName, record, config, console);
}

}  // namespace dravlo::app
