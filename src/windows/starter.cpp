#include "starter.h"

#include <windows.h>

#include <algorithm>

#include "fields/run_error.h"
#include "text.h"

namespace mudatron::windows {

CommandLine splitCommandLine(std::u16string_view line) {
  while (!line.empty() && line.front() == u' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == u' ') line.remove_suffix(1);
  CommandLine result;
  std::size_t rest = 0;
  if (!line.empty() && line.front() == u'"') {
    const std::size_t close = line.find(u'"', 1);
    result.program = std::u16string(line.substr(1, close == line.npos ? line.npos : close - 1));
    rest = close == line.npos ? line.size() : close + 1;
  } else {
    const std::size_t blank = line.find(u' ');
    result.program = std::u16string(line.substr(0, blank));
    rest = blank == line.npos ? line.size() : blank;
  }
  std::u16string_view arguments = line.substr(rest);
  while (!arguments.empty() && arguments.front() == u' ') arguments.remove_prefix(1);
  result.arguments = std::u16string(arguments);
  return result;
}

std::u16string folderOf(std::u16string_view program) {
  const std::size_t separator = program.find_last_of(u"\\/");
  return separator == program.npos ? std::u16string() : std::u16string(program.substr(0, separator + 1));
}

namespace {

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The error of a program that is not there: the file, or the whole path.
[[noreturn]] void missing(bool folderThere) {
  throw RunError(folderThere ? RunError::kFileNotFound : RunError::kPathNotFound);
}

}  // namespace

std::uint64_t SystemStarter::start(std::u16string_view commandLine) {
  const CommandLine command = splitCommandLine(commandLine);
  const std::wstring program = wide(command.program);
  if (!isFile(program)) {
    const std::u16string folder = folderOf(command.program);
    missing(folder.empty() || isFolder(wide(folder)));
  }
  std::wstring line = L"\"" + program + L"\"";
  if (!command.arguments.empty()) line += L" " + wide(command.arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    throw RunError(RunError::kInvalidCall);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return process.dwProcessId;
}

std::uint64_t StandInStarter::start(std::u16string_view commandLine) {
  const CommandLine command = splitCommandLine(commandLine);
  const auto listed = [this](const std::u16string& path) {
    return std::find(existing_.begin(), existing_.end(), path) != existing_.end();
  };
  if (!listed(command.program)) {
    const std::u16string folder = folderOf(command.program);
    missing(folder.empty() || listed(folder));
  }
  lastStarted_ = std::u16string(commandLine);
  return nextTask_++;
}

}  // namespace mudatron::windows
