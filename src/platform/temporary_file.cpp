// SPDX-License-Identifier: MIT
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/signals.h"

namespace dravlo::platform {
namespace {

// Creates a file under a random hidden name and keeps that name registered with `ArmTemporary`
// until the file is renamed into place, released or discarded. A non-empty `name_` marks a file
// still to be removed: `CreateNamed` sets it together with `slot_`, and `Release` clears both.
// `Create` comes first, as it stores the directory descriptor the other steps use; that descriptor
// is the caller's and must stay open as long as a name is held.
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kPrefix = ".dravlo-";
constexpr std::size_t kLongestName = kPrefix.size() + kRandomLength;
constexpr int kCreateAttempts = 100;
static_assert(kLongestName <= kLongestTemporaryName);

using NameBuffer = char[kLongestName + 1];

void RandomName(NameBuffer& name) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kRandomLength];
  // GRND_NONBLOCK fails rather than waits when the kernel's pool is not ready; time and process id
  // then do, as a name already taken is answered by EEXIST and another try.
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long seed = static_cast<unsigned long>(now.tv_nsec) ^
                         (static_cast<unsigned long>(getpid()) << 16) ^
                         static_cast<unsigned long>(now.tv_sec);
    for (unsigned char& byte : random) {
      seed = seed * 6364136223846793005ul + 1442695040888963407ul;
      // The top byte, because the low bits of such a generator repeat after short periods.
      byte = static_cast<unsigned char>(seed >> 56);
    }
  }
  char* at = std::copy(kPrefix.begin(), kPrefix.end(), name);
  // Without the closing zero the alphabet has 62 characters: byte 65 gives index 3, 'D'.
  for (unsigned char byte : random) *at++ = kAlphabet[byte % (sizeof kAlphabet - 1)];
  *at = '\0';
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  Discard();
}

SysError TemporaryFile::Create(int directoryFd) {
  directoryFd_ = directoryFd;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    NameBuffer name;
    RandomName(name);
    if (SysError error = CreateNamed(name)) {
      if (error.number == EEXIST) continue;
      return error;
    }
    return kSucceeded;
  }
  return {EEXIST};
}

SysError TemporaryFile::CreateNamed(const char* name) {
  SignalsHeld held;
  if (SysError error = file_.CreateIn(directoryFd_, name)) return error;
  const int index = ArmTemporary(directoryFd_, name);
  if (index < 0) {
    // No slot left: a file no signal could remove is not made.
    (void)file_.Close();
    unlinkat(directoryFd_, name, 0);
    return {EMFILE};
  }
  name_ = name;
  slot_ = index;
  return kSucceeded;
}

SysError TemporaryFile::Recreate() {
  if (name_.empty()) return {ENOENT};
  // A copy, because `Discard` clears `name_`.
  const std::string name = name_;
  Discard();
  // The same name again, unless someone has taken it meanwhile (a shared /tmp).
  if (SysError error = CreateNamed(name.c_str())) {
    if (error.number != EEXIST) return error;
    return Create(directoryFd_);
  }
  return kSucceeded;
}

SysError TemporaryFile::Close() {
  return file_.Close();
}

SysError TemporaryFile::RenameOver(const std::string& target) {
  SignalsHeld held;
  if (renameat(directoryFd_, name_.c_str(), directoryFd_, target.c_str()) != 0) return {errno};
  Release();
  return kSucceeded;
}

// Name and slot stay registered, so a later `Discard` removes what `target` held unless `Release`
// comes first.
SysError TemporaryFile::ExchangeWith(const std::string& target) {
  if (renameat2(directoryFd_, name_.c_str(), directoryFd_, target.c_str(), RENAME_EXCHANGE) != 0)
    return {errno};
  return kSucceeded;
}

void TemporaryFile::Release() noexcept {
  SignalsHeld held;
  DisarmTemporary(slot_);
  slot_ = -1;
  name_.clear();
}

void TemporaryFile::Discard() noexcept {
  (void)file_.Close();
  if (name_.empty()) return;
  SignalsHeld held;
  RemoveOrEmpty(directoryFd_, name_.c_str());
  Release();
}

}  // namespace dravlo::platform
