#pragma once

// mudatron-cli's whole behaviour on a list of arguments: what it writes to standard output and
// to standard error, and its exit status. main() only adds the system's regional format.

#include <span>
#include <string>

#include "failure.h"
#include "fields/regional.h"

namespace mudatron::cli {

struct Outcome {
  int status = 0;   // kSuccess, kBadArgument, kBeyondLimits or kCheckFailed
  std::string out;  // standard output, UTF-8: empty unless the status is kSuccess or kCheckFailed
  std::string err;  // standard error, UTF-8: empty when the status is kSuccess
};

// Runs the command line `arguments` (the program's name left out) under `regional`.
Outcome run(std::span<const std::string> arguments, const Regional& regional);

}  // namespace mudatron::cli
