// SPDX-License-Identifier: MIT
#include "text/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace dravlo::text {
namespace {

// The values are 64 bits wide, so one function covers both the largest unsigned 32-bit number,
// 4294967295, and the smallest signed one, -2147483648.
TEST(NumberText, WritesDecimalWithASignOnlyWhenNegative) {
  struct Case {
    std::int64_t value;
    std::string text;
  };
  const std::vector<Case> cases = {{0, "0"},         {7, "7"},
                                   {65535, "65535"}, {4294967295, "4294967295"},
                                   {-5, "-5"},       {-2147483648LL, "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text);
}

// The digits written in place, as std::to_string writes them: every value of 16 bits and
// around, each power of ten and its neighbours, the ends of 64 bits, and random values.
TEST(NumberText, DigitsWrittenInPlaceAreThoseOfToString) {
  std::vector<std::int64_t> values;
  for (std::int64_t v = -70000; v <= 70000; ++v) values.push_back(v);
  // Up to 10^18, the last power of ten of 64 bits (one more step would overflow).
  for (std::int64_t power = 1; power != 0; power = power < 1000000000000000000 ? power * 10 : 0)
    for (std::int64_t v : {power - 1, power, power + 1}) {
      // No step overflows here: the largest magnitude is 10^18 + 1, well inside 64 signed bits.
      // Powers and their neighbours are where the digit count changes, as from 99 to 100, so a
      // wrong length shows up here first.
      values.push_back(v);
      values.push_back(-v);
    }
  // The smallest value has no positive counterpart in 64 signed bits, so a writer that simply
  // negated its input would fail on it. The loops above never reach it.
  values.push_back(std::numeric_limits<std::int64_t>::min());
  values.push_back(std::numeric_limits<std::int64_t>::max());
  // The seed is fixed, so a failing value turns up again on the next run.
  std::mt19937_64 random(5);
  for (int i = 0; i < 100000; ++i) {
    values.push_back(static_cast<std::int64_t>(random()));
    // Random 64-bit values nearly all have 18 or 19 digits; keeping only the low 32 bits of a draw
    // adds shorter numbers of both signs.
    values.push_back(static_cast<std::int32_t>(random()));
  }
  for (std::int64_t value : values) {
    // One character more than the promised room serves as a guard. The smallest 64-bit value is
    // the longest text, 19 digits and a sign, 20 characters.
    char text[kLongestNumberText + 1];
    text[kLongestNumberText] = '#';
    const char* const end = PutNumberText(value, text);
    ASSERT_EQ(std::string_view(text, static_cast<std::size_t>(end - text)), std::to_string(value));
    ASSERT_EQ(text[kLongestNumberText], '#') << value;  // nothing past its room
    ASSERT_EQ(NumberText(value), std::to_string(value));
  }
}

// Hexadecimal digits, a text's underscores and an address written in place, against the forms
// they are made by elsewhere: printf's upper-case digits, a blank replaced by `_`, the numbers
// of an address as std::to_string writes them.
TEST(PutText, HexDigitsUnderscoresAndAddressesAsTheirOwnForms) {
  std::mt19937 random(9);
  for (int i = 0; i < 20000; ++i) {
    // The first sixteen rounds take 0 and then runs of low one bits, 0x3FFFFFFF, 0x0FFFFFFF and so
    // on down to 3 at i = 15, so leading zeros of many lengths occur. Later rounds are random.
    const std::uint32_t value = i < 16 ? (i == 0 ? 0u : 0xFFFFFFFFu >> (2 * i)) : random();
    for (int count = 0; count <= 8; ++count) {
      char expected[16];
      // Keeps the low `count` digits: for count 2 the mask is (1 << 8) - 1 = 0xFF. Count 8 is
      // taken apart because shifting a 32-bit value by 32 is undefined.
      const std::uint64_t low = count == 8 ? value : value & ((std::uint32_t{1} << 4 * count) - 1);
      std::snprintf(expected, sizeof expected, "%0*llX", count,
                    static_cast<unsigned long long>(low));
      // With a width of 0 printf still writes at least one digit, so the wanted text for no digits
      // is set to empty by hand.
      const std::string_view wanted = count == 0 ? std::string_view() : std::string_view(expected);
      char text[8];
      ASSERT_EQ(
          std::string_view(text, static_cast<std::size_t>(PutHexText(value, count, text) - text)),
          wanted);
      ASSERT_EQ(HexText(value, count), wanted);
    }

    // Lengths run from 0 to 39, so the empty text is tried too. About a third of the characters
    // become blanks and the rest may be any byte, including 0 and `_`.
    std::string stored(random() % 40, ' ');
    for (char& c : stored) c = random() % 3 == 0 ? ' ' : static_cast<char>(random() % 256);
    std::string underscored = stored;
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    std::string written(stored.size(), '#');
    // Replacing a blank keeps the length, so the returned end must be exactly the end of a buffer
    // as long as the stored text.
    ASSERT_EQ(PutUnderscoreText(stored, written.data()), written.data() + written.size());
    ASSERT_EQ(written, underscored);

    const auto part = [&random] {
      // The shift of 16 to 31 leaves between 16 bits and 1 bit, so the parts vary in digit count.
      // The zero drawn a quarter of the time makes the omitted point common.
      return static_cast<std::uint16_t>(random() % 4 == 0 ? 0 : random() >> (random() % 16 + 16));
    };
    const NodeAddress address{part(), part(), part(), part()};
    std::string shown = std::to_string(address.zone);
    shown.append(":").append(std::to_string(address.net));
    shown.append("/").append(std::to_string(address.node));
    if (address.point != 0) shown.append(".").append(std::to_string(address.point));
    ASSERT_EQ(NodeAddressText(address), shown);
  }
}

// A number past the limit gives 0 and is not clamped, whatever follows the digits. The limit is on
// the value, not the length: 300 zeros and a 7 still read as 7.
TEST(NumberValue, ReadsTheLeadingDigitRunUpTo2147483647) {
  struct Case {
    std::string text;
    std::uint32_t value;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 0},
      {"-1", 0},
      {"+5", 0},
      {" 5", 0},
      {"$5", 0},
      {"12abc", 12},
      {"007", 7},
      {"0", 0},
      {"300", 300},
      {"65536", 65536},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"99999999999", 0},
      {std::string(40, '9'), 0},
      {std::string(300, '0') + "7", 7},
      {"2147483648x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
}

// The limit depends on the sign: 2147483648 is read only after a minus. The digits must follow
// that minus directly, so a second minus or a blank gives 0.
TEST(SignedNumberValue, ReadsOneLeadingMinusBeforeTheDigitRun) {
  struct Case {
    std::string text;
    std::int64_t value;
  };
  const std::vector<Case> cases = {
      {"-5", -5},
      {"5", 5},
      {"-2147483648", -2147483648LL},
      {"-2147483649", 0},
      {"2147483648", 0},
      {"+5", 0},
      {"--5", 0},
      {"-", 0},
      {"- 5", 0},
      {"-12abc", -12},
      {"-007", -7},
      {"-0", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SignedNumberValue(c.text), c.value) << '"' << c.text << '"';
}

// The two directions are not inverse: a byte of 255 is written as True, which reads back as 1.
// Reading compares the whole text, so a blank or a full stop beside the word gives 0.
TEST(Flag, WritesTrueForAnyNonZeroByteAndReadsOnlyTrueInAnyCase) {
  EXPECT_EQ(FlagText(0), "False");
  EXPECT_EQ(FlagText(1), "True");
  EXPECT_EQ(FlagText(255), "True");

  struct Case {
    std::string text;
    std::uint8_t value;
  };
  const std::vector<Case> cases = {{"true", 1},  {"TRUE", 1},  {"tRuE", 1},  {"True", 1},
                                   {"1", 0},     {"yes", 0},   {"TRUE.", 0}, {"", 0},
                                   {" TRUE", 0}, {"TRUE ", 0}, {"TRU", 0},   {"False", 0}};
  for (const Case& c : cases) EXPECT_EQ(FlagValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(Underscore, BlanksAreWrittenAsUnderscoresAndUnderscoresReadAsBlanks) {
  struct Case {
    std::string stored;
    std::string written;
    std::string readBack;
  };
  const std::vector<Case> cases = {
      {"AT Z", "AT_Z", "AT Z"},
      {"a_b", "a_b", "a b"},  // a stored underscore is written unchanged
                              // and reads as a blank
      {"  ", "__", "  "},
      {"\tx", "\tx", "\tx"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The blank in this prefix must survive, which shows that only the appended part is converted.
    std::string written = "kept ";
    AppendUnderscoreText(c.stored, written);
    EXPECT_EQ(written, "kept " + c.written) << c.stored;
    std::string readBack = c.written;
    UnderscoreValueInPlace(readBack);
    EXPECT_EQ(readBack, c.readBack) << c.written;
  }
}

TEST(HexText, WritesTheLowDigitsInUpperCaseWithLeadingZeros) {
  struct Case {
    std::uint32_t value;
    int count;
    std::string text;
  };
  const std::vector<Case> cases = {
      {1016, 4, "03F8"},
      {255, 2, "FF"},
      {0, 4, "0000"},
      {0x12345678, 2, "78"},
      {0x12345678, 4, "5678"},
      {0xABCDEF01, 8, "ABCDEF01"},
      {0xFFFFFFFF, 8, "FFFFFFFF"},
      {0x0000000A, 8, "0000000A"},
  };
  for (const Case& c : cases) EXPECT_EQ(HexText(c.value, c.count), c.text);
}

// Decimal reading stops at the first non-digit and keeps what it has, but here one bad character
// anywhere makes the whole value 0. Excess length is no error: of nine digits the last eight
// count, so 123456789 gives 0x23456789.
TEST(HexValue, WeighsFromTheLastCharacterAndGivesZeroForAnyBadOne) {
  struct Case {
    std::string text;
    std::uint32_t value;
  };
  const std::vector<Case> cases = {
      {"03f8", 1016},
      {"3F8", 1016},
      {"ff", 255},
      {"aBcD", 0xABCD},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"100000000", 0},  // the ninth character from the end has weight 0
      {"1FFFFFFFF", 0xFFFFFFFF},
      {"123456789", 0x23456789},
      {std::string(300, '1'), 0x11111111},
      {"G00000001", 0},  // a bad character gives 0 even where it would weigh nothing
      {"0G", 0},
      {"$3F8", 0},
      {"3F8 ", 0},
      {"-1", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HexValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexText, ReadsBackThroughHexValue) {
  // All eight digits are asked for, since a smaller count would drop the high ones and the value
  // could not come back.
  for (std::uint32_t value : {0u, 1u, 0x03F8u, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu})
    EXPECT_EQ(HexValue(HexText(value, 8)), value);
}

TEST(NodeAddressText, WritesThePointOnlyWhenItIsNotZero) {
  EXPECT_EQ(NodeAddressText({2, 236, 12, 0}), "2:236/12");
  EXPECT_EQ(NodeAddressText({2, 236, 12, 5}), "2:236/12.5");
  EXPECT_EQ(NodeAddressText({0, 0, 0, 0}), "0:0/0");
  EXPECT_EQ(NodeAddressText({65535, 65535, 65535, 65535}), "65535:65535/65535.65535");
}

// Zone, net, node and point, in that order.
std::vector<int> Parts(const NodeAddress& a) {
  // Widened to a plain list of numbers, so that one comparison covers all four parts and a failure
  // prints them.
  return {a.zone, a.net, a.node, a.point};
}

// An absent part takes its default, but a part whose separator is there with nothing before it is
// 0, as in `:/.`. An empty text, or one with only a domain, gives all zeros without using the
// defaults. The cap of 4096 holds for a default zone too, so 5000 becomes 4096.
TEST(NodeAddressValue, TakesMissingPartsFromTheDefaultsAndCapsTheZone) {
  struct Case {
    std::string text;
    std::uint16_t defaultZone;
    std::uint16_t defaultNet;
    NodeAddress expected;
  };
  // Characters other than digits are skipped within a part, so `z2` gives 2, yet blanks count
  // towards the 20 characters read. Parts keep their low 16 bits: 70000 - 65536 = 4464, and 65536
  // becomes 0. A number past 2147483647 is already 0 before that.
  const std::vector<Case> cases = {
      {"2:236/12.5", 7, 77, {2, 236, 12, 5}},
      {"2:236/12.5@fidonet", 7, 77, {2, 236, 12, 5}},
      {"236/12", 7, 77, {7, 236, 12, 0}},
      {"12", 7, 77, {7, 77, 12, 0}},
      {"2:236", 7, 77, {2, 77, 236, 0}},
      {"2:236/12.5.7", 7, 77, {2, 236, 12, 5}},
      {"9999:1/1", 7, 77, {4096, 1, 1, 0}},
      {"4096:1/1", 7, 77, {4096, 1, 1, 0}},
      {"69632:1/1", 7, 77, {4096, 1, 1, 0}},  // 69632 keeps 4096 as a Word
      {"65537:1/1", 7, 77, {1, 1, 1, 0}},     // the low 16 bits are taken before the cap
      {"236/12", 5000, 77, {4096, 236, 12, 0}},
      {"2:70000/1.65536", 7, 77, {2, 4464, 1, 0}},
      {"", 7, 77, {0, 0, 0, 0}},
      {"@fidonet", 7, 77, {0, 0, 0, 0}},
      {"abc", 7, 77, {7, 77, 0, 0}},
      {"   ", 7, 77, {7, 77, 0, 0}},
      {"z2 : n236 / 12", 7, 77, {2, 236, 12, 0}},
      {":/.", 7, 77, {0, 0, 0, 0}},
      {"2::236/12", 7, 77, {2, 0, 12, 0}},
      {"99999999999:1/1", 7, 77, {0, 1, 1, 0}},
      {"2:236/12.5" + std::string(9, ' ') + "7", 7, 77, {2, 236, 12, 57}},  // 20 characters
      {"2:236/12.5" + std::string(10, ' ') + "7", 7, 77, {2, 236, 12, 5}},  // the 21st is cut
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parts(NodeAddressValue(c.text, c.defaultZone, c.defaultNet)), Parts(c.expected))
        << '"' << c.text << '"';
  }
}

// A text too long for the width keeps its last width - 1 characters behind the mark: 12345 in 4
// gives ?345. The minus counts as a character and can be cut away, so -1000 gives ?000 while -999
// still fits.
TEST(CounterText, RightAlignsAndMarksACutWithAQuestionMark) {
  struct Case {
    std::int32_t value;
    int width;
    std::string text;
  };
  const std::vector<Case> cases = {
      {7, 4, "   7"},
      {1234, 4, "1234"},
      {12345, 4, "?345"},
      {-5, 4, "  -5"},
      {-32768, 4, "?768"},
      {-999, 4, "-999"},
      {-1000, 4, "?000"},
      {0, 4, "   0"},
      {32767, 4, "?767"},
      {42, 1, "?"},
      {2147483647, 11, " 2147483647"},
  };
  for (const Case& c : cases) EXPECT_EQ(CounterText(c.value, c.width), c.text) << c.value;
}

}  // namespace
}  // namespace dravlo::text
