#pragma once

// What mudatron.exe is asked to open: the instrument window with `/instrumentos` (or
// `--instrumentos`, as the Qt program spells it; either in any case), the converter without.

#include <string_view>

#include "view/window.h"

namespace mudatron::windows {

// True when `argument` is the instrument window's switch.
bool isInstrumentSwitch(std::wstring_view argument);

// The window the command line asks for (the program's name first, as GetCommandLineW gives
// it). Other arguments are left to whoever reads them (the test build's own).
const view::Window& windowOfCommandLine(const wchar_t* commandLine);

}  // namespace mudatron::windows
