// SPDX-License-Identifier: MIT
// Who may write a file, and so who may open its writers' lock file (platform/writer_lock.h).
//
// The writers of a file are root and the classes its mode lets write: its owner (u+w), the
// members of its group (g+w), everyone else (o+w). Its lock file must open for each of them
// and for no one else. A lock file made by root carries the file's owner and group, and its mode
// says it all; one made by another writer belongs to that writer, so the file's owner or group,
// where they may write, get an entry of their own in the lock file's POSIX access list
// (`user:OWNER:rw`, `group:GID:rw`). The list is written as the kernel keeps it in the
// `system.posix_acl_access` attribute: a version word, then eight bytes an entry (tag,
// permission, id; little-endian), sorted by tag and id, with a mask when named entries are there.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "platform/sys_error.h"

namespace dravlo::platform {

struct AccessEntry {
  std::uint16_t tag = 0;
  std::uint16_t permission = 0;  // read 4, write 2; the execute bit is never granted
  std::uint32_t id = 0;
  bool operator==(const AccessEntry&) const = default;
};
using AccessList = std::vector<AccessEntry>;

// The access a lock file owned by `owner` and `group` grants when it follows the rules for the
// file `file`: read and write for every writer of `file` (its owner counted as one, being the
// writer that made it, unless it is the file's owner), nothing for anyone else.
AccessList LockAccess(const struct stat& file, uid_t owner, gid_t group);

// The access the open file `fd` grants (`info` its status): its access list, or its mode where it
// has none. False, with the reason, when the list cannot be read or is not one this code writes.
bool ReadAccess(int fd, const struct stat& info, AccessList& access, int& error);

// Gives the open file `fd` the access `access`: its mode alone where no named entry is needed
// (an access list inherited from the directory removed), else the access list, which the file
// system may refuse (EOPNOTSUPP where it keeps none).
[[nodiscard]] SysError GiveAccess(int fd, const AccessList& access);

// Whether the owner of the lock file found (`lock`) in `directory` is known to be a writer of
// `file`: root, the file's owner, this process's user; anyone where others may write; and where
// its group may, a user who gave the lock file the file's group, which only a member can, where
// only members of that group (and the directory's owner) may add files to `directory`.
bool OwnerMayWrite(const struct stat& file, const struct stat& directory, const struct stat& lock);

// Whether every writer of `file` may make a file in `directory`, and so make a removed lock file
// again. Where that cannot be shown, the lock file is kept.
bool EveryWriterMayCreateIn(const struct stat& directory, const struct stat& file);

// Whether this process is a member of the group `group`.
bool InGroup(gid_t group);

}  // namespace dravlo::platform
