#include "command_line.h"

// windows.h first: shellapi.h needs its types.
#include <windows.h>

#include <shellapi.h>

namespace mudatron::windows {

bool isInstrumentSwitch(std::wstring_view argument) {
  std::wstring_view word;
  if (argument.starts_with(L"--")) {
    word = argument.substr(2);
  } else if (argument.starts_with(L"/")) {
    word = argument.substr(1);
  } else {
    return false;
  }
  constexpr std::wstring_view kWord = L"instrumentos";
  if (word.size() != kWord.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const wchar_t c = word[i];
    if ((c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c) != kWord[i])
      return false;
  }
  return true;
}

const view::Window& windowOfCommandLine(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
  bool instruments = false;
  if (arguments != nullptr) {
    for (int i = 1; i < count && !instruments; ++i) instruments = isInstrumentSwitch(arguments[i]);
    LocalFree(arguments);
  }
  return instruments ? view::instrumentWindow() : view::converterWindow();
}

}  // namespace mudatron::windows
