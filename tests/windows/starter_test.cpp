// The Windows face's own rules, run under Wine: the menu commands' command lines and the
// errors a failed start reports, the stand-in starter the scenario runner relies on, and the
// regional format read from the system.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fields/run_error.h"
#include "fields/utf8.h"
#include "windows/main_window.h"
#include "windows/starter.h"
#include "windows/text.h"
#include "windows/windows_platform.h"

namespace mudatron::windows {
namespace {

int errorOf(ProgramStarter& starter, std::u16string_view line) {
  try {
    starter.start(line);
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST(StandInStarter, StartsListedProgramsAndReportsTheRestAsTheSystemWould) {
  struct Case {
    std::vector<std::u16string> existing;
    std::u16string_view line;
    int error;  // 0: started
  };
  const Case cases[] = {
      {{u"C:\\windows\\calc.exe"}, view::kCalculatorCommand, 0},
      {{u"C:\\windows\\"}, view::kCalculatorCommand, RunError::kFileNotFound},
      {{u"D:\\otros\\"}, view::kCalculatorCommand, RunError::kPathNotFound},
      {{}, view::kCalculatorCommand, RunError::kPathNotFound},
      {{u"C:\\ZELMORA\\AcroRd32.exe"}, view::kCatalogueCommand, 0},
      {{u"C:\\ZELMORA\\"}, view::kCatalogueCommand, RunError::kFileNotFound},
      {{u"C:\\ZELMORA\\inicio.pdf"}, view::kCatalogueCommand, RunError::kPathNotFound},
  };
  for (const Case& c : cases) {
    StandInStarter starter(c.existing);
    EXPECT_EQ(errorOf(starter, c.line), c.error) << toUtf8(c.line);
    EXPECT_EQ(starter.lastStarted(), c.error == 0 ? std::u16string(c.line) : std::u16string());
  }
}

TEST(StandInStarter, AFailedStartLeavesTheLastStartedProgram) {
  StandInStarter starter({u"C:\\windows\\calc.exe"});
  ASSERT_EQ(errorOf(starter, view::kCalculatorCommand), 0);
  EXPECT_EQ(errorOf(starter, view::kCatalogueCommand), RunError::kPathNotFound);
  EXPECT_EQ(starter.lastStarted(), view::kCalculatorCommand);
}

class SystemStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("mudatron-starter-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::u16string path(const char* name) const { return (folder_ / name).u16string(); }

  std::filesystem::path folder_;
  SystemStarter starter_;
};

TEST_F(SystemStarterTest, AMissingFileAndAMissingFolderAreTheirOwnErrors) {
  EXPECT_EQ(errorOf(starter_, path("calc.exe")), RunError::kFileNotFound);
  EXPECT_EQ(errorOf(starter_, path("otros\\calc.exe")), RunError::kPathNotFound);
  EXPECT_EQ(errorOf(starter_, path("otros\\calc.exe") + u" C:\\x.pdf"), RunError::kPathNotFound);
}

TEST_F(SystemStarterTest, AFileThatIsNoProgramDoesNotStart) {
  std::ofstream(folder_ / "inicio.exe") << "not a program";
  EXPECT_EQ(errorOf(starter_, path("inicio.exe")), RunError::kInvalidCall);
}

TEST_F(SystemStarterTest, AFolderNamedAsTheProgramIsAMissingFile) {
  std::filesystem::create_directories(folder_ / "calc.exe");
  EXPECT_EQ(errorOf(starter_, path("calc.exe")), RunError::kFileNotFound);
}

TEST(Regional, SystemSeparatorsAreKeptUnlessTheyCannotBeTold) {
  struct Case {
    std::u16string decimal, grouping, currency;
    std::u16string wantDecimal, wantGrouping, wantCurrency;
  };
  const Case cases[] = {
      {u",", u".", u"€", u",", u".", u"€"},
      {u".", u",", u"$", u".", u",", u"$"},
      {u",", u"\u00a0", u"kr", u",", u"\u00a0", u"kr"},
      {u"", u".", u"€", u".", u",", u"€"},
      // No grouping separator is a format numbers can be read and shown in, as everywhere else.
      {u",", u"", u"€", u",", u"", u"€"},
      {u".", u"", u"$", u".", u"", u"$"},
      {u",", u",", u"€", u".", u",", u"€"},
      {u",", u".", u"", u",", u".", u"€"},
  };
  for (const Case& c : cases) {
    const Regional regional = regionalFrom(c.decimal, c.grouping, c.currency);
    EXPECT_EQ(regional.decimal, c.wantDecimal);
    EXPECT_EQ(regional.grouping, c.wantGrouping);
    EXPECT_EQ(regional.currency, c.wantCurrency);
  }
}

// The message box of a system call the program cannot go on without: what failed and the
// system's error number, when there is one.
TEST(Failure, TextNamesWhatFailedAndTheErrorNumber) {
  struct Case {
    DWORD error;
    const wchar_t* want;
  };
  const Case cases[] = {
      {1400, L"No se pudo crear la ventana principal (error 1400)."},
      {5, L"No se pudo crear la ventana principal (error 5)."},
      {10, L"No se pudo crear la ventana principal (error 10)."},
      {4294967295u, L"No se pudo crear la ventana principal (error 4294967295)."},
      {0, L"No se pudo crear la ventana principal."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureText(L"No se pudo crear la ventana principal", c.error), c.want) << c.error;
  }
}

// After WM_DESTROY the window is still there until WM_NCDESTROY has been handled: the messages
// in between are the window's, and what the window leaves to the default handling is answered
// for it (its caption's length here), not for no window at all.
WNDPROC windowProcBeforeUs = nullptr;
LRESULT captionLengthSeenLast = -1;

LRESULT CALLBACK askCaptionOnLastMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    captionLengthSeenLast = CallWindowProcW(windowProcBeforeUs, window, WM_GETTEXTLENGTH, 0, 0);
  }
  return CallWindowProcW(windowProcBeforeUs, window, message, wParam, lParam);
}

TEST(MainWindowLife, MessagesAfterDestroyAreHandledForTheWindow) {
  StandInStarter starter({});
  WindowsPlatform platform(GetModuleHandleW(nullptr), Regional::point());
  MainWindow window(GetModuleHandleW(nullptr), platform, starter);
  HWND handle = window.create(SW_HIDE);
  ASSERT_NE(handle, nullptr) << "the window could not be made (Wine needs an X display)";
  const LRESULT captionLength = SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0);
  ASSERT_GT(captionLength, 0);
  windowProcBeforeUs = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&askCaptionOnLastMessage)));
  DestroyWindow(handle);
  EXPECT_EQ(captionLengthSeenLast, captionLength);
  MSG quit;
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the one the window posted
}

}  // namespace
}  // namespace mudatron::windows
