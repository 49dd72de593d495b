// SPDX-License-Identifier: MIT
#include "textfile/export.h"

#include <cstring>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/field_bytes.h"
#include "config/value_text.h"
#include "textfile/keywords.h"
#include "textfile/line_coming_back.h"

namespace dravlo::textfile {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kRuler = "%------------------| |-->";
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The usual export fits without the string growing: the sample's is 18.6 KB, one with every
// text of some length about 25 KB.
constexpr std::size_t kUsualTextSize = 32 * 1024;

// The text put together in a block on the stack and appended to the string a block at a time:
// a line is written with plain stores, with no test of the string's capacity and no call for
// each of its values.
class BlockWriter {
 public:
  static constexpr std::size_t kBlockSize = 2048;

  explicit BlockWriter(std::string& out) : out_(out) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Room for `size` characters (at most kBlockSize) at the place returned; Advance then says
  // where the characters written there end.
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(block_ + kBlockSize - at_) < size) Flush();
    return at_;
  }
  void Advance(char* end) { at_ = end; }

  void Append(std::string_view text) {
    if (text.size() > kBlockSize) {
      Flush();
      out_.append(text);
      return;
    }
    char* const to = Room(text.size());
    std::memcpy(to, text.data(), text.size());
    at_ = to + text.size();
  }
  void AppendLine(std::string_view text) {
    Append(text);
    Append(kLineEnd);
  }

  // What is in the block, into the string.
  void Flush() {
    out_.append(block_, static_cast<std::size_t>(at_ - block_));
    at_ = block_;
  }

 private:
  std::string& out_;
  char block_[kBlockSize];
  char* at_ = block_;
};

void AppendHead(BlockWriter& out, const config::ConfigRecord& record, std::string_view configName,
                std::string_view textName, const platform::Date& date) {
  out.AppendLine("%");
  // \xFE: character 254 of the code page, a small square, written as that byte.
  out.AppendLine("% --- DRAVLO \xFE Corvane easy configuration \xFE Another Corvane utility ---");
  out.AppendLine("%");
  out.Append("% Configuration Exported from ");
  out.Append(configName);
  out.Append(" Version ");
  out.AppendLine(record.Text(config::kVersionTextOffset));
  const std::string_view month = date.month >= 1 && date.month <= 12 ? kMonths[date.month - 1] : "";
  out.Append("% Exported ");
  out.Append(std::to_string(date.day));
  out.Append("-");
  out.Append(month);
  out.Append("-");
  out.AppendLine(std::to_string(date.year));
  out.AppendLine("%");
  out.AppendLine("% NO RANGECHECK ON IMPORT - PLEASE BE CAREFUL!!!");
  out.AppendLine("%");
  out.AppendLine("% Empty lines, and lines starting with % is comments");
  out.AppendLine("%");
  out.AppendLine("");
  out.AppendLine("%");
  out.Append("% To Import from this file: DRAVLO15 I ");
  out.Append(configName);
  out.Append(" ");
  out.AppendLine(textName);
  out.AppendLine("%");
  out.AppendLine("% When Importing, DRAVLO read the config-file and substitutes with options");
  out.AppendLine("% from this file. So you only have to set the options you wish to configure");
  out.AppendLine("% easily. The best solution is to first Export, Then change what is needed");
  out.AppendLine("% in this file and finally Import back to the config-file.");
  out.AppendLine("%");
  out.AppendLine("");
}

void AppendHeading(BlockWriter& out, std::string_view name) {
  out.Append("\r\n% ");
  out.AppendLine(name);
  out.AppendLine(kRuler);
}

// The line of an element too long for the block (texts at their longest in one record), through
// a string of its own; whether it comes back as AppendValueComingBack says.
bool AppendLongLine(BlockWriter& out, const config::ConfigRecord& record, const config::Row& row,
                    int element) {
  std::string value;
  const bool comesBack = AppendValueComingBack(record, row, element, value);
  out.Append(KeywordText(row.keyword + element));
  out.AppendLine(value);
  return comesBack;
}

// The section's lines; with kNaming, also those not certain to come back into `toCheck`,
// `number` being the number of the section's last line before its first setting.
template <bool kNaming>
void AppendSection(BlockWriter& out, const config::ConfigRecord& record,
                   const config::Section& section, std::vector<LineToCheck>& toCheck,
                   std::uint64_t& number) {
  AppendHeading(out, section.heading);
  number += kHeadingLines;
  for (const config::Row& row : section.rows) {
    const char* const columns = KeywordColumns(row.keyword, row.elements);
    const std::size_t longest = kKeywordWidth + config::LongestValueText(row) + kLineEnd.size();
    const bool inBlock = columns != nullptr && longest <= BlockWriter::kBlockSize;
    for (int element = 0; element < row.elements; ++element) {
      ++number;
      bool comesBack = true;
      if (inBlock) {
        // The keyword's column as the table holds it padded, then the value right after it,
        // then the line end.
        const char* const column = columns + std::size_t{kKeywordWidth} * element;
        char* const line = out.Room(longest);
        std::memcpy(line, column, kKeywordWidth);
        char* const value = line + kKeywordWidth;
        char* const end =
            kNaming ? config::PutValueTextComesBack(record, row, element, value, comesBack)
                    : config::PutValueText(record, row, element, value);
        std::memcpy(end, kLineEnd.data(), kLineEnd.size());
        out.Advance(end + kLineEnd.size());
        comesBack = comesBack &&
                    LineKeepsValue({column, kKeywordWidth}, static_cast<std::size_t>(end - value));
      } else {
        comesBack = AppendLongLine(out, record, row, element);
      }
      if (kNaming && !comesBack) toCheck.push_back({&row, element, number});
    }
  }
}

template <bool kNaming>
std::string Export(const config::ConfigRecord& record, std::string_view configName,
                   std::string_view textName, const platform::Date& date,
                   std::vector<LineToCheck>& toCheck) {
  std::string text;
  text.reserve(kUsualTextSize);
  BlockWriter out(text);
  AppendHead(out, record, configName, textName, date);
  std::uint64_t number = kHeadLines;
  for (const config::Section* section : config::Sections())
    AppendSection<kNaming>(out, record, *section, toCheck, number);
  out.AppendLine("");
  out.Flush();
  return text;
}

}  // namespace

std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date) {
  std::vector<LineToCheck> none;
  return Export<false>(record, configName, textName, date, none);
}

std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date,
                       std::vector<LineToCheck>& toCheck) {
  toCheck.clear();
  return Export<true>(record, configName, textName, date, toCheck);
}

std::vector<SettingChange> SettingChanges(const config::ConfigRecord& before,
                                          const config::ConfigRecord& after, ChangedBy by) {
  std::vector<SettingChange> changes;
  std::string was;
  std::string now;
  for (const config::Section* section : config::Sections()) {
    for (const config::Row& line : section->rows) {
      for (int element = 0; element < line.elements; ++element) {
        if (by == ChangedBy::Bytes && config::SameFieldBytes(before, after, line, element))
          continue;
        was.clear();
        now.clear();
        config::AppendValueText(before, line, element, was);
        config::AppendValueText(after, line, element, now);
        if (by == ChangedBy::Line && was == now) continue;
        const std::string_view keyword = KeywordText(line.keyword + element);
        changes.push_back({line.keyword + element, std::string(keyword).append(was),
                           std::string(keyword).append(now)});
      }
    }
  }
  return changes;
}

}  // namespace dravlo::textfile
