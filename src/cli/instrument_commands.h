#pragma once

// The instrument pages from the command line (termopares, rtd, lazo) and the calibration check
// of a transmitter (verificacion).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "fields/regional.h"
#include "output.h"

namespace mudatron::cli {

// The options the instrument commands take, by their canonical name ("--tipo"), or nullptr.
// `word` is the option's name as written ("--union-fria", "--unión-fría").
const char* instrumentOption(std::string_view word);

// Whether the (folded) word names an instrument command.
bool instrumentCommand(std::u16string_view folded);

struct InstrumentOutcome {
  int status = 0;  // kSuccess or kCheckFailed
  std::string out;
};

// Runs the instrument command `words[0]` with its words and options (by canonical name, each
// with its last value). Throws Failure for anything not valid.
InstrumentOutcome runInstrument(const std::vector<std::string>& words,
                                const std::map<std::string, std::string>& options, Format format,
                                const Regional& regional);

// The help's part on these commands.
std::string_view instrumentHelp();

}  // namespace mudatron::cli
