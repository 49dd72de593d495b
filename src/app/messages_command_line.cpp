// SPDX-License-Identifier: MIT
#include "app/messages_command_line.h"

#include <array>

#include "app/version.h"
#include "config/container.h"
#include "text/codepage.h"
#include "text/codepage_table.h"

namespace dravlo::app::messages {
namespace {

// \xFE: character 254, a small square.
constexpr std::string_view kBannerTitleHead =
    " DRAVLO \xFE Corvane import/export configuration from/to textfile \xFE Version ";

// The banner's bytes as a console shows them, made when the program is compiled.
struct BannerText {
  std::array<char, 1024> bytes{};
  std::size_t size = 0;

  constexpr void Put(char c) { bytes[size++] = c; }
  constexpr void PutBytes(std::string_view text) {
    for (char c : text) Put(c);
  }
  // Code-page text: on a UTF-8 console its UTF-8 glyphs. Every other console shows the banner's
  // characters (printable ASCII and characters from 160 up) as the bytes they are: a control
  // character or one of 128 to 159 in it does not compile.
  constexpr void PutCodePage(std::string_view text, bool glyphs) {
    for (char c : text) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 32 || code == 127 || (code >= 128 && code < 160))
        throw "the banner holds a character that a console shows in another form";
      if (glyphs && code >= 128) {
        size += text::PutUtf8(text::kCodePageUpperHalf[code - 128], bytes.data() + size);
      } else {
        Put(c);
      }
    }
  }
  constexpr std::string_view View() const { return {bytes.data(), size}; }
};

constexpr BannerText MakeBanner(bool glyphs) {
  BannerText banner;
  banner.Put('\r');  // a prompt's line that a terminal left unfinished starts again
  for (int line = 0; line < 3; ++line) {
    if (line == 1) {
      banner.PutCodePage(kBannerTitleHead, glyphs);
      banner.PutCodePage(config::kCurrentVersion, glyphs);
    } else {
      for (std::size_t i = 0; i < kBannerWidth; ++i)
        banner.PutCodePage(std::string_view(&kBoxLine, 1), glyphs);
    }
    banner.PutBytes("\r\n");
  }
  banner.PutBytes("\r\n");
  return banner;
}

constexpr BannerText kBannerShownAsBytes = MakeBanner(false);
constexpr BannerText kBannerShownAsGlyphs = MakeBanner(true);

}  // namespace

std::string BannerTitle() {
  return std::string(kBannerTitleHead) + std::string(config::kCurrentVersion);
}
std::string_view Banner(bool glyphs) {
  return glyphs ? kBannerShownAsGlyphs.View() : kBannerShownAsBytes.View();
}

std::string VersionLine() {
  return "dravlo " + std::string(kToolVersion);
}

std::string Why(std::string_view reason) {
  return "dravlo: " + std::string(reason) + "\n";
}

std::string UnknownOption(std::string_view option) {
  return Why("unknown option " + std::string(option));
}
std::string OptionNeedsValue(std::string_view option) {
  return Why("option " + std::string(option) + " needs a value");
}
std::string OptionTakesNoValue(std::string_view option) {
  return Why("option " + std::string(option) + " takes no value");
}
std::string UnknownEncoding(std::string_view value) {
  return Why("unknown encoding " + std::string(value) + " (CP865 or UTF-8)");
}
std::string OptionDoesNotApply(std::string_view option, std::string_view command) {
  return Why("option " + std::string(option) + " does not apply to " + std::string(command));
}
std::string UnknownCommand(std::string_view word) {
  return Why("unknown command " + std::string(word));
}
std::string ExtraArgument(std::string_view word) {
  return Why("extra argument " + std::string(word));
}

}  // namespace dravlo::app::messages
