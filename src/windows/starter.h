#pragma once

// Starting the programs of the menu commands. The window asks a starter for a command line;
// the system's starter runs it, and test builds put a stand-in in its place that starts
// nothing and records what it was asked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/command_line.h"

namespace mudatron::windows {

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts the command line; returns the started program's task id (never 0). Throws
  // RunError: kFileNotFound when the program's folder is there but not the file,
  // kPathNotFound when the folder is missing, kInvalidCall when the file will not start.
  virtual std::uint64_t start(std::u16string_view commandLine) = 0;
};

// Runs command lines with CreateProcessW.
class SystemStarter final : public ProgramStarter {
 public:
  std::uint64_t start(std::u16string_view commandLine) override;
};

// Starts nothing: a program "starts" when its path is one of `existing`; a path ending in a
// separator names a folder that is there. Records the last command line started.
class StandInStarter final : public ProgramStarter {
 public:
  explicit StandInStarter(std::vector<std::u16string> existing) : existing_(std::move(existing)) {}
  std::uint64_t start(std::u16string_view commandLine) override;
  const std::u16string& lastStarted() const { return lastStarted_; }

 private:
  std::vector<std::u16string> existing_;
  std::u16string lastStarted_;
  std::uint64_t nextTask_ = 1;
};

}  // namespace mudatron::windows
