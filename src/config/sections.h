// SPDX-License-Identifier: MIT
// The 25 sections of the text file, one table each, defined in config/sections/*.cpp.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {

extern const Section kScreenAndColours;   // sections/screen.cpp
extern const Section kCommunications;     // sections/screen.cpp
extern const Section kGeneralOptions1;    // sections/general.cpp
extern const Section kGeneralOptions2;    // sections/general.cpp
extern const Section kExternalSupport;    // sections/general.cpp
extern const Section kTogglesLeft;        // sections/toggles.cpp
extern const Section kTogglesMiddle;      // sections/toggles.cpp
extern const Section kTogglesRight;       // sections/toggles.cpp
extern const Section kModemAndDialing;    // sections/modem.cpp
extern const Section kFilenamesAndPaths;  // sections/paths.cpp
extern const Section kAsciiTransfers;     // sections/transfers.cpp
extern const Section kZmodemInternal;     // sections/transfers.cpp
extern const Section kInternalProtocols;  // sections/transfers.cpp
extern const Section kExternalProtocols;  // sections/transfers.cpp
extern const Section kProtocols;          // sections/transfers.cpp
extern const Section kTerminals;          // sections/transfers.cpp
extern const Section kHostmode;           // sections/host.cpp
extern const Section kAutologin;          // sections/host.cpp
extern const Section kUsers;              // sections/host.cpp
extern const Section kCostManagement;     // sections/points.cpp
extern const Section kVarious;            // sections/points.cpp
extern const Section kPointSystem;        // sections/points.cpp
extern const Section kAutoRequest;        // sections/points.cpp
extern const Section kBbsListPositions;   // sections/points.cpp
extern const Section kFax;                // sections/fax.cpp

// The first user's address in the block, found in the user record: the zone and net that every
// address read without them takes (sections/host.cpp).
extern const std::size_t kFirstUserAddressOffset;

}  // namespace dravlo::config
