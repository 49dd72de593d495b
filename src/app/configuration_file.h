// SPDX-License-Identifier: MIT
// The configuration file as the runs use it: loaded under a lock with its console line and its
// checks, held open, and saved over the very file that was read.
#pragma once

#include <chrono>
#include <string_view>

#include "app/outcome.h"
#include "app/run_console.h"
#include "config/record.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/locked_file.h"

namespace dravlo::app {

// The configuration file while a run has it open: an export takes no lock (it reads again a block
// that a save in place was writing), an import holds the writers' lock from its read until its
// save is in place and synced.
struct OpenConfiguration {
  platform::LockedFile file;
};

enum class ConfigUse { Export, Import };

// How long a run waits for another run's lock on a file it is to replace or read.
inline constexpr std::chrono::seconds kLockPatience{10};

// How often, and how far apart, an export reads a block again whose check value does not match:
// a save in place writes the block in one step, so a read that met it half done sees it whole
// a moment later.
struct Rereads {
  int count;
  std::chrono::milliseconds pause;
};
inline constexpr Rereads kSaveInPlaceRereads{10, std::chrono::milliseconds{5}};

// Prints "Reading   : " and the name, tests the size, opens and locks the file, reads the block
// into `record` and checks it. The runs wait for a save in place (`kSaveInPlaceRereads`); a
// caller that loads many files no other program writes may read again without a pause.
[[nodiscard]] Status LoadConfiguration(const platform::FileName& name, ConfigUse use,
                                       config::ConfigRecord& record, OpenConfiguration& open,
                                       RunConsole& console, Rereads rereads = kSaveInPlaceRereads);

// Stores the new check value, prints "Writing   : " and the name, and replaces the file that
// was loaded by `record`; then closes it, which frees the lock.
[[nodiscard]] Status SaveConfiguration(const platform::FileName& name, config::ConfigRecord& record,
                                       OpenConfiguration& open, RunConsole& console);

}  // namespace dravlo::app
