// mudatron-cli: every unit of a page, and signal scaling tables, from the command line.

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "regional_environment.h"
#include "text.h"

namespace {

// The arguments, UTF-8, the program's name left out.
std::vector<std::string> argumentsOf(int argc, char** argv) {
#ifdef _WIN32
  // The narrow argv holds the arguments in the ANSI code page, where "ºC" may survive but "€"
  // and most of Unicode do not: the command line is read as Windows keeps it, in UTF-16.
  (void)argc;
  (void)argv;
  std::vector<std::string> arguments;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) {
      std::u16string text;
      for (const wchar_t* c = wide[i]; *c != L'\0'; ++c) text += static_cast<char16_t>(*c);
      arguments.push_back(mudatron::cli::toUtf8(text));
    }
    LocalFree(wide);
  }
  return arguments;
#else
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const mudatron::Regional regional = mudatron::cli::regionalFromEnvironment();
  const mudatron::cli::Outcome outcome = mudatron::cli::run(argumentsOf(argc, argv), regional);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    // A full disk, say: what was asked for did not arrive, and no caller may take it that it did.
    std::fputs("mudatron-cli: no se pudo escribir la salida\n", stderr);
    return mudatron::cli::kOutputLost;
  }
  return outcome.status;
}
