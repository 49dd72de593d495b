// SPDX-License-Identifier: MIT
// The 25 sections of the text file, one table each, defined in config/sections/*.h as constants
// that the program is compiled with (so that the keywords' targets are too, see config/catalog):
// kScreenAndColours, kCommunications (screen.h); kGeneralOptions1, kGeneralOptions2,
// kExternalSupport (general.h); kTogglesLeft, kTogglesMiddle, kTogglesRight (toggles.h);
// kModemAndDialing (modem.h); kFilenamesAndPaths (paths.h); kAsciiTransfers, kZmodemInternal,
// kInternalProtocols, kExternalProtocols, kProtocols, kTerminals (transfers.h); kHostmode,
// kAutologin, kUsers and kFirstUserAddressOffset (host.h); kCostManagement, kVarious,
// kPointSystem, kAutoRequest, kBbsListPositions (points.h); kFax (fax.h).
#pragma once

#include "config/sections/fax.h"
#include "config/sections/general.h"
#include "config/sections/host.h"
#include "config/sections/modem.h"
#include "config/sections/paths.h"
#include "config/sections/points.h"
#include "config/sections/screen.h"
#include "config/sections/toggles.h"
#include "config/sections/transfers.h"
