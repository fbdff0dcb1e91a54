#pragma once

// Test builds only: what the scenario runner sets up on the command line and asks the window
// about that no control shows (base values, beeps, Num Lock presses, the open dialog, the last
// program started). The runner sends a WM_COPYDATA request to the main window with its own
// window's handle in wParam; the answer comes back the same way before the request returns.

#include <windows.h>

#include <string>
#include <vector>

#include "fields/regional.h"
#include "main_window.h"
#include "starter.h"

namespace mudatron::windows {

inline constexpr ULONG_PTR kTestRequest = 0x4D55;  // dwData of a request
inline constexpr ULONG_PTR kTestAnswer = 0x4D56;   // dwData of an answer

struct TestSetup {
  Regional regional = Regional::point();
  std::vector<std::u16string> existing;
};

// --regional DEC GROUP CURRENCY, --exists PATH (again for every path).
TestSetup readTestSetup(const wchar_t* commandLine);

// The answer to one request ("base basePeseta", "beeps", ...); "?" for an unknown one.
std::wstring answerTestRequest(MainWindow& window, const StandInStarter& starter,
                               std::wstring_view request);

class TestChannel {
 public:
  TestChannel(MainWindow& window, const StandInStarter& starter);
};

}  // namespace mudatron::windows
