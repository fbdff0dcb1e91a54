// mudatron-cli: every unit of a page, and signal scaling tables, from the command line.

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "regional_environment.h"

int main(int argc, char** argv) {
  const mudatron::Regional regional = mudatron::cli::regionalFromEnvironment();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const mudatron::cli::Outcome outcome = mudatron::cli::run(arguments, regional);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    // A full disk, say: what was asked for did not arrive, and no caller may take it that it did.
    std::fputs("mudatron-cli: no se pudo escribir la salida\n", stderr);
    return mudatron::cli::kOutputLost;
  }
  return outcome.status;
}
