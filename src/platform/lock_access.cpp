// SPDX-License-Identifier: MIT
#include "platform/lock_access.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace dravlo::platform {
namespace {

// The kernel's tags and the list's version (include/uapi/linux/posix_acl_xattr.h).
constexpr std::uint16_t kUserObject = 0x01;
constexpr std::uint16_t kUser = 0x02;
constexpr std::uint16_t kGroupObject = 0x04;
constexpr std::uint16_t kGroup = 0x08;
constexpr std::uint16_t kMask = 0x10;
constexpr std::uint16_t kOther = 0x20;
constexpr std::uint32_t kNoId = 0xffffffffu;
constexpr std::uint32_t kVersion = 2;
constexpr char kAttribute[] = "system.posix_acl_access";
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 8;
// More entries than a lock file's list can hold (owner, one user, group, one group, mask, other).
constexpr std::size_t kLongestList = 16;

// Also serves as a filter: ANDed with a permission, it drops the execute bit, so 7 becomes 6 and 5
// becomes 4.
constexpr std::uint16_t kReadWrite = 6;

// A class that may only read the file gets 0 here, not 4: with mode 0644 the group is granted
// nothing on the lock file.
std::uint16_t Granted(bool writes) {
  return writes ? kReadWrite : 0;
}

// `shift` is 6 for the owner's bits, 3 for the group's and 0 for everyone else's: mode 0750
// shifted by 3 leaves 5 in the low bits, which is cut to 4.
std::uint16_t ModeBits(mode_t mode, int shift) {
  return static_cast<std::uint16_t>((mode >> shift) & kReadWrite);
}

// Lowest byte first whatever the host's byte order: the version 2 in four bytes becomes 02 00 00
// 00.
void PutLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLittle(const std::uint8_t* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

// The mask stands in for the named entries, because LockAccess adds one exactly when it has added
// a user or group entry.
bool HasNamedEntries(const AccessList& access) {
  return std::any_of(access.begin(), access.end(),
                     [](const AccessEntry& entry) { return entry.tag == kMask; });
}

std::uint16_t PermissionOf(const AccessList& access, std::uint16_t tag) {
  for (const AccessEntry& entry : access)
    if (entry.tag == tag) return entry.permission;
  return 0;
}

}  // namespace

// Entries are pushed in ascending tag order, which the attribute needs. For a file of 1000:100
// with mode 0660 and a lock file of 1001:1001, the result is owner 6, user 1000 6, group 0, group
// 100 6, mask 6, other 0.
AccessList LockAccess(const struct stat& file, uid_t owner, gid_t group) {
  const bool ownerWrites = (file.st_mode & S_IWUSR) != 0;
  const bool groupWrites = (file.st_mode & S_IWGRP) != 0;
  const bool othersWrite = (file.st_mode & S_IWOTH) != 0;
  AccessList access;
  access.push_back({kUserObject, Granted(owner == file.st_uid ? ownerWrites : true), kNoId});
  // Root needs no entry: it passes every permission check.
  if (owner != file.st_uid && ownerWrites && file.st_uid != 0)
    access.push_back({kUser, kReadWrite, static_cast<std::uint32_t>(file.st_uid)});
  // Members of another group are, to the file, others.
  access.push_back(
      {kGroupObject, Granted(group == file.st_gid ? groupWrites : othersWrite), kNoId});
  if (group != file.st_gid && groupWrites)
    access.push_back({kGroup, kReadWrite, static_cast<std::uint32_t>(file.st_gid)});
  // Named entries beside the owner's and the group's need a mask.
  if (access.size() > 2) {
    // The mask caps the group's own entry and the named ones, so it is the union of their
    // permissions and takes nothing away from them.
    std::uint16_t mask = 0;
    for (const AccessEntry& entry : access)
      if (entry.tag != kUserObject) mask |= entry.permission;
    access.push_back({kMask, mask, kNoId});
  }
  access.push_back({kOther, Granted(othersWrite), kNoId});
  return access;
}

bool ReadAccess(int fd, const struct stat& info, AccessList& access, int& error) {
  access.clear();
  // 132 bytes. A longer list makes fgetxattr fail with ERANGE, which is reported as an error like
  // any other failed read.
  std::array<std::uint8_t, kHeaderSize + kLongestList * kEntrySize> bytes{};
  const ssize_t size = fgetxattr(fd, kAttribute, bytes.data(), bytes.size());
  // No list is kept, so the mode is the whole answer; it is returned as the same three entries
  // LockAccess builds when no named entry is needed.
  if (size < 0 && (errno == ENODATA || errno == EOPNOTSUPP || errno == ENOTSUP)) {
    access.push_back({kUserObject, ModeBits(info.st_mode, 6), kNoId});
    access.push_back({kGroupObject, ModeBits(info.st_mode, 3), kNoId});
    access.push_back({kOther, ModeBits(info.st_mode, 0), kNoId});
    return true;
  }
  if (size < 0) {
    error = errno;
    return false;
  }
  const auto length = static_cast<std::size_t>(size);
  // The length is tested first: below 4 the unsigned subtraction would wrap round and the version
  // word would be incomplete. Three entries make 28 bytes, which passes.
  if (length < kHeaderSize || (length - kHeaderSize) % kEntrySize != 0 ||
      GetLittle(bytes.data(), 4) != kVersion) {
    error = EINVAL;
    return false;
  }
  for (std::size_t at = kHeaderSize; at < length; at += kEntrySize) {
    const std::uint8_t* entry = bytes.data() + at;
    access.push_back({static_cast<std::uint16_t>(GetLittle(entry, 2)),
                      static_cast<std::uint16_t>(GetLittle(entry + 2, 2) & kReadWrite),
                      GetLittle(entry + 4, 4)});
  }
  return true;
}

SysError GiveAccess(int fd, const AccessList& access) {
  if (!HasNamedEntries(access)) {
    // An access list inherited from the directory's default one could let others in.
    if (fremovexattr(fd, kAttribute) != 0 && errno != ENODATA && errno != EOPNOTSUPP &&
        errno != ENOTSUP)
      return {errno};
    // The list has to be gone before the mode is set, since with a list in place the group bits of
    // fchmod change its mask and not the group's entry. Owner 6, group 6 and other 0 give 0660.
    const mode_t mode =
        static_cast<mode_t>(PermissionOf(access, kUserObject) << 6 |
                            PermissionOf(access, kGroupObject) << 3 | PermissionOf(access, kOther));
    if (fchmod(fd, mode) != 0) return {errno};
    return kSucceeded;
  }
  // `access` must hold no more than 16 entries to fit; LockAccess builds at most six, 52 bytes.
  std::array<std::uint8_t, kHeaderSize + kLongestList * kEntrySize> bytes{};
  PutLittle(bytes.data(), kVersion, 4);
  std::size_t at = kHeaderSize;
  for (const AccessEntry& entry : access) {
    PutLittle(bytes.data() + at, entry.tag, 2);
    PutLittle(bytes.data() + at + 2, entry.permission, 2);
    PutLittle(bytes.data() + at + 4, entry.id, 4);
    at += kEntrySize;
  }
  // Flags of 0 create the attribute or replace one already there. The kernel brings the mode bits
  // into line with the list, so no fchmod follows.
  if (fsetxattr(fd, kAttribute, bytes.data(), at, 0) != 0) return {errno};
  return kSucceeded;
}

bool OwnerMayWrite(const struct stat& file, const struct stat& directory, const struct stat& lock) {
  if (lock.st_uid == 0 || lock.st_uid == file.st_uid || lock.st_uid == geteuid()) return true;
  if ((file.st_mode & S_IWOTH) != 0) return true;
  // Only where no one outside the file's group may add a file to the directory (its owner
  // aside): elsewhere a file of that group may come from a setgid directory, or from a time when
  // its owner was a member.
  const bool onlyMembersAddFiles =
      (directory.st_mode & S_IWOTH) == 0 &&
      ((directory.st_mode & S_IWGRP) == 0 || directory.st_gid == file.st_gid);
  // With a file of mode 0664 and group 100, a lock file of group 100 counts in a directory of mode
  // 0775 and group 100, but not in one of mode 0777.
  return (file.st_mode & S_IWGRP) != 0 && lock.st_gid == file.st_gid && onlyMembersAddFiles;
}

bool EveryWriterMayCreateIn(const struct stat& directory, const struct stat& file) {
  if ((directory.st_mode & S_IWOTH) != 0) return true;
  if ((file.st_mode & S_IWOTH) != 0) return false;
  // The file's owner counts as able to create only as the directory's owner with u+w; access
  // through a group is not considered. Root is passed over, as mode bits do not hold it back.
  if ((file.st_mode & S_IWUSR) != 0 && file.st_uid != 0 &&
      !(directory.st_uid == file.st_uid && (directory.st_mode & S_IWUSR) != 0))
    return false;
  return (file.st_mode & S_IWGRP) == 0 ||
         (directory.st_gid == file.st_gid && (directory.st_mode & S_IWGRP) != 0);
}

// The effective group is compared on its own because getgroups need not include it in its list.
bool InGroup(gid_t group) {
  if (getegid() == group) return true;
  std::array<gid_t, 256> groups{};
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  // getgroups returns -1 when there are more than 256 groups; the test of `count` keeps that out
  // of the iterator arithmetic and the answer is then false.
  return count > 0 &&
         std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

}  // namespace dravlo::platform
