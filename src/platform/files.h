// Everything the tool does with files, in DOS terms on a POSIX file system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dravlo::platform {

// A file name from the command line: as typed (cut to 80) and upper-cased (as shown).
struct FileName {
  std::string typed;
  std::string shown;
};

// DOS names ignore case. An existing file is found whatever the case of its letters: the
// upper-cased name first, then the name as typed, then, component by component, an entry of its
// directory that upper-cases to the same. A file that does not exist yet gets the upper-cased
// last component in its (found) directory.
std::string ResolveName(const FileName& name);

// The size of a regular file; nothing for a name that does not exist or is no regular file.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);

// Whether both names exist and are the same file (device and inode).
bool SameFile(const std::string& first, const std::string& second);

enum class ReadResult { Ok, OpenFailed, ReadFailed };

// Opens the file for reading and writing (a file whose mode has no write bit at all counts as
// read-only and is not opened, even for root) and reads exactly `block.size()` bytes; a file of
// any other size by the time it is read is a read failure. A failing close is an I/O error.
struct BlockRead {
  ReadResult result;
  int closeError = 0;
};
BlockRead ReadBlock(const std::string& path, std::span<std::uint8_t> block);

enum class ReplaceResult { Ok, CreateFailed, WriteFailed };

// Replaces the file (through a link, its target) by `data`: a temporary file in the same
// directory is written, synced, read back and handed to `verify`, then renamed over the old one
// and the directory synced. The old file's permission bits are kept. On any failure the old
// file keeps its bytes and the temporary file is removed.
ReplaceResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> data,
                          const std::function<bool(std::span<const std::uint8_t>)>& verify);

// The whole content of a file to be read; nothing read for a name that cannot be opened (or is
// a directory). `readError` is set when reading fails after the open.
struct WholeFile {
  bool opened = false;
  int readError = 0;
  std::string content;
};
WholeFile ReadWholeFile(const std::string& path);

// A text file created (replacing any file of the name), written and closed.
class TextFileWriter {
 public:
  TextFileWriter() = default;
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  bool Create(const std::string& path);      // false when it cannot be created
  int Write(std::string_view bytes);         // 0, or the error number
  int Close();                               // 0, or the error number

 private:
  int fd_ = -1;
};

}  // namespace dravlo::platform
