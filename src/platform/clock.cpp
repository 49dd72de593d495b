// SPDX-License-Identifier: MIT
#include "platform/clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

namespace dravlo::platform {
namespace {

// The last year the date line can show in four digits.
constexpr int kLastYear = 9999;

Date FromTm(const std::tm& parts) {
  // tm counts months from 0 and years from 1900, so tm_mon 0 with tm_year 70 becomes month 1 of
  // 1970.
  return {parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900};
}

bool IsDecimal(std::string_view text) {
  // Eighteen digits stay below the long long limit of about 9.2e18, so atoll in Today cannot
  // overflow; an empty text would otherwise pass the loop and read as 0.
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<Date> DateOfEpochSeconds(long long seconds) {
  std::time_t instant = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // Null when the year does not fit tm_year's int, as 18 nines of seconds would give.
  if (gmtime_r(&instant, &parts) == nullptr) return std::nullopt;
  const Date date = FromTm(parts);
  if (date.year > kLastYear) return std::nullopt;
  return date;
}

Date Today() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && IsDecimal(epoch))
    if (std::optional<Date> date = DateOfEpochSeconds(std::atoll(epoch))) return *date;
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return FromTm(parts);
}

}  // namespace dravlo::platform
