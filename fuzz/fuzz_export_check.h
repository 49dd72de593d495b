// The export on any block with a valid header and check value: the text file holds the head,
// the 25 headings and every keyword's line in their order, ends with its closing empty line,
// and importing it back into the block changes no byte that no keyword names.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/catalog.h"
#include "config/container.h"
#include "config/record.h"
#include "platform/clock.h"
#include "support/generators.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo::fuzzing {

// The input cut or padded with zeros to 16777 bytes, then given a valid header and check value.
inline config::ConfigRecord ExportInput(std::span<const std::uint8_t> data) {
  config::ConfigRecord record;
  std::copy_n(data.begin(), std::min(data.size(), config::kConfigSize), record.Bytes().begin());
  testing::SetValidHeader(record);
  config::StoreCheck(record);
  return record;
}

// An empty text when every check holds, else what went wrong.
inline std::string CheckExport(std::span<const std::uint8_t> data) {
  const config::ConfigRecord record = ExportInput(data);
  const std::string text =
      textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", platform::Date{2, 12, 2026});

  if (!text.starts_with("%\r\n% --- DRAVLO ")) return "the text does not start with the head";
  if (!text.ends_with("\r\n\r\n")) return "the text does not end with its closing empty line";
  std::size_t at = 0;
  for (const config::Section* section : config::Sections()) {
    const std::string heading =
        "\r\n\r\n% " + std::string(section->heading) + "\r\n%------------------| |-->\r\n";
    at = text.find(heading, at);
    if (at == std::string::npos) return "heading [" + std::string(section->heading) + "] missing";
    for (const config::Line& line : section->lines)
      for (int element = 0; element < line.elements; ++element) {
        const int keyword = line.keyword + element;
        at = text.find("\r\n" + std::string(textfile::KeywordText(keyword)), at);
        if (at == std::string::npos)
          return "the line of keyword " + std::to_string(keyword) + " missing or out of order";
      }
  }

  config::ConfigRecord back = record;
  textfile::ImportText(back, text, nullptr);  // stray line ends in texts may split lines
  if (auto offset = testing::FirstUnnamedDifference(record, back))
    return "byte " + std::to_string(*offset) + ", named by no keyword, changed on import";
  return {};
}

}  // namespace dravlo::fuzzing
