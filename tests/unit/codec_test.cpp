// SPDX-License-Identifier: MIT
// The value rules of the settings, one or two rows per rule: given these bytes, the export writes
// this value text; given this line, the import stores these bytes.
#include "config/codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/catalog.h"
#include "config/record.h"
#include "support/config_builder.h"
#include "text/strings.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo {
namespace {

using testing::ConfigBuilder;
using Given = std::function<void(ConfigBuilder&)>;

// An exported setting line has its keyword padded with blanks to this width, and the value text
// begins at index 21. LineOf pads to it and ExportedValue cuts at it, so both depend on the same
// number.
constexpr std::size_t kKeywordColumn = 21;

// Builds the stored form of a Word, low byte first: 1016 is 0x03F8 and becomes the bytes F8 03.
std::string Le16(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}
// The low Word comes first and the casts drop the other half, so 0x80000000 becomes 00 00 00 80.
// Signed values are passed as their two's complement, as 0xFFFFFFFF for -1.
std::string Le32(std::uint32_t value) {
  return Le16(static_cast<std::uint16_t>(value)) + Le16(static_cast<std::uint16_t>(value >> 16));
}
// A stored text: its length byte and its characters.
std::string Txt(std::string_view text) {
  // The length has to fit one byte, so texts up to 255 characters work. An empty text gives a
  // single zero byte, and an expectation built from it therefore says nothing about old characters
  // that still lie behind the length byte.
  return std::string(1, static_cast<char>(text.size())) + std::string(text);
}
// Takes int so that values above 127, such as 171 or 255, can stand in the braces without a
// narrowing error. Each is then cut to one byte.
std::string Raw(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}
// Uses the count constructor because a string made from a literal would end at its first zero
// character.
std::string Zeros(std::size_t count) {
  return std::string(count, '\0');
}

// A row may give nullptr as its setup, which becomes an empty function. Calling that would throw,
// so the test skips it and the row starts from the builder's default block.
config::ConfigRecord RecordOf(const Given& setup) {
  ConfigBuilder builder;
  if (setup) setup(builder);
  return builder.BuildWithoutCheck();
}

// The file names and the date are the same on each call, so two exports differ only through their
// records.
std::string ExportOf(const config::ConfigRecord& record) {
  return textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", {2, 12, 2026});
}

// The setting lines of an exported text, keyed by their keyword column.
std::optional<std::string> LineOf(const std::string& text, std::string_view keyword) {
  // The padded keyword is what gets compared, so the blanks behind it count. A search for MaxCosts
  // does not stop at MaxCostsPerDay, because the character after the name must be a blank.
  std::string column(keyword);
  column.resize(kKeywordColumn, ' ');
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    // A last line without a line end runs to the end of the text. The step of 2 below then puts
    // the position past the end, which finishes the loop.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    // The view points into the caller's text, so the line is copied before it is returned.
    if (line.starts_with(column)) return std::string(line);
    at = end + 2;
  }
  return std::nullopt;
}

// The value text of the keyword's line, as the export writes it from the record.
std::optional<std::string> ExportedValue(const config::ConfigRecord& record,
                                         std::string_view keyword) {
  std::optional<std::string> line = LineOf(ExportOf(record), keyword);
  // A missing line stays distinct from an empty value. The signature of no bytes expects "", which
  // is a line of exactly 21 characters, while an absent keyword gives nullopt and fails the
  // comparison with any string.
  if (!line) return std::nullopt;
  return line->substr(kKeywordColumn);
}

// Adds the line end and imports the single line into the given record in place. Bytes that the
// line does not set keep what the setup put there, which lets a row show what was overwritten and
// what was left.
bool ImportLine(config::ConfigRecord& record, std::string_view line) {
  return textfile::ImportText(record, std::string(line) + "\r\n", nullptr);
}

// Reads through the record's own byte access, so the offsets in the tables are the ones that the
// record and the builder use.
std::string BytesAt(const config::ConfigRecord& record, std::size_t offset, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(record.Byte(offset + i)));
  return out;
}

// Turns bytes into digit pairs, so that a failure shows zeros and control characters legibly: 171
// gives "AB ".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The loop variable must be unsigned. With a signed char, a byte above 127 would be negative and
  // the shift would give an index before the start of the digits.
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
    out.push_back(' ');
  }
  return out;
}

// One run of bytes that a record must hold from an offset on. The length of the string decides how
// many bytes are compared, so each run must list at least one byte to check anything.
struct Expect {
  std::size_t offset;
  std::string bytes;
};

// Uses EXPECT, so a row with several wrong runs reports them all, each with its offset.
void ExpectBytes(const config::ConfigRecord& record, const std::vector<Expect>& expected) {
  for (const Expect& e : expected)
    EXPECT_EQ(Hex(BytesAt(record, e.offset, e.bytes.size())), Hex(e.bytes)) << "at " << e.offset;
}

// ---------------------------------------------------------------------------------------------
// Export

struct ExportCase {
  // Shown by SCOPED_TRACE when a row fails, so it should tell the rule that the row stands for.
  const char* name;
  Given setup;
  std::string_view keyword;
  std::string value;  // the line after its keyword column
};

// The setting has eight groups of a Word and two Bytes, 32 bytes from 349 to 380. Only the first
// group is set by the row: 1016 is $03F8, followed by $04 and $00. The other seven are written as
// zeros, and the blank after the last token belongs to the value.
std::string UArtExpected() {
  std::string value = "$03F8 $04 $00 ";
  for (int group = 2; group <= 8; ++group) value += "$0000 $00 $00 ";
  return value;
}

// Each row builds a record, exports the whole text and compares what follows the keyword column of
// one line. The comparison is exact, so blanks at the end of an expected value matter: some kinds
// write one after each token and others do not. An empty text is written as an underscore in some
// places and as nothing in others, and the rows pin down which.
TEST(CodecExport, ValueTextsFollowTheRulesOfTheirKinds) {
  const std::vector<ExportCase> cases = {
      {"twelve registers, each followed by a blank",
       [](ConfigBuilder& b) {
         // Twelve Words fill 238 to 261, directly before the first note text at 262. Each value
         // differs, so a swapped or shifted register shows.
         for (int k = 0; k < 12; ++k) b.Word(238 + 2 * k, static_cast<std::uint16_t>(k + 1));
       },
       "CustomRegs", "1 2 3 4 5 6 7 8 9 10 11 12 "},
      {"an empty note is written as one underscore",
       [](ConfigBuilder& b) { b.Text(262, "A B").Text(283, "").Text(304, "C"); }, "CustomNote",
       "A_B _ C "},
      {"port groups in hexadecimal, a blank after every token",
       [](ConfigBuilder& b) { b.Word(349, 1016).Byte(351, 4).Byte(352, 0); }, "UArtSettings",
       UArtExpected()},
      {"device: signed token 4, blank letter and empty plain text marked",
       [](ConfigBuilder& b) { b.Dword(404, 0xFFFFFFFF).Byte(410, ' '); }, "Device__1",
       "0 0 _ -1 False 0 _ 0 0 0 False False False 0 False False 0 0 0 False False _ 0"},
      {"device 4 from its own element, blanks of token 22 as underscores",
       [](ConfigBuilder& b) {
         // Devices lie 56 bytes apart from 381, which puts device 4 at 381 + 3 * 56 = 549. Its
         // Dword is then at 549 + 23 = 572, its letter at 549 + 29 = 578 and its token 22 at 549 +
         // 46 = 595. The Dword is written signed and the Word of 65535 unsigned.
         b.Byte(549, 1).Byte(550, 2).Text(551, "COM 1").Dword(572, 0x80000000).Byte(576, 1);
         b.Byte(577, 6).Byte(578, 'L').Byte(579, 8).Word(580, 57600).Word(582, 65535);
         b.Byte(585, 1).Byte(587, 14).Text(595, "A B").Byte(604, 23);
       },
       "Device__4",
       "1 2 COM_1 -2147483648 True 6 L 8 57600 65535 False True False 14 False False 0 0 0 False "
       "False A_B 23"},
      {"a separator as stored", [](ConfigBuilder& b) { b.Text(989, "."); }, "DateSep", "."},
      {"a blank separator as a blank", [](ConfigBuilder& b) { b.Text(995, " "); }, "ThousandSep",
       " "},
      {"a letter as itself", [](ConfigBuilder& b) { b.Byte(974, '#'); }, "TagChar", "#"},
      {"drive mask as eight hexadecimal digits", [](ConfigBuilder& b) { b.Dword(998, 4); },
       "FindDrives", "$00000004"},
      {"status bytes without a trailing blank",
       [](ConfigBuilder& b) { b.Byte(1008, 1).Byte(1009, 2).Byte(1010, 3).Byte(1011, 4); },
       "StatusOnOffline", "1 2 3 4"},
      {"external entry with an empty first text",
       [](ConfigBuilder& b) { b.Text(1012, "").Text(1017, "RUN"); }, "External__1", "_ RUN"},
      {"external entry 12 with an empty second text ends in a blank",
       [](ConfigBuilder& b) { b.Text(1738, "AB").Text(1743, ""); }, "External_12", "AB "},
      {"a toggle byte of 2 is true", [](ConfigBuilder& b) { b.Byte(1804, 2); }, "Sound", "True"},
      {"dialer abort from the last toggle byte",
       [](ConfigBuilder& b) { b.Byte(1856, 1).Byte(1837, 0); }, "DialerAbort", "True"},
      {"append capture from byte 1836", [](ConfigBuilder& b) { b.Byte(1836, 1); }, "AutoAppendCap",
       "True"},
      {"wildcards with an empty first text",
       [](ConfigBuilder& b) { b.Text(3087, "").Text(3100, "C:\\ZIP"); }, "WildCards__1",
       "_ C:\\ZIP"},
      {"wildcards with both texts empty", nullptr, "WildCards_16", "_ "},
      {"signature of no bytes leaves the keyword column alone", nullptr, "Z_Signature", ""},
      {"signature bytes as digit pairs",
       [](ConfigBuilder& b) { b.Byte(4859, 3).Byte(4860, 1).Byte(4861, 171).Byte(4862, 255); },
       "Z_Signature", "01ABFF"},
      {"a signature count above capacity gives its ten bytes",
       [](ConfigBuilder& b) {
         // The count of 200 exceeds the ten bytes at 4860 to 4869. Byte 4870 lies just behind them
         // and holds 0xAA, so reading one byte too many would add AA to the line.
         b.Byte(4859, 200).Byte(4870, 0xAA);
         for (int i = 0; i < 10; ++i) b.Byte(4860 + i, static_cast<std::uint8_t>(0x10 + i));
       },
       "Z_Signature", "10111213141516171819"},
      {"internal protocol 10 from bytes 4892 and 4893",
       [](ConfigBuilder& b) { b.Byte(4892, 1).Byte(4893, 'Z'); }, "Internal__10", "True Z"},
      {"internal protocol with a blank letter", [](ConfigBuilder& b) { b.Byte(4875, ' '); },
       "Internal__1", "False _"},
      {"external protocol record 11 at 4894, empty texts and letter",
       [](ConfigBuilder& b) { b.Byte(4894 + 118, ' '); }, "PRecs__1",
       "_ _ _ False False False False False _ _ _ False "},
      {"external protocol record 22 with its byte run",
       [](ConfigBuilder& b) {
         // External protocol records take 263 bytes each, so the twelfth starts at 4894 + 11 * 263
         // = 7787. Inside a record the letter is at 118, the last flag at 241, the count of the
         // byte run at 242 and the run itself from 243. A count of 2 writes just AB01.
         b.Text(7787, "ZMODEM").Byte(7787 + 118, 'Z').Byte(7787 + 241, 1);
         b.Byte(7787 + 242, 2).Byte(7787 + 243, 0xAB).Byte(7787 + 244, 0x01);
       },
       "PRecs_12", "ZMODEM _ _ False False False False False Z _ _ True AB01"},
      {"terminal entry 3",
       [](ConfigBuilder& b) { b.Byte(8111, 7).Text(8112, "VT 100").Byte(8132, 1); }, "Term__3",
       "7 VT_100 _ True False False False False False False False"},
      {"host external entry with an empty first text",
       [](ConfigBuilder& b) { b.Text(8894, "").Text(8903, "RUN.BAT"); }, "HostExternal__2",
       "_ RUN.BAT"},
      {"mini script 5 from its two parallel texts",
       [](ConfigBuilder& b) { b.Text(10675 + 41 * 4, "").Text(11331 + 41 * 4, "ATDT"); },
       "MiniScript__5", "_ ATDT"},
      {"user record 2, each token followed by a blank",
       [](ConfigBuilder& b) {
         // User records take 190 bytes from 12103, so user 2 starts at 12293. The four Words from
         // 12446 form one token, 2:236/12.5. The last text is empty and is written as nothing, but
         // still gets its blank, which is why the expected line ends in two blanks after the 4.
         b.Text(12293, "Jo Doe").Text(12355, "pw").Byte(12405, 1);
         b.Word(12446, 2).Word(12448, 236).Word(12450, 12).Word(12452, 5);
         b.Byte(12455, 3).Byte(12456, 4);
       },
       "User__2",
       "Jo_Doe _ pw _ True False False False False False False False False False _ 2:236/12.5 "
       "False 3 4  "},
      {"boss record with empty texts",
       [](ConfigBuilder& b) { b.Byte(14368, 3).Byte(14369, 4).Byte(14380, 1); }, "Boss__2",
       "_ _ 3 4 _ False True"},
      {"auto request with an empty text ends in a blank",
       [](ConfigBuilder& b) { b.Byte(15475, 2).Byte(15476, 7); }, "AutoRequest__3", "2 7 "},
      {"list positions, each followed by a blank",
       [](ConfigBuilder& b) {
         // Here the twelve numbers are single bytes, at 15912 to 15923, unlike the registers of
         // CustomRegs, which are Words.
         for (int k = 0; k < 12; ++k) b.Byte(15912 + k, static_cast<std::uint8_t>(k + 1));
       },
       "BBSpos", "1 2 3 4 5 6 7 8 9 10 11 12 "},
      {"negative cost limit",
       [](ConfigBuilder& b) { b.Dword(14045, static_cast<std::uint32_t>(-5)); }, "MaxCosts", "-5"},
      {"lowest 32-bit divisor", [](ConfigBuilder& b) { b.Dword(14073, 0x80000000); },
       "CurrencyDiv2", "-2147483648"},
      {"negative time zone as a signed Word",
       [](ConfigBuilder& b) { b.Word(16625, static_cast<std::uint16_t>(-60)); }, "GMT", "-60"},
      {"fax rate", [](ConfigBuilder& b) { b.Dword(16060, 14400); }, "FaxBPSrate", "14400"},
      {"fax letter", [](ConfigBuilder& b) { b.Byte(16064, 'Y'); }, "FaxECM", "Y"},
      {"fax header as stored, blanks included",
       [](ConfigBuilder& b) { b.Text(16145, "  Fax  from Jo  "); }, "HeaderText",
       "  Fax  from Jo  "},
      {"plain text holding a blank is written whole",
       [](ConfigBuilder& b) { b.Text(16283, "C:\\FAX D:\\X"); }, "FaxFilePath", "C:\\FAX D:\\X"},
  };
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The left side is an optional, so the row also fails when the export has no line for the
    // keyword.
    EXPECT_EQ(ExportedValue(RecordOf(c.setup), c.keyword), c.value);
  }
}

// Checks both directions for the strings numbered 6 to 10. The first five hold other texts, so a
// line written from the wrong half of the array shows LOW instead of AT_Z. Each exported line is
// then imported into a fresh block and must land at its own offset.
TEST(CodecExport, InitStringsSixToTenAreWrittenFromTheirOwnElements) {
  // The strings lie 51 bytes apart from 1857, so the sixth is at 1857 + 5 * 51 = 2112. The offsets
  // are written out so that the expectation does not rest on the same formula as the setup of the
  // first five.
  const std::size_t offsets[] = {2112, 2163, 2214, 2265, 2316};
  const char* keywords[] = {"InitString__6", "InitString__7", "InitString__8", "InitString__9",
                            "InitString_10"};
  ConfigBuilder builder;
  for (int n = 0; n < 5; ++n) {
    builder.Text(1857 + 51 * n, "LOW" + std::to_string(n + 1));
    builder.Text(offsets[n], "AT Z" + std::to_string(n + 6));
  }
  const std::string text = ExportOf(builder.BuildWithoutCheck());
  config::ConfigRecord reread = ConfigBuilder().BuildWithoutCheck();
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(keywords[n]);
    std::optional<std::string> line = LineOf(text, keywords[n]);
    ASSERT_TRUE(line.has_value());
    // The blank inside the text is written as an underscore, and the import below must turn it
    // back into a blank: "AT Z6" goes out as AT_Z6 and is stored as "AT Z6".
    EXPECT_EQ(line->substr(kKeywordColumn), "AT_Z" + std::to_string(n + 6));
    ASSERT_TRUE(ImportLine(reread, *line));
    const std::string stored = Txt("AT Z" + std::to_string(n + 6));
    EXPECT_EQ(BytesAt(reread, offsets[n], stored.size()), stored);
  }
  EXPECT_EQ(BytesAt(reread, 1857, 1), Zeros(1));  // the first five are not touched
}

// ---------------------------------------------------------------------------------------------
// Import

struct ImportCase {
  const char* name;
  // Often fills the target with old values, because a fresh block could not show that a missing or
  // unreadable value really stores its 0 or blank.
  Given setup;  // the block before the line is read
  std::string line;
  // Bytes outside these runs are not checked.
  std::vector<Expect> expect;
};

// `count` characters cycling through the ten from `first` on.
std::string Chars(std::size_t count, char first) {
  // Chars(12, 'a') gives abcdefghijab. Neighbouring characters differ, so a text that is shifted
  // by one position does not compare equal, as it could with one repeated letter.
  std::string out;
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(static_cast<char>(first + static_cast<char>(i % 10)));
  return out;
}

// Each row prepares a record, imports one line into it and compares the listed bytes. The rows
// cover what a kind does with a full line, with missing tokens, with text beyond its capacity and
// with characters that it cannot read.
TEST(CodecImport, LinesStoreTheirValuesByTheRulesOfTheirKinds) {
  // Longer than the ten bytes that a signature keeps. The string of 26 bytes below does the same
  // for the twenty bytes of an external protocol record, and the header of 100 characters for the
  // limit of 76.
  const std::string pairsOf15Bytes = "0102030405060708090A0B0C0D0E0F";
  const std::string pairsOf26Bytes = pairsOf15Bytes + "101112131415161718191A";
  const std::string longHeader = Chars(100, 'a');
  const Given regsOneToTwelve = [](ConfigBuilder& b) {
    // Fills all twelve registers, so that the line with just two numbers must clear the other ten:
    // 5, 6 and then 20 zero bytes.
    for (int k = 0; k < 12; ++k) b.Word(238 + 2 * k, static_cast<std::uint16_t>(k + 1));
  };
  // Zone 2 and net 236 of user 1, whose record starts at 12103 and has its address at 153 within
  // it. An address of 100 alone takes both from here for user 2, giving 2, 236, 100, 0. For user 1
  // itself the same address stores 0, 0, 100, 0.
  const Given firstUserAddress = [](ConfigBuilder& b) { b.Word(12256, 2).Word(12258, 236); };
  // Four texts, ten flags and the fifth text make 15 tokens, so whatever a row appends is read as
  // token 16, the address. The blanks at both ends separate it from the keyword and from that
  // address.
  const std::string userTokens1To15 =
      " a b c d False False False False False False False False False False e ";

  const std::vector<ImportCase> cases = {
      {"registers missing at the end store 0", regsOneToTwelve, "CustomRegs 5 6",
       {{238, Le16(5) + Le16(6) + Zeros(20)}}},
      {"a note given as underscore is one blank",
       [](ConfigBuilder& b) { b.Text(262, "x").Text(283, "y").Text(304, "z"); },
       "CustomNote A_B _ C",
       {{262, Txt("A B")}, {283, Txt(" ")}, {304, Txt("C")}}},
      {"port groups without dollars and in lower case",
       [](ConfigBuilder& b) { b.Dword(349, 0xFFFFFFFF).Dword(353, 0xFFFFFFFF); },
       "UArtSettings 3f8 4 0",
       {{349, Le16(1016) + Raw({4, 0}) + Zeros(4)}}},
      {"a bad hexadecimal character stores 0", [](ConfigBuilder& b) { b.Word(349, 0xFFFF); },
       "UArtSettings $03G8 $04 $00",
       {{349, Le16(0) + Raw({4, 0})}}},
      {"dollars are deleted from the whole value before its words", nullptr,
       "UArtSettings $ 3F8 $ 4 $ 7",
       {{349, Le16(1016) + Raw({4, 7})}}},
      {"device token 4 signed, a missing letter stores a blank",
       [](ConfigBuilder& b) { b.Byte(410, 'X'); }, "Device__1 0 0 _ -1",
       {{383, Txt(" ")}, {404, Le32(0xFFFFFFFF)}, {410, " "}}},
      {"device 4, every token in its place",
       nullptr,
       "Device__4 1 2 COM_1 -2147483648 True 6 L 8 57600 65535 False True False 14 False False 0 "
       "0 0 False False A_B 23",
       {{549, Raw({1, 2}) + Txt("COM 1")},
        {572, Le32(0x80000000) + Raw({1, 6, 'L', 8}) + Le16(57600) + Le16(65535)},
        {584, Raw({0, 1, 0, 14, 0, 0, 0, 0, 0, 0, 0})},
        {595, Txt("A_B")},
        {604, Raw({23})}}},
      {"device letter given as underscore stores a blank", nullptr,
       "Device__1 0 0 x 0 False 0 _ 5", {{410, " "}, {411, Raw({5})}}},
      {"device token 22 given as underscore stores an empty text",
       [](ConfigBuilder& b) { b.Text(427, "OLD"); },
       "Device__1 0 0 x 0 False 0 L 0 0 0 False False False 0 False False 0 0 0 False False _ 9",
       {{427, Txt("")}, {436, Raw({9})}}},
      {"device token 22 is cut to 8 and token 23 keeps its byte", nullptr,
       "Device__1 0 0 x 0 False 0 L 0 0 0 False False False 0 False False 0 0 0 False False "
       "ABCDEFGHIJ 9",
       {{427, Txt("ABCDEFGH")}, {436, Raw({9})}}},
      {"a device line stopping after token 10 clears the tokens after it",
       [](ConfigBuilder& b) {
         // Device 2 starts at 437, so this sets 472 to 492 to 1: the eleven bytes of tokens 11 to
         // 21, the whole text of token 22 and the byte of token 23. The line stops at token 10,
         // and the expected zeros can come only from the import clearing them.
         for (int i = 35; i <= 55; ++i) b.Byte(437 + static_cast<std::size_t>(i), 1);
       },
       "Device__2 1 2 X 4 True 6 L 8 9 10",
       {{437, Raw({1, 2}) + Txt("X")},
        {460, Le32(4) + Raw({1, 6, 'L', 8}) + Le16(9) + Le16(10)},
        {472, Zeros(11)},
        {483, Txt("")},
        {492, Zeros(1)}}},
      {"a separator keeps the first character of its word",
       [](ConfigBuilder& b) { b.Text(989, "."); }, "DateSep -x", {{989, Txt("-")}}},
      {"a separator without a word stores one blank", [](ConfigBuilder& b) { b.Text(995, "."); },
       "ThousandSep   ", {{995, Txt(" ")}}},
      {"a letter keeps the first character of its word", nullptr, "TagChar ab", {{974, "a"}}},
      {"a letter without a word stores a blank", [](ConfigBuilder& b) { b.Byte(974, 'x'); },
       "TagChar", {{974, " "}}},
      {"drive mask without dollar", nullptr, "FindDrives 4", {{998, Le32(4)}}},
      {"drive mask with a short dollar form", nullptr, "FindDrives $4", {{998, Le32(4)}}},
      {"drive mask as written", nullptr, "FindDrives $00000004", {{998, Le32(4)}}},
      {"drive mask with a bad digit stores 0", [](ConfigBuilder& b) { b.Dword(998, 0xFFFFFFFF); },
       "FindDrives $0000000G", {{998, Le32(0)}}},
      {"status bytes", nullptr, "StatusOnOffline 1 2 3 4", {{1008, Raw({1, 2, 3, 4})}}},
      {"external entry: an underscore reads back as one blank", nullptr, "External__1 _ RUN",
       {{1012, Txt(" ")}, {1017, Txt("RUN")}}},
      {"external entry 12: no second word stores an empty text",
       [](ConfigBuilder& b) { b.Text(1743, "OLD"); }, "External_12 AB ",
       {{1738, Txt("AB")}, {1743, Txt("")}}},
      {"a toggle stores 1 for true", [](ConfigBuilder& b) { b.Byte(1804, 2); }, "Sound True",
       {{1804, Raw({1})}}},
      {"dialer abort stores into byte 1856", nullptr, "DialerAbort True",
       {{1836, Zeros(1)}, {1837, Zeros(1)}, {1856, Raw({1})}}},
      {"append capture stores into byte 1836", nullptr, "AutoAppendCap True",
       {{1836, Raw({1})}, {1856, Zeros(1)}}},
      {"wildcards with an empty first text", nullptr, "WildCards__1 _ C:\\ZIP",
       {{3087, Txt(" ")}, {3100, Txt("C:\\ZIP")}}},
      {"signature in lower case", nullptr, "Z_Signature 01abff", {{4859, Raw({3, 1, 171, 255})}}},
      {"signature with an odd last digit", nullptr, "Z_Signature 01ABF", {{4859, Raw({2, 1, 171})}}},
      {"signature with a bad pair", nullptr, "Z_Signature 01XYFF",
       {{4859, Raw({3, 1, 0, 255})}}},
      {"signature beyond its capacity keeps ten bytes",
       [](ConfigBuilder& b) { b.Byte(4870, 0x5A); }, "Z_Signature " + pairsOf15Bytes,
       {{4859, Raw({10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x5A})}}},
      {"signature without a word has no bytes", [](ConfigBuilder& b) { b.Byte(4859, 3); },
       "Z_Signature", {{4859, Zeros(1)}}},
      {"internal protocol 10", nullptr, "Internal__10 True Z", {{4892, Raw({1, 'Z'})}}},
      {"internal protocol letter given as underscore", nullptr, "Internal__10 True _",
       {{4892, Raw({1, ' '})}}},
      {"internal protocol letter missing", [](ConfigBuilder& b) { b.Byte(4893, 'Q'); },
       "Internal__10 True", {{4892, Raw({1, ' '})}}},
      {"external protocol record 11 from underscores",
       [](ConfigBuilder& b) { b.Byte(4894 + 242, 5); },
       "PRecs__1 _ _ _ False False False False False _ _ _ False ",
       {{4894, Txt(" ")},
        {4915, Txt(" ")},
        {4956, Txt(" ")},
        {5007, Zeros(5) + " " + Txt(" ")},
        {5074, Txt(" ")},
        {5135, Raw({0, 0})}}},
      {"external protocol byte run beyond its capacity keeps twenty bytes",
       [](ConfigBuilder& b) { b.Byte(5157, 0x77); },
       "PRecs__1 a b c False False False False False L d e False " + pairsOf26Bytes,
       {{5136, Raw({20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                    0x77})}}},
      {"terminal line stopping after token 3 clears its flags",
       [](ConfigBuilder& b) {
         // Sets the eight flags at 8132 to 8139, which the line does not mention, so their
         // expected zeros prove that the import cleared them.
         for (int i = 0; i < 8; ++i) b.Byte(8132 + static_cast<std::size_t>(i), 1);
       },
       "Term__3 7 VT_100 ANSI",
       {{8111, Raw({7}) + Txt("VT 100")}, {8123, Txt("ANSI")}, {8132, Zeros(8)}}},
      {"host external entry", nullptr, "HostExternal__2 _ RUN.BAT",
       {{8894, Txt(" ")}, {8903, Txt("RUN.BAT")}}},
      {"mini script 5 into both parallel texts", nullptr, "MiniScript__5 _ ATDT",
       {{10675 + 41 * 4, Txt(" ")}, {11331 + 41 * 4, Txt("ATDT")}}},
      {"user 2 address takes zone and net of user 1", firstUserAddress,
       "User__2" + userTokens1To15 + "100",
       {{12446, Le16(2) + Le16(236) + Le16(100) + Le16(0)}}},
      {"user 1 address of a node alone has zone and net 0", firstUserAddress,
       "User__1" + userTokens1To15 + "100",
       {{12256, Le16(0) + Le16(0) + Le16(100) + Le16(0)}}},
      {"boss texts given as underscores: stored as one blank, then emptied; fifth one blank",
       [](ConfigBuilder& b) { b.Text(14325, "XX").Text(14342, "YY").Text(14370, "Z"); },
       "Boss__2 _ _ 3 4 _ False True",
       {{14325, Raw({0, ' ', 'X'})}, {14342, Raw({0, ' ', 'Y'})}, {14368, Raw({3, 4}) + Txt(" ")}, {14379, Raw({0, 1})}}},
      {"auto request with no third word stores an empty text",
       [](ConfigBuilder& b) { b.Text(15477, "OLD"); }, "AutoRequest__3 2 7 ",
       {{15475, Raw({2, 7}) + Txt("")}}},
      {"auto request text is stored as is", nullptr, "AutoRequest__3 2 7 A_B",
       {{15475, Raw({2, 7}) + Txt("A_B")}}},
      {"list positions missing at the end store 0",
       [](ConfigBuilder& b) {
         // As with the registers, all positions start nonzero, so the ten that the line leaves out
         // must be set to 0 by the import.
         for (int k = 0; k < 12; ++k) b.Byte(15912 + k, static_cast<std::uint8_t>(k + 1));
       },
       "BBSpos 5 6", {{15912, Raw({5, 6}) + Zeros(10)}}},
      {"cost limit above 16 bits", nullptr, "MaxCosts 100000", {{14045, Le32(100000)}}},
      {"negative cost limit", nullptr, "MaxCosts -5", {{14045, Le32(0xFFFFFFFB)}}},
      {"lowest cost limit", nullptr, "MaxCostsPerDay -2147483648", {{14059, Le32(0x80000000)}}},
      {"two minus signs read as 0", [](ConfigBuilder& b) { b.Dword(14063, 9); },
       "MaxCostsPerDayUsed --5", {{14063, Le32(0)}}},
      {"negative time zone", nullptr, "GMT -60", {{16625, Le16(0xFFC4)}}},
      {"a plus sign reads as 0", [](ConfigBuilder& b) { b.Word(16625, 9); }, "GMT +5",
       {{16625, Le16(0)}}},
      {"fax header keeps inner and trailing blanks", nullptr, "HeaderText     Fax  from Jo  ",
       {{16145, Txt("Fax  from Jo  ")}}},
      {"fax header is cut to 76", nullptr, "HeaderText   " + longHeader,
       {{16145, Txt(longHeader.substr(0, 76))}}},
      {"fax sender keeps its trailing blanks", nullptr, "FaxFrom   Jo Doe   ",
       {{16538, Txt("Jo Doe   ")}}},
      {"fax path keeps its first word", nullptr, "FaxFilePath C:\\FAX D:\\X",
       {{16283, Txt("C:\\FAX")}}},
      {"fax letter from its word", nullptr, "FaxECM Yes", {{16064, "Y"}}},
      {"fax rate", nullptr, "FaxBPSrate 14400", {{16060, Le32(14400)}}},
      {"a Byte keeps the low 8 bits", nullptr, "C_Menus 300", {{333, Raw({44})}}},
      {"a Word keeps the low 16 bits", [](ConfigBuilder& b) { b.Word(232, 7); },
       "ScreenBlankSeconds 65536", {{232, Le16(0)}}},
      {"a plain text keeps its first word", nullptr, "PauseChar a b", {{949, Txt("a")}}},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.name);
    config::ConfigRecord record = RecordOf(c.setup);
    // Rows with unreadable values expect true as well: a bad digit stores 0 and does not make the
    // import of the line fail. A false result ends the whole test here, so the rows after it do
    // not run.
    ASSERT_TRUE(ImportLine(record, c.line)) << c.line;
    ExpectBytes(record, c.expect);
  }
}

// ---------------------------------------------------------------------------------------------
// Export, then import of the exported text

struct RoundTripCase {
  const char* name;
  Given setup;
  // Both ends are included, so {995, 996} is two bytes: the length and the one character of a
  // separator.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // first and last byte
};

// Exports the record and imports the whole text into a block that has only the header.
config::ConfigRecord Reimported(const config::ConfigRecord& record) {
  // Starting from a fresh block means that a set value found afterwards came through the text and
  // not from the original record.
  config::ConfigRecord reread = ConfigBuilder().BuildWithoutCheck();
  // This has to be EXPECT, since ASSERT needs a function that returns void.
  EXPECT_TRUE(textfile::ImportText(reread, ExportOf(record), nullptr));
  return reread;
}

// Each row exports a record, imports the complete text and compares byte ranges with the original.
// The rows keep to values that survive the text form. Some do not: an empty text written as an
// underscore reads back as one blank in several settings.
TEST(CodecRoundTrip, ValuesTheTextFormCarriesComeBack) {
  const std::vector<RoundTripCase> cases = {
      {"a blank separator", [](ConfigBuilder& b) { b.Text(995, " "); }, {{995, 996}}},
      {"a blank letter on its own line", [](ConfigBuilder& b) { b.Byte(974, ' '); }, {{974, 974}}},
      {"negative signed numbers",
       [](ConfigBuilder& b) {
         // Covers both signed widths: -5 is stored as 0xFFFFFFFB, and -720 as the Word 0xFD30. The
         // lowest 32-bit value is included because its positive counterpart does not fit 32 signed
         // bits.
         b.Dword(14045, static_cast<std::uint32_t>(-5)).Dword(14059, 0x80000000);
         b.Dword(16060, static_cast<std::uint32_t>(-1));
         b.Word(16625, static_cast<std::uint16_t>(-720));
       },
       {{14045, 14048}, {14059, 14062}, {16060, 16063}, {16625, 16626}}},
      {"a device with a blank letter and an empty plain text",
       [](ConfigBuilder& b) {
         // The first text gets COM1 because an empty one would come back as a single blank. The
         // text at 427 can stay empty, since an underscore there stores an empty text, and the
         // blank letter returns as a blank.
         b.Byte(381, 1).Text(383, "COM1").Dword(404, static_cast<std::uint32_t>(-7));
         b.Byte(410, ' ').Byte(436, 42);
       },
       {{381, 436}}},
      {"a device text of eight characters",
       [](ConfigBuilder& b) {
         // Eight characters fill token 22 completely, 428 to 435, right up to token 23 at 436. A
         // text stored one character too long would run into that byte.
         b.Text(383, "COM1").Byte(410, 'L').Text(427, "ABCDEFGH").Byte(436, 1);
       },
       {{381, 436}}},
      {"a signature of ten bytes",
       [](ConfigBuilder& b) {
         // Ten is the full capacity, so the count byte and all ten bytes behind it must return.
         b.Byte(4859, 10);
         for (int i = 0; i < 10; ++i) b.Byte(4860 + i, static_cast<std::uint8_t>(0xF0 + i));
       },
       {{4859, 4869}}},
      {"a user address with its point",
       [](ConfigBuilder& b) {
         // These are the five texts of user 1 that are written as an underscore when empty.
         // Filling them keeps the comparison of the whole record independent of how an underscore
         // is read back. The sixth, at 12267, stays empty, as it is written without an underscore.
         for (std::size_t at : {12103u, 12134u, 12165u, 12190u, 12225u}) b.Text(at, "x");
         b.Word(12256, 2).Word(12258, 236).Word(12260, 12).Word(12262, 5);
       },
       {{12103, 12292}}},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const config::ConfigRecord original = RecordOf(c.setup);
    const config::ConfigRecord reread = Reimported(original);
    for (auto [first, last] : c.ranges) {
      const std::size_t count = last - first + 1;
      // Ranges that span a whole record include the unused bytes behind short texts, so those must
      // match too and not just the visible values.
      EXPECT_EQ(Hex(BytesAt(reread, first, count)), Hex(BytesAt(original, first, count)))
          << "bytes " << first << " to " << last;
    }
  }
}

// Sends the longest form of an external protocol record through export and import, to show that no
// part of a line behind column 255 is lost or cut.
TEST(CodecRoundTrip, FullLengthExternalProtocolLineImportsWhole) {
  constexpr std::size_t kRecord = 4894;
  ConfigBuilder builder;
  builder.Text(kRecord, std::string(20, 'A'))
      .Text(kRecord + 21, std::string(40, 'B'))
      .Text(kRecord + 62, std::string(50, 'C'))
      .Byte(kRecord + 118, 'L')
      .Text(kRecord + 119, std::string(60, 'D'))
      .Text(kRecord + 180, Chars(60, 'a'))
      .Byte(kRecord + 241, 1)
      .Byte(kRecord + 242, 20);
  // Fills the run to its capacity of twenty bytes, 243 to 262 within the record, which are also
  // the record's last bytes.
  for (int i = 0; i < 20; ++i) builder.Byte(kRecord + 243 + i, static_cast<std::uint8_t>(0xE0 + i));
  const config::ConfigRecord original = builder.BuildWithoutCheck();

  std::optional<std::string> line = LineOf(ExportOf(original), "PRecs__1");
  ASSERT_TRUE(line.has_value());
  // 334 characters with every flag false; the last flag is true, so that a token read from
  // after column 255 shows.
  EXPECT_EQ(line->size(), 333u);

  config::ConfigRecord reread = ConfigBuilder().BuildWithoutCheck();
  ASSERT_TRUE(ImportLine(reread, *line));
  // 263 bytes are the whole record, from the first text's length byte to the last byte of the run.
  EXPECT_EQ(Hex(BytesAt(reread, kRecord, 263)), Hex(BytesAt(original, kRecord, 263)));
}

// Does the same for a user record, where a complete text, not just part of one, has to be read
// from behind column 255. The Words of the address are large to make their token long:
// 4096:65535/65535.9.
TEST(CodecRoundTrip, UserLineLongerThan255ImportsWhole) {
  constexpr std::size_t kRecord = 12103 + 190;  // User__2
  ConfigBuilder builder;
  builder.Text(kRecord, Chars(30, 'A'))
      .Text(kRecord + 31, Chars(30, 'a'))
      .Text(kRecord + 62, std::string(24, 'p'))
      .Text(kRecord + 87, std::string(24, 'q'))
      .Byte(kRecord + 121, 1)
      .Text(kRecord + 122, std::string(30, 'r'))
      .Word(kRecord + 153, 4096)
      .Word(kRecord + 155, 65535)
      .Word(kRecord + 157, 65535)
      .Word(kRecord + 159, 9)
      .Byte(kRecord + 161, 1)
      .Byte(kRecord + 162, 255)
      .Byte(kRecord + 163, 254)
      .Text(kRecord + 164, Chars(25, 'K'));
  const config::ConfigRecord original = builder.BuildWithoutCheck();

  std::optional<std::string> line = LineOf(ExportOf(original), "User__2");
  ASSERT_TRUE(line.has_value());
  // The last text is 25 characters and one blank follows it. With everything before it at its
  // chosen length, it starts at column 256 and the line has 281 characters, just enough for this
  // check. Shortening any value above would break it.
  EXPECT_GT(line->size(), 255u + 25u);  // the last text lies wholly after column 255

  config::ConfigRecord reread = ConfigBuilder().BuildWithoutCheck();
  ASSERT_TRUE(ImportLine(reread, *line));
  // The last text starts at 164 and takes its length byte and 25 characters, so 190 bytes cover
  // the record to its end.
  EXPECT_EQ(Hex(BytesAt(reread, kRecord, 190)), Hex(BytesAt(original, kRecord, 190)));
}

// The flag reader against its definition: a word whose characters upper-case (in the code page)
// to TRUE stores 1, one that gives FALSE stores 0, both clean; any other word stores 0 and is not
// clean. Every mix of cases of the two words, and each of their characters replaced by each of
// the 256 bytes.
TEST(CodecFlags, AFlagIsReadByTheCapitalsOfItsCharacters) {
  // Fetches the target of Sound once, so that the loop below can call StoreValue directly and see
  // its clean result, which ImportLine does not return.
  const config::KeywordTarget target = config::TargetOf(textfile::LookupKeyword("SOUND"));
  // The target's line is dereferenced for each word below, so the test has to stop here if the
  // lookup gave none.
  ASSERT_NE(target.line, nullptr);
  std::vector<std::string> words;
  for (const std::string base : {"true", "false"}) {
    // Each bit of mix makes one letter a capital: 5 is binary 101 and turns true into TrUe. That
    // gives 16 forms of true and 32 of false.
    for (unsigned mix = 0; mix < (1u << base.size()); ++mix) {
      std::string word = base;
      for (std::size_t i = 0; i < word.size(); ++i)
        if ((mix >> i & 1) != 0) word[i] = static_cast<char>(word[i] - 'a' + 'A');
      words.push_back(word);
    }
    for (std::size_t i = 0; i < base.size(); ++i)
      for (int c = 0; c < 256; ++c) {
        std::string word = base;
        // Runs through all byte values, including zero, the blank and those above 127, which adds
        // 4 * 256 + 5 * 256 = 2304 words.
        word[i] = static_cast<char>(c);
        words.push_back(word);
      }
  }
  for (const std::string& word : words) {
    std::string capitals;
    // The expectation uses the code page's own capitals, so a byte above 127 counts as a letter of
    // the word just when UpperChar maps it to that letter.
    for (char c : word) capitals.push_back(text::UpperChar(c));
    config::ConfigRecord record;
    // 7 is neither of the two values that a flag stores, so a word that leaves the byte alone
    // fails even where 0 is expected.
    record.SetByte(1804, 7);
    const bool clean = config::StoreValue(record, *target.line, target.element, " " + word).clean;
    EXPECT_EQ(record.Byte(1804), capitals == "TRUE" ? 1 : 0) << word;
    // FALSE and an unreadable word both store 0, and clean is what tells them apart.
    EXPECT_EQ(clean, capitals == "TRUE" || capitals == "FALSE") << word;
  }
}

}  // namespace
}  // namespace dravlo
