// SPDX-License-Identifier: MIT
#include "textfile/export.h"

#include "config/catalog.h"
#include "config/codec.h"
#include "textfile/export_check.h"
#include "textfile/keywords.h"

namespace dravlo::textfile {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kRuler = "%------------------| |-->";
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void AppendLine(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

void AppendHead(std::string& out, const config::ConfigRecord& record, std::string_view configName,
                std::string_view textName, const platform::Date& date) {
  AppendLine(out, "%");
  // \xFE: character 254 of the code page, a small square, written as that byte.
  AppendLine(out, "% --- DRAVLO \xFE Corvane easy configuration \xFE Another Corvane utility ---");
  AppendLine(out, "%");
  out.append("% Configuration Exported from ").append(configName).append(" Version ");
  AppendLine(out, record.Text(config::kVersionTextOffset));
  const std::string_view month = date.month >= 1 && date.month <= 12 ? kMonths[date.month - 1] : "";
  out.append("% Exported ").append(std::to_string(date.day)).append("-").append(month);
  out.append("-");
  AppendLine(out, std::to_string(date.year));
  AppendLine(out, "%");
  AppendLine(out, "% NO RANGECHECK ON IMPORT - PLEASE BE CAREFUL!!!");
  AppendLine(out, "%");
  AppendLine(out, "% Empty lines, and lines starting with % is comments");
  AppendLine(out, "%");
  AppendLine(out, "");
  AppendLine(out, "%");
  out.append("% To Import from this file: DRAVLO15 I ").append(configName).append(" ");
  AppendLine(out, textName);
  AppendLine(out, "%");
  AppendLine(out, "% When Importing, DRAVLO read the config-file and substitutes with options");
  AppendLine(out, "% from this file. So you only have to set the options you wish to configure");
  AppendLine(out, "% easily. The best solution is to first Export, Then change what is needed");
  AppendLine(out, "% in this file and finally Import back to the config-file.");
  AppendLine(out, "%");
  AppendLine(out, "");
}

void AppendHeading(std::string& out, std::string_view name) {
  AppendLine(out, "");
  out.append("% ");
  AppendLine(out, name);
  AppendLine(out, kRuler);
}

// The section's lines; with `toCheck`, also those not certain to come back, `number` being the
// number of the section's last line before its first setting.
void AppendSection(std::string& out, const config::ConfigRecord& record,
                   const config::Section& section, std::vector<LineToCheck>* toCheck,
                   std::uint64_t& number) {
  AppendHeading(out, section.heading);
  number += kHeadingLines;
  for (const config::Row& line : section.rows) {
    for (int element = 0; element < line.elements; ++element) {
      ++number;
      out.append(KeywordText(line.keyword + element));
      if (toCheck == nullptr) {
        config::AppendValueText(record, line, element, out);
      } else if (!AppendValueComingBack(record, line, element, out)) {
        toCheck->push_back({&line, element, number});
      }
      out.append(kLineEnd);
    }
  }
}

std::string Export(const config::ConfigRecord& record, std::string_view configName,
                   std::string_view textName, const platform::Date& date,
                   std::vector<LineToCheck>* toCheck) {
  std::string out;
  out.reserve(64 * 1024);
  AppendHead(out, record, configName, textName, date);
  std::uint64_t number = kHeadLines;
  for (const config::Section* section : config::Sections())
    AppendSection(out, record, *section, toCheck, number);
  AppendLine(out, "");
  return out;
}

}  // namespace

std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date) {
  return Export(record, configName, textName, date, nullptr);
}

std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date,
                       std::vector<LineToCheck>& toCheck) {
  toCheck.clear();
  return Export(record, configName, textName, date, &toCheck);
}

std::vector<SettingChange> SettingChanges(const config::ConfigRecord& before,
                                          const config::ConfigRecord& after) {
  std::vector<SettingChange> changes;
  std::string was;
  std::string now;
  for (const config::Section* section : config::Sections()) {
    for (const config::Row& line : section->rows) {
      for (int element = 0; element < line.elements; ++element) {
        was.clear();
        now.clear();
        config::AppendValueText(before, line, element, was);
        config::AppendValueText(after, line, element, now);
        if (was == now) continue;
        const std::string_view keyword = KeywordText(line.keyword + element);
        changes.push_back({line.keyword + element, std::string(keyword).append(was),
                           std::string(keyword).append(now)});
      }
    }
  }
  return changes;
}

}  // namespace dravlo::textfile
