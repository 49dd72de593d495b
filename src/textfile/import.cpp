#include "textfile/import.h"

#include <array>
#include <string>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/container.h"
#include "text/strings.h"
#include "text/values.h"
#include "textfile/keywords.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

constexpr std::size_t kTabWidth = 8;

bool IsComment(std::string_view line) {
  return !line.empty() && (line.front() == '%' || line.front() == ';');
}

// The keyword index of a line's first word.
int KeywordOf(std::string_view line) {
  std::string_view word = text::WordAt(line, 1);
  std::array<char, text::kMaxWordLength> upper;
  for (std::size_t i = 0; i < word.size(); ++i) upper[i] = text::UpperChar(word[i]);
  return LookupKeyword(std::string_view(upper.data(), word.size()));
}

// The line with every tab as eight blanks (cut to 255 unless `whole`) and its first word
// deleted. The blanks before the keyword are dropped as well: nothing that reads the rest of a
// line (its words, or its text with leading blanks removed) can see them.
std::string_view RestOf(std::string_view line, bool whole, std::string& buffer) {
  buffer.clear();
  for (char c : line) {
    if (c == text::kTab) {
      buffer.append(kTabWidth, text::kBlank);
    } else {
      buffer.push_back(c);
    }
    if (!whole && buffer.size() >= kMaxLineLength) break;
  }
  if (!whole && buffer.size() > kMaxLineLength) buffer.resize(kMaxLineLength);
  std::string_view expanded = buffer;
  std::size_t start = expanded.find_first_not_of(text::kBlank);
  if (start == std::string_view::npos) return {};
  std::size_t end = expanded.find(text::kBlank, start);
  return end == std::string_view::npos ? std::string_view() : expanded.substr(end);
}

class ConsoleProgress final : public ImportObserver {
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

}  // namespace

bool ImportText(config::ConfigRecord& record, std::string_view text, ImportObserver* observer) {
  LineReader lines(text);
  std::string buffer;
  std::int16_t counter = 0;
  bool allFound = true;
  std::string_view physical;
  while (lines.Next(physical)) {
    counter = static_cast<std::int16_t>(counter + 1);
    if (observer != nullptr) observer->LineRead(counter);
    const std::string_view line = physical.substr(0, kMaxLineLength);
    if (text::WordAt(line, 1).empty() || IsComment(line)) continue;

    const int keyword = KeywordOf(line);
    if (keyword == kNoKeyword) {
      if (observer != nullptr) observer->UnknownKeyword(counter, line);
      allFound = false;
      continue;
    }
    const config::KeywordTarget target = config::TargetOf(keyword);
    if (target.line == nullptr) {
      if (observer != nullptr) observer->FieldlessKeyword(keyword);
      continue;
    }
    const bool whole = target.line->wholeLine;
    config::StoreValue(record, *target.line, target.element,
                       RestOf(whole ? physical : line, whole, buffer));
  }
  return allFound;
}

platform::Status RunImport(const platform::FileName& configName,
                           const platform::FileName& textName, platform::Console& console) {
  config::ConfigRecord record;
  if (auto stop = config::LoadConfig(configName, "Error while reading old configuration", record,
                                     console))
    return stop;

  platform::WholeFile file = platform::ReadWholeFile(platform::ResolveName(textName));
  if (!file.opened) return platform::OpeningStop(textName.shown);
  if (file.readError != 0) return platform::FatalStop("\r\nError while reading");

  console.Write("Importing : ");
  console.Write(textName.shown);
  console.Write("      ");
  ConsoleProgress progress(console);
  const bool allFound = ImportText(record, file.content, &progress);
  console.Write("\b\b\b\b    ");
  console.LineEnd();

  if (!allFound) return platform::FatalStop("Correct error(s) and run DRAVLO again");
  return config::SaveConfig(configName, record, console);
}

}  // namespace dravlo::textfile
