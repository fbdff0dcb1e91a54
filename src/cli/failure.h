#pragma once

// How the command line fails: every failure, whatever finds it, is one Failure thrown up to
// run(), which writes its message and ends with its status.

#include <string>

namespace mudatron::cli {

inline constexpr int kSuccess = 0;
inline constexpr int kBadArgument = 2;   // a page, unit, value or option that is not valid
inline constexpr int kBeyondLimits = 3;  // a page's limit, or a display that overflows
// A calibration check the instrument failed: its report is written whole, and the status tells a
// script that the instrument, not the command line, is at fault.
inline constexpr int kCheckFailed = 4;
inline constexpr int kOutputLost = 1;  // standard output could not be written (main's own)

struct Failure {
  int status = kBadArgument;
  std::string message;  // UTF-8, Spanish; one line a sentence
};

[[noreturn]] inline void badArgument(std::string message) {
  throw Failure{kBadArgument, std::move(message)};
}

}  // namespace mudatron::cli
