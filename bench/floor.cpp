// SPDX-License-Identifier: MIT
// The floor of a whole run: the system calls of an export or an import done by hand, with no
// parsing, no formatting and no check value, linked like dravlo. What a run takes beyond this
// program is its own work. Both take the same writers' lock (a lock file beside the file
// written), check that the name still leads to the locked file, read the same files, write a
// temporary file with the old file's mode, attributes and inode flags, sync it, read it back,
// exchange it with the old one, check and remove the old one and (the import) sync the directory,
// with the same signals caught and held.
//
//   dravlo_floor E CONFIG TEXT   the export's calls: TEXT (an existing file) gets as many bytes
//                                as it holds, from the configuration's
//   dravlo_floor I CONFIG TEXT   the import's calls: TEXT is read to its end, CONFIG is written
//                                back with the bytes it holds
//
// Exit code 0 when every call succeeded, else 1 with the failing step on standard error.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr std::size_t kConfigSize = 16777;
constexpr std::size_t kLargestText = 1 << 20;

char block[kConfigSize];
char text[kLargestText];
char back[kLargestText];
char temporaryName[] = ".floor-XXXXXX";
char lockName[300];

[[noreturn]] void Fail(const char* step) {
  std::fprintf(stderr, "dravlo_floor: %s: %s\n", step, std::strerror(errno));
  std::exit(1);
}

void Check(bool ok, const char* step) {
  if (!ok) Fail(step);
}

void Say(const char* line) {
  Check(write(STDOUT_FILENO, line, std::strlen(line)) >= 0, "console");
}

void OnSignal(int signal) {
  unlink(temporaryName);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// A handler for every signal that would end the process (one call each), as dravlo has.
void CatchSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int s :
       {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
        SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSYS})
    Check(sigaction(s, &action, nullptr) == 0, "sigaction");
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
    Check(sigaction(s, &action, nullptr) == 0, "sigaction");
}

sigset_t Held() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
  return set;
}

// The writers' lock of `name`, as dravlo takes it: the directory checked to hold the file, a
// lock file beside it built under a temporary name of its own (given its mode and access, and
// locked), linked under its name, and checked to be the file the name leads to. Removed by
// Unlock when the run is done.
int LockFor(int dir, const char* name) {
  std::snprintf(lockName, sizeof lockName, ".%s.dravlo-lock", name);
  struct stat file {};
  Check(fstatat(dir, name, &file, AT_SYMLINK_NOFOLLOW) == 0, "the file in its directory");
  struct stat none {};
  Check(fstatat(dir, lockName, &none, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT,
        "no lock file yet");
  int flags = 0;
  Check(ioctl(dir, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) == 0,
        "the directory's marks");
  unsigned char random[6];
  Check(getrandom(random, sizeof random, GRND_NONBLOCK) == sizeof random, "getrandom");
  char temporary[32];
  std::snprintf(temporary, sizeof temporary, ".dravlo-%02x%02x%02x%02x%02x%02x", random[0],
                random[1], random[2], random[3], random[4], random[5]);
  const int made = openat(dir, temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  Check(made >= 0, "the lock file");
  const int fd = fcntl(made, F_DUPFD_CLOEXEC, 0);
  struct stat built {};
  Check(fd >= 0 && fstat(fd, &built) == 0, "the lock file's descriptor");
  (void)geteuid();
  fremovexattr(fd, "system.posix_acl_access");
  Check(fchmod(fd, 0600) == 0, "the lock file's mode");
  Check(flock(fd, LOCK_EX | LOCK_NB) == 0, "flock");
  Check(linkat(dir, temporary, dir, lockName, 0) == 0, "the lock file's name");
  Check(close(made) == 0 && unlinkat(dir, temporary, 0) == 0, "the temporary name");
  struct stat named {};
  Check(fstatat(dir, lockName, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &built) == 0 &&
            named.st_ino == built.st_ino,
        "the lock file under its name");
  return fd;
}

void Unlock(int dir, int lock) {
  Check(unlinkat(dir, lockName, 0) == 0 && close(lock) == 0, "remove the lock file");
}

// Opens `name` and checks, before and after the lock is taken, that the name leads to it.
int OpenChecked(const char* name, int access, struct stat& info) {
  const int fd = open(name, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  Check(fd >= 0, "open");
  Check(fstat(fd, &info) == 0 && S_ISREG(info.st_mode), "fstat");
  struct stat named {};
  Check(lstat(name, &named) == 0 && named.st_ino == info.st_ino, "lstat of the name");
  return fd;
}

void CheckStillNamed(const char* name, int fd, struct stat& info) {
  Check(fstat(fd, &info) == 0, "fstat after the lock");
  struct stat named {};
  Check(stat(name, &named) == 0 && named.st_ino == info.st_ino, "stat of the name");
}

// The temporary file beside `name` in the open directory `dir`, given `old`'s mode and
// attributes, written, synced, read back and renamed over `name`.
void Replace(int dir, const char* name, int oldFd, const struct stat& old, const char* bytes,
             std::size_t size, bool syncDirectory) {
  const sigset_t held = Held();
  sigset_t previous;
  unsigned char random[6];
  Check(getrandom(random, sizeof random, GRND_NONBLOCK) == sizeof random, "getrandom");
  for (int i = 0; i < 6; ++i) temporaryName[7 + i] = static_cast<char>('a' + random[i] % 26);
  sigprocmask(SIG_BLOCK, &held, &previous);
  const int fd = openat(dir, temporaryName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  Check(fd >= 0, "create");
  struct stat made {};
  Check(fstat(fd, &made) == 0, "fstat of the temporary file");
  Check(fchmod(fd, old.st_mode & 07777) == 0, "fchmod");
  Check(flistxattr(oldFd, nullptr, 0) >= 0 || errno == ENOTSUP, "flistxattr");
  int flags = 0;  // the inode flags, carried over as dravlo does
  Check(ioctl(oldFd, FS_IOC_GETFLAGS, &flags) == 0 || errno == ENOTTY || errno == ENOTSUP,
        "inode flags");
  Check(ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 || errno == ENOTTY || errno == ENOTSUP,
        "inode flags");
  Check(pwrite(fd, bytes, size, 0) == static_cast<ssize_t>(size), "pwrite");
  Check(fsync(fd) == 0, "fsync");
  struct stat written {};
  Check(fstat(fd, &written) == 0 && static_cast<std::size_t>(written.st_size) == size, "fstat");
  Check(pread(fd, back, size, 0) == static_cast<ssize_t>(size), "read back");
  Check(std::memcmp(back, bytes, size) == 0, "compare");
  Check(close(fd) == 0, "close");
  struct stat named {};
  Check(fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == old.st_ino,
        "name check");
  // Exchanged, so that the old file is still there to be checked, then removed.
  sigprocmask(SIG_BLOCK, &held, &previous);
  Check(renameat2(dir, temporaryName, dir, name, RENAME_EXCHANGE) == 0, "rename");
  struct stat swapped {};
  Check(fstatat(dir, temporaryName, &swapped, AT_SYMLINK_NOFOLLOW) == 0 &&
            swapped.st_ino == old.st_ino,
        "the old file after the exchange");
  Check(unlinkat(dir, temporaryName, 0) == 0, "remove the old file");
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (syncDirectory) Check(fsync(dir) == 0, "fsync of the directory");
}

// Reads the configuration; an import locks it for writing first. Returns its descriptor.
int ReadConfig(const char* name, int access, int dir, int& lock, struct stat& info) {
  Say("Reading   : CONFIG\r\n");
  const int fd = OpenChecked(name, access, info);
  if (dir >= 0) lock = LockFor(dir, name);
  CheckStillNamed(name, fd, info);
  Check(static_cast<std::size_t>(info.st_size) == kConfigSize, "size");
  Check(pread(fd, block, kConfigSize, 0) == static_cast<ssize_t>(kConfigSize), "read");
  return fd;
}

int OpenDirectory() {
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat info {};
  Check(dir >= 0 && fstat(dir, &info) == 0, "open the directory");
  return dir;
}

void Export(const char* configName, const char* textName) {
  struct stat configInfo {};
  int unused = -1;
  const int config = ReadConfig(configName, O_RDONLY, -1, unused, configInfo);
  Check(close(config) == 0, "close");
  struct stat old {};
  const int oldText = OpenChecked(textName, O_RDWR, old);
  const int dir = OpenDirectory();
  const int lock = LockFor(dir, textName);
  CheckStillNamed(textName, oldText, old);
  const std::size_t size = static_cast<std::size_t>(old.st_size);
  Check(size <= kLargestText, "text size");
  // The head's date is local: the time zone is read as dravlo reads it.
  const time_t now = time(nullptr);
  struct tm local {};
  Check(localtime_r(&now, &local) != nullptr, "the local date");
  for (std::size_t i = 0; i < size; ++i) text[i] = block[i % kConfigSize];
  Say("Exporting : TEXT\r\n");
  Replace(dir, textName, oldText, old, text, size, false);
  Check(close(oldText) == 0, "close");
  Unlock(dir, lock);
  Check(close(dir) == 0, "close");
}

void Import(const char* configName, const char* textName) {
  struct stat configInfo {};
  const int dir = OpenDirectory();
  int lock = -1;
  const int config = ReadConfig(configName, O_RDWR, dir, lock, configInfo);
  const int textFd = open(textName, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  Check(textFd >= 0, "open the text file");
  struct stat textInfo {};
  Check(fstat(textFd, &textInfo) == 0 && !S_ISDIR(textInfo.st_mode), "fstat of the text file");
  Say("Importing : TEXT      ");
  while (true) {
    const ssize_t got = read(textFd, text, 65536);
    Check(got >= 0, "read the text file");
    if (got == 0) break;
  }
  Check(close(textFd) == 0, "close");
  Say("\b\b\b\b    \r\n");
  Say("Writing   : CONFIG\r\n");
  Replace(dir, configName, config, configInfo, block, kConfigSize, true);
  Check(close(config) == 0, "close");
  Unlock(dir, lock);
  Check(close(dir) == 0, "close");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (argv[1][0] != 'E' && argv[1][0] != 'I')) {
    std::fprintf(stderr, "usage: dravlo_floor E|I CONFIG TEXT (both in this directory)\n");
    return 2;
  }
  CatchSignals();
  Say("\r\nDRAVLO\r\n");
  if (argv[1][0] == 'E') {
    Export(argv[2], argv[3]);
  } else {
    Import(argv[2], argv[3]);
  }
  Say("\r\n");
  return 0;
}
