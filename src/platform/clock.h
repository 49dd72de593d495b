// SPDX-License-Identifier: MIT
// Today's date for the export head.
#pragma once

#include <optional>

namespace dravlo::platform {

struct Date {
  int day;    // 1 to 31
  int month;  // 1 to 12
  int year;   // in full
};

// The local date from the system clock; when SOURCE_DATE_EPOCH holds a decimal number of
// seconds whose date can be shown, that instant's date in UTC instead, so that builds and tests
// are reproducible. Any other value is ignored.
Date Today();

// The UTC date of an instant in seconds since 1970; nothing when it lies past the year 9999.
std::optional<Date> DateOfEpochSeconds(long long seconds);

}  // namespace dravlo::platform
