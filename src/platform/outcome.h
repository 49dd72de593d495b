// How a run step ends when it cannot go on. Steps below the shell return these; the shell
// prints them and chooses the exit code.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace dravlo::platform {

struct Stop {
  enum class Kind {
    Fatal,         // a line end, the message, a line end and an empty line; exit code 1
    OpeningError,  // a line end, "Error opening: " and the name, the usage text; exit code 1
    IoError,       // an I/O error no step tests for: its report, its number as exit code
  };
  Kind kind;
  std::string text;  // the message, or the file name
  int error = 0;     // the I/O error's number
};

// Nothing when the step succeeded.
using Status = std::optional<Stop>;

inline Stop FatalStop(std::string message) { return {Stop::Kind::Fatal, std::move(message)}; }
inline Stop OpeningStop(std::string name) { return {Stop::Kind::OpeningError, std::move(name)}; }
inline Stop IoStop(int error) { return {Stop::Kind::IoError, {}, error}; }

}  // namespace dravlo::platform
