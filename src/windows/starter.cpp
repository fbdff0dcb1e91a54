#include "starter.h"

#include <windows.h>

#include <algorithm>

#include "fields/run_error.h"
#include "text.h"

namespace mudatron::windows {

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
  const view::CommandLine command = view::splitCommandLine(commandLine);
  const std::wstring program = wide(command.program);
  if (!isFile(program)) {
    const std::u16string folder = view::folderOf(command.program);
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
  const view::CommandLine command = view::splitCommandLine(commandLine);
  const auto listed = [this](const std::u16string& path) {
    return std::find(existing_.begin(), existing_.end(), path) != existing_.end();
  };
  if (!listed(command.program)) {
    const std::u16string folder = view::folderOf(command.program);
    missing(folder.empty() || listed(folder));
  }
  lastStarted_ = std::u16string(commandLine);
  return nextTask_++;
}

}  // namespace mudatron::windows
