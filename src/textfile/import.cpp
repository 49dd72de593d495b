// SPDX-License-Identifier: MIT
#include "textfile/import.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/keyword.h"
#include "text/strings.h"
#include "text/values.h"
#include "textfile/keywords.h"
#include "textfile/line_reader.h"
#include "textfile/line_rest.h"

namespace dravlo::textfile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsComment(std::string_view line) {
  return !line.empty() && (line.front() == '%' || line.front() == ';');
}

// A line that names a setting.
struct SettingLine {
  std::string_view physical;   // as read, in the code page
  std::string_view firstWord;  // its keyword, a view into `physical`
  int keyword;
  config::KeywordTarget target;
};

// What a setting line stored.
struct StoredLine {
  // The usual line: the keyword at its start, no tab, nothing cut off. Its rest is then all that
  // follows the keyword, which is what RestOf gives, and CutAt would give 0.
  bool plain;
  std::string_view rest;  // what the line's values were read from
  config::Stored values;  // how its values were taken
};

// One import under way: the lines read, and what has been said of them. Each line goes through
// the steps of Run in turn (counted, converted, classified, stored, checked) until one has
// nothing more to do with it; the tail after the last line is checked last. The steps that
// every line takes are inlined into Run, so that the loop costs what it did written out in one.
class Import {
 public:
  Import(config::ConfigRecord& record, ChunkSource& source, ImportObserver* observer,
         std::size_t chunkSize, text::TextEncoding encoding)
      : record_(record),
        observer_(observer),
        lines_(source, chunkSize),
        utf8_(encoding == text::TextEncoding::Utf8),
        warn_(observer != nullptr && observer->WantsWarnings()),
        tellStored_(observer != nullptr && observer->WantsStored()),
        namedOn_(warn_ ? config::kKeywordCount + 1 : 0, 0) {}

  ImportResult Run() {
    std::string_view physical;
    LineReader::Result read;
    while ((read = lines_.Next(physical)) == LineReader::Result::Line) {
      Count();
      if (utf8_ && !Convert(physical)) continue;
      const std::optional<SettingLine> setting = Classify(physical);
      if (!setting) continue;
      const StoredLine stored = Store(*setting);
      if (warn_) Check(*setting, stored);
    }
    if (read == LineReader::Result::ReadError) {
      result_.readError = lines_.Error();
    } else if (warn_) {
      CheckTextAfterEnd();
    }
    return result_;
  }

 private:
  // Every line read counts, comment and empty lines included.
  [[gnu::always_inline]] void Count() {
    ++number_;
    counter_ = static_cast<std::int16_t>(counter_ + 1);
    if (observer_ != nullptr) observer_->LineRead(counter_);
  }

  // A UTF-8 line in the code page: the byte-order mark dropped from the first line, a comment
  // left as it is. False for a line that has no code-page form, which is reported.
  bool Convert(std::string_view& physical) {
    if (number_ == 1 && physical.starts_with(kByteOrderMark))
      physical.remove_prefix(kByteOrderMark.size());
    if (IsComment(physical)) return true;
    // A line the reader cut short may end inside a character (its length tells nothing: the
    // line may have been as long as is kept, or lost its byte-order mark).
    if (const text::Utf8Problem problem =
            text::Utf8ToCodePage(physical, converted_, lines_.Cut())) {
      if (observer_ != nullptr) observer_->UnconvertibleLine(counter_, number_, physical, problem);
      result_.allFound = false;
      return false;
    }
    physical = converted_;
    return true;
  }

  // Which setting the line names: none for a comment or an empty line, nor for a keyword that is
  // not found or has no setting (both reported).
  [[gnu::always_inline]] std::optional<SettingLine> Classify(std::string_view physical) {
    const std::string_view line = physical.substr(0, kMaxLineLength);
    if (IsComment(line)) return std::nullopt;
    const std::string_view firstWord = text::WordReader(line).Next();  // WordAt(line, 1)
    if (firstWord.empty()) return std::nullopt;
    const int keyword = LookupWord(firstWord, previous_ + 1);
    if (keyword == kNoKeyword) {
      if (observer_ != nullptr) observer_->UnknownKeyword(counter_, line);
      result_.allFound = false;
      return std::nullopt;
    }
    previous_ = keyword;
    const config::KeywordTarget target = config::TargetOf(keyword);
    if (target.line == nullptr) {
      if (observer_ != nullptr) observer_->FieldlessKeyword(keyword);
      return std::nullopt;
    }
    return SettingLine{physical, firstWord, keyword, target};
  }

  // The line's values into the record.
  [[gnu::always_inline]] StoredLine Store(const SettingLine& setting) {
    const std::string_view physical = setting.physical;
    const bool whole = setting.target.line->wholeLine;
    const bool plain = !lines_.MayHoldTab() && !lines_.CutText() &&
                       physical.size() <= kMaxLineLength &&
                       setting.firstWord.data() == physical.data();
    const std::string_view rest =
        plain ? physical.substr(setting.firstWord.size())
              : RestOf(whole ? physical : physical.substr(0, kMaxLineLength), setting.firstWord,
                       whole, lines_.MayHoldTab(), buffer_);
    const config::Stored values =
        config::StoreValue(record_, *setting.target.line, setting.target.element, rest);
    if (tellStored_) observer_->Stored(setting.keyword, number_);
    return {plain, rest, values};
  }

  // Whether the line went in as written; a warning when not.
  [[gnu::always_inline]] void Check(const SettingLine& setting, const StoredLine& stored) {
    const std::uint64_t earlierLine =
        std::exchange(namedOn_[static_cast<std::size_t>(setting.keyword)], number_);
    const std::size_t cutAt =
        stored.plain ? 0
                     : CutAt(setting.physical, setting.firstWord, setting.target.line->wholeLine,
                             lines_.CutText(), lines_.MayHoldTab());
    if (stored.values.clean && cutAt == 0 && earlierLine == 0) return;  // the usual line
    LineWarning warning;
    warning.line = number_;
    warning.keyword = setting.keyword;
    warning.earlierLine = earlierLine;
    warning.cutAt = cutAt;
    // Only a line whose values were not all taken cleanly is written back and compared.
    if (!stored.values.clean)
      warning.values = config::CheckValue(record_, *setting.target.line, setting.target.element,
                                          stored.rest, stored.values.wordsMissing);
    if (warning.values.Clean() && warning.cutAt == 0 && warning.earlierLine == 0) return;
    Warn(warning);
  }

  // After the end: text after a Ctrl-Z that ended the text is not read, and said so.
  void CheckTextAfterEnd() {
    if (!lines_.EndedByCtrlZ()) return;
    const std::uint64_t ctrlZLine = lines_.CtrlZStartedLine() ? number_ + 1 : number_;
    if (const auto lineEnds = lines_.LineEndsBeforeTextAfterEnd()) {
      LineWarning warning;
      warning.line = ctrlZLine;
      warning.unreadFrom = ctrlZLine + *lineEnds;
      Warn(warning);
    }
  }

  void Warn(const LineWarning& warning) {
    observer_->Warned(warning);
    ++result_.warnings;
  }

  config::ConfigRecord& record_;
  ImportObserver* const observer_;  // may be null
  LineReader lines_;
  const bool utf8_;
  const bool warn_;        // the observer wants warnings
  const bool tellStored_;  // the observer wants to be told of every setting line stored
  std::string buffer_;     // the rest of a line, its tabs expanded
  std::string converted_;  // a UTF-8 line in the code page
  std::int16_t counter_ = 0;
  std::uint64_t number_ = 0;   // the same count, without wrapping
  int previous_ = kNoKeyword;  // the keyword of the last setting line
  // For each keyword, the last line that named it (only when warnings are wanted).
  std::vector<std::uint64_t> namedOn_;
  ImportResult result_;
};

}  // namespace

ImportResult ImportLines(config::ConfigRecord& record, ChunkSource& source,
                         ImportObserver* observer, std::size_t chunkSize,
                         text::TextEncoding encoding) {
  return Import(record, source, observer, chunkSize, encoding).Run();
}

bool ImportText(config::ConfigRecord& record, std::string_view text, ImportObserver* observer) {
  TextChunks source(text);
  return ImportLines(record, source, observer).allFound;
}

}  // namespace dravlo::textfile
