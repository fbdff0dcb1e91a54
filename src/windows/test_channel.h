#pragma once

// Test builds only: what the scenario runner sets up on the command line and asks the window
// about that no control shows (base values, beeps, Num Lock presses, the open dialog, the last
// program started). The runner sends a WM_COPYDATA request to the main window with its own
// window's handle in wParam; the answer comes back the same way before the request returns.
// None of it is in mudatron.exe: the channel subclasses the window from outside.

#include <windows.h>

#include <string>
#include <vector>

#include "fields/regional.h"
#include "main_window.h"
#include "starter.h"
#include "windows_platform.h"

namespace mudatron::windows {

inline constexpr ULONG_PTR kTestRequest = 0x4D55;  // dwData of a request
inline constexpr ULONG_PTR kTestAnswer = 0x4D56;   // dwData of an answer

struct TestSetup {
  Regional regional = Regional::point();
  std::vector<std::u16string> existing;
};

// --regional DEC GROUP CURRENCY, --exists PATH (again for every path).
TestSetup readTestSetup(const wchar_t* commandLine);

// The platform as the scenario runner sees it: it counts beeps and Num Lock presses and knows
// the name of the dialog open now.
class TestPlatform final : public WindowsPlatform {
 public:
  using WindowsPlatform::WindowsPlatform;

  void beep() override;
  void pressNumLock() override;

  int beeps() const { return beeps_; }
  int numLocks() const { return numLocks_; }
  const std::wstring& dialogName() const { return dialogName_; }

 protected:
  void dialogChanged(HWND dialog, const std::wstring& name) override;

 private:
  int beeps_ = 0;
  int numLocks_ = 0;
  std::wstring dialogName_;
};

// The answer to one request ("base basePeseta", "beeps", ...); "?" for an unknown one.
std::wstring answerTestRequest(MainWindow& window, const TestPlatform& platform,
                               const StandInStarter& starter, std::wstring_view request);

// Answers the runner's requests to the created `window`, which it subclasses for WM_COPYDATA.
class TestChannel {
 public:
  TestChannel(MainWindow& window, const TestPlatform& platform, const StandInStarter& starter);
  ~TestChannel();
  TestChannel(const TestChannel&) = delete;
  TestChannel& operator=(const TestChannel&) = delete;

 private:
  static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  MainWindow& window_;
  const TestPlatform& platform_;
  const StandInStarter& starter_;
};

}  // namespace mudatron::windows
