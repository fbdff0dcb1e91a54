// windows-runner: plays scenario files on mudatron-test.exe the way a person does, with real
// input (SendInput keys, characters and mouse clicks), reading the controls' texts, selection
// and the system's focus back; what no control shows (base values, beeps, Num Lock presses, the
// open dialog, the last program started) comes through the test build's channel. The files are
// read by the project's parser and played by its player (tools/scenario.h, tools/player.h);
// this program is the Windows window's driver.
//
//   windows-runner MUDATRON-TEST.EXE [--shots FOLDER] [--only TITLE] FILE...
//   windows-runner MUDATRON-TEST.EXE --dpi-change
//
// With a folder, each `shot NAME` saves the window as NAME.bmp there (and the dialog the
// action before it opened as NAME-dialog.bmp). With --only, only the scenarios of that title
// play; none of that title in the files is a failure. Scenarios about other desktops' programs
// (`platform linux`) are skipped and counted on a line of their own.
// Prints "ok TITLE" or "FAIL TITLE" and "  FILE:LINE: reason" per scenario, then
// "N passed, N failed"; exits 0 only when none failed.

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "player.h"
#include "scenario.h"
#include "windows/text.h"

namespace {

using mudatron::scenario::Answer;
using mudatron::scenario::BaseValue;
using mudatron::scenario::ControlText;
using mudatron::scenario::DialogWatch;
using mudatron::scenario::Failure;
using mudatron::scenario::FocusedField;
using mudatron::scenario::Key;
using mudatron::scenario::NamedKey;
using mudatron::scenario::OpenDialog;
using mudatron::scenario::Scenario;

// These two values mark the WM_COPYDATA messages of the test channel, one for the runner's
// questions and one for the program's answers, so that other data sent to the answer window is not
// taken for an answer.
constexpr ULONG_PTR kTestRequest = 0x4D55;
constexpr ULONG_PTR kTestAnswer = 0x4D56;
// The limit for each single wait: for the main window, for an answer, for a control's text and for
// the program to become idle.
constexpr DWORD kTimeoutMs = 20000;

// The length is passed explicitly, so neither the input nor the result carries a terminator. Empty
// text returns early because WideCharToMultiByte treats a length of 0 as an error.
std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

std::wstring wide(std::string_view text) { return mudatron::windows::wideFromUtf8(text); }

// --- the runner's own window, where the channel's answers arrive ------------------------------

std::wstring g_answer;
// Cleared by Program::ask before each question and set by answerProc, which lets ask tell an empty
// answer from none at all.
bool g_answered = false;

// Receives the program's answers. The data of a WM_COPYDATA message is valid only while the
// message is handled, so the text is copied into g_answer here; its length comes from the byte
// count, not from a terminator.
LRESULT CALLBACK answerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == kTestAnswer) {
      g_answer.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      g_answered = true;
      return TRUE;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Created at the first call and kept for the rest of the run. It is a message-only window, never
// on the screen, so it cannot take the focus from the program being tested. It also serves as the
// clipboard's owner in WindowsDriver::paste.
HWND answerWindow() {
  static HWND window = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = answerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MudatronRunner";
    RegisterClassW(&windowClass);
    return CreateWindowW(L"MudatronRunner", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  }();
  return window;
}

// --- one run of the program ----------------------------------------------------------------

class Program {
 public:
  // Starts the program with the scenario's regional settings and returns once its window is
  // visible, has the keyboard focus and is idle, so the first input of a scenario is not lost.
  Program(const std::wstring& exe, const Scenario& scenario) {
    std::wstring line = L"\"" + exe + L"\" --regional \"" + wide(scenario.decimal) + L"\" \"" +
                        wide(scenario.grouping) + L"\" \"" + wide(scenario.currency) + L"\"";
    // The switch a user gives mudatron.exe for the instrument window.
    if (scenario.window == "instrumentos") line += L" /instrumentos";
    for (const std::string& path : scenario.exists) {
      // Backslashes before a closing quote are doubled, or the quote would be taken as text.
      std::wstring argument = wide(path);
      std::size_t trailing = 0;
      while (trailing < argument.size() && argument[argument.size() - 1 - trailing] == L'\\')
        ++trailing;
      argument.append(trailing, L'\\');
      line += L" --exists \"" + argument + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The command line goes in as line.data() because CreateProcessW may write into that buffer,
    // which must therefore not be constant.
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      throw Failure("cannot start " + utf8(exe));
    }
    const DWORD deadline = GetTickCount() + kTimeoutMs;
    while (window_ == nullptr) {
      // The window is looked for by process as well as by class, so another running copy of the
      // program is not picked up. It must also be visible, since real input cannot reach it before
      // that.
      EnumWindows(
          [](HWND window, LPARAM self) -> BOOL {
            auto* program = reinterpret_cast<Program*>(self);
            DWORD process = 0;
            const DWORD thread = GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (process == program->process_.dwProcessId &&
                std::wstring_view(name) == L"MudatronForm1" && IsWindowVisible(window)) {
              program->window_ = window;
              // The thread is kept along with the window because focus() asks the system about
              // this thread.
              program->thread_ = thread;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(this));
      if (window_ == nullptr) {
        if (GetTickCount() > deadline) throw Failure("the main window does not appear");
        Sleep(20);
      }
    }
    // SendInput has no target: its events go to whatever window is in front, so this one has to be
    // there before any key is sent.
    SetForegroundWindow(window_);
    waitUntil("the window to take the keyboard", [this] { return focus() != nullptr; });
    idle();
  }

  ~Program() {
    // TerminateProcess returns before the process is really gone, hence the wait after it, which
    // is limited to five seconds.
    if (alive()) TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  // Both tests are needed: a program may have destroyed its window while its process is still
  // ending, and that already counts as closed.
  bool alive() const {
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT && IsWindow(window_);
  }

  // Puts one question to the program and returns its answer. The request is sent as bytes without
  // a terminator: "busy" is 4 characters and so 8 bytes. Throws a Failure when the window has
  // closed, does not respond in time or handles the message without answering.
  std::wstring ask(const std::wstring& request) {
    if (!alive()) throw Failure(mudatron::scenario::windowClosed());
    g_answered = false;
    COPYDATASTRUCT data{kTestRequest, static_cast<DWORD>(request.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(request.data())};
    DWORD_PTR result = 0;
    // The runner has no message loop. While a thread waits in this call with SMTO_NORMAL, the
    // system still delivers messages sent to its windows, so answerProc runs inside the call. The
    // answer must therefore arrive before the program finishes handling the question, and
    // g_answered can be tested right after it.
    if (!SendMessageTimeoutW(window_, WM_COPYDATA, reinterpret_cast<WPARAM>(answerWindow()),
                             reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kTimeoutMs, &result) ||
        !g_answered) {
      throw Failure("the window does not answer " + utf8(request));
    }
    return g_answer;
  }
  std::string askUtf8(const std::string& request) { return utf8(ask(wide(request))); }

  // The handle travels as hexadecimal text. An answer without digits, or zero, becomes a null
  // handle, which callers take to mean that the name has no window of its own.
  HWND control(const std::string& name) {
    const std::wstring handle = ask(L"hwnd " + wide(name));
    return reinterpret_cast<HWND>(
        static_cast<UINT_PTR>(std::wcstoull(handle.c_str(), nullptr, 16)));
  }

  // GetFocus would tell only about the runner's own thread, so the focus is read from the
  // program's thread. Null means that no window of that thread has it, or that the thread is gone.
  HWND focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_, &info)) return nullptr;
    return info.hwndFocus;
  }

  // Sends the focused handle back as hexadecimal text, the reverse of control(). The two fallback
  // texts are meant to be read in messages and compared with names; they are not control names
  // themselves.
  std::string focusName() {
    HWND focused = focus();
    if (focused == nullptr) return "nothing";
    wchar_t handle[32];
    std::swprintf(handle, 32, L"%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(focused)));
    const std::string name = utf8(ask(std::wstring(L"name ") + handle));
    return name.empty() ? "an unnamed control" : name;
  }

  template <typename Predicate>
  void waitUntil(const char* what, Predicate predicate) {
    // The condition is tested before the clock, so one that holds at once returns without
    // sleeping.
    const DWORD deadline = GetTickCount() + kTimeoutMs;
    while (!predicate()) {
      if (GetTickCount() > deadline) throw Failure(std::string("gave up waiting for ") + what);
      Sleep(10);
    }
  }

  // Until the program has handled every input and message that is waiting for it.
  void idle() {
    // Two quiet answers in a row are required. SendInput returns before the program has seen the
    // input, so a single "0" could come from the moment before it arrives. Answers of 0, 1, 0, 0
    // count as 1, 0, 1, 2 and end the wait at the fourth.
    int quiet = 0;
    const DWORD deadline = GetTickCount() + kTimeoutMs;
    while (quiet < 2) {
      Sleep(15);
      // A closed window is a normal end of the wait, not a failure: an action may be meant to
      // close the program. Callers that go on to ask something must check alive() or expect the
      // Failure from ask.
      if (!alive()) return;
      try {
        quiet = ask(L"busy") == L"0" ? quiet + 1 : 0;
      } catch (const Failure&) {
        // A window that closes meanwhile answers nothing: the program is ending.
        if (WaitForSingleObject(process_.hProcess, 5000) == WAIT_OBJECT_0 || !IsWindow(window_))
          return;
        // Still running with its window in place after five more seconds: the program is stuck,
        // not ending, so the failure stands.
        throw;
      }
      if (GetTickCount() > deadline) throw Failure("the window stays busy");
    }
  }

  HWND window() const { return window_; }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  DWORD thread_ = 0;
};

// Reads a control's text by message, because GetWindowText does not fetch the text of a control in
// another process. The system carries the buffer across for WM_GETTEXT.
std::wstring textOf(HWND control) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kTimeoutMs, &length);
  // One character more than the length, for the terminator that WM_GETTEXT writes. If the first
  // message timed out, length is still 0 and the buffer holds just that terminator.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_NORMAL, kTimeoutMs, &got);
  // Cut to what was really copied, which leaves out the terminator and may be less than the length
  // announced.
  text.resize(got);
  return text;
}

// --- pictures ----------------------------------------------------------------------------

// What the screen shows of a window, frame included.
HBITMAP capture(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  // The picture is copied from the screen itself, so anything lying over the window is in it too.
  // The caller owns the returned bitmap and must delete it.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made compatible with the screen and not with the memory context, which starts out with a
  // monochrome bitmap and would give a black and white picture.
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
  // The bitmap must be out of the context before the context is deleted and before GetDIBits reads
  // it in save().
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// Writes a picture as a 24-bit BMP file.
void save(HBITMAP picture, const std::wstring& path) {
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = info.bmWidth;
  // A positive height means that the rows are stored from the bottom up, the usual order of a BMP
  // file, so the pixels can be written just as GetDIBits delivers them.
  header.biHeight = info.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Each row of a BMP is padded to a multiple of 4 bytes. A width of 5 needs 15 bytes: 15 + 3 =
  // 18, and clearing the low two bits gives 16.
  const DWORD stride = (static_cast<DWORD>(info.bmWidth) * 3 + 3) & ~3u;
  std::vector<char> pixels(stride * static_cast<DWORD>(info.bmHeight));
  HDC screen = GetDC(nullptr);
  // The cast from the bare header works because a 24-bit picture has no colour table, so GetDIBits
  // has nothing to write behind it.
  GetDIBits(screen, picture, 0, static_cast<UINT>(info.bmHeight), pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file{};
  // Stored low byte first, this gives the letters BM with which a BMP file begins.
  file.bfType = 0x4D42;
  // The pixels follow directly after the two headers, at 14 + 40 = 54 bytes.
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

std::wstring g_shots;  // where `shot` saves its pictures; empty: nowhere

// --- input -----------------------------------------------------------------------------------

void sendKeys(std::vector<INPUT> inputs) {
  // The whole list goes in with one call, so no other input can fall between its events, for
  // instance between a modifier and its key. Mouse clicks are sent this way too.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Builds one press or release of a virtual key, with the scan code that the current layout gives
// it. The extra flags are joined to the release as well, so both halves of a key can carry
// KEYEVENTF_EXTENDEDKEY.
INPUT keyInput(WORD key, bool up, DWORD extra = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | extra;
  return input;
}

// These keys share their scan codes with the numeric keypad and are told apart by the extended
// flag. Without it they would arrive as the keypad's keys.
bool isExtended(WORD key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_INSERT:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

// Presses a key written as in a scenario. "Ctrl+Shift+Left" becomes Ctrl down, Shift down, Left
// down, Left up, Shift up, Ctrl up. It only sends the input: waiting for the program and looking
// for dialogs is up to the caller.
void pressKey(const std::string& name) {
  std::vector<WORD> modifiers;
  std::string rest = name;
  // Takes one prefix off per round, so the modifiers may come in any order. What is left must be
  // an exact name from the table.
  for (;;) {
    if (rest.rfind("Ctrl+", 0) == 0) {
      modifiers.push_back(VK_CONTROL);
      rest = rest.substr(5);
    } else if (rest.rfind("Alt+", 0) == 0) {
      modifiers.push_back(VK_MENU);
      rest = rest.substr(4);
    } else if (rest.rfind("Shift+", 0) == 0) {
      modifiers.push_back(VK_SHIFT);
      rest = rest.substr(6);
    } else {
      break;
    }
  }
  static const std::pair<const char*, WORD> kKeys[] = {
      {"Backspace", VK_BACK},
      {"Delete", VK_DELETE},
      {"Left", VK_LEFT},
      {"Right", VK_RIGHT},
      {"Up", VK_UP},
      {"Down", VK_DOWN},
      {"Home", VK_HOME},
      {"End", VK_END},
      {"Enter", VK_RETURN},
      {"Escape", VK_ESCAPE},
      {"Space", VK_SPACE},
      {"Tab", VK_TAB},
      {"A", 'A'},
      {"X", 'X'},
      {"V", 'V'},
      {"Z", 'Z'},
      {"C", 'C'},
      {"F10", VK_F10},
      {"F4", VK_F4},
  };
  WORD key = 0;
  for (const auto& [keyName, code] : kKeys) {
    if (rest == keyName) key = code;
  }
  // No virtual key has the code 0, so it can stand for a name that was not found. This happens
  // before anything is sent, so no modifier is left held down.
  if (key == 0) throw Failure("unknown key " + name);
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(keyInput(modifier, false));
  const DWORD extended = isExtended(key) ? KEYEVENTF_EXTENDEDKEY : 0;
  inputs.push_back(keyInput(key, false, extended));
  inputs.push_back(keyInput(key, true, extended));
  // The modifiers are released in reverse order, as a hand would do it; a missing release would
  // leave the key down for all later input.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    inputs.push_back(keyInput(*it, true));
  sendKeys(inputs);
}

void sendCharacter(wchar_t character) {
  INPUT down{};
  down.type = INPUT_KEYBOARD;
  // With KEYEVENTF_UNICODE the scan code field holds a UTF-16 unit and the virtual key stays 0.
  // The character arrives whatever the keyboard layout, even when no key produces it.
  down.ki.wScan = character;
  down.ki.dwFlags = KEYEVENTF_UNICODE;
  INPUT up = down;
  up.ki.dwFlags |= KEYEVENTF_KEYUP;
  sendKeys({down, up});
}

void clickAt(int x, int y) {
  // The position is in screen pixels. The button events carry no position of their own and take
  // effect where the cursor stands, so it has to be moved first.
  SetCursorPos(x, y);
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  INPUT up{};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  sendKeys({down, up});
}

// --- the driver ------------------------------------------------------------------------------

HWND openDialog(Program& program, std::string* name) {
  // The channel answers with the dialog's name, a blank and its handle in hexadecimal, or with
  // nothing when none is open. In "Name 1a2" the blank is at 4, so the name is the first four
  // characters and the number begins at 5.
  const std::string answer = program.askUtf8("dialog");
  if (answer.empty()) return nullptr;
  const std::size_t blank = answer.find(' ');
  if (name != nullptr) *name = answer.substr(0, blank);
  return reinterpret_cast<HWND>(
      static_cast<UINT_PTR>(std::strtoull(answer.c_str() + blank + 1, nullptr, 16)));
}

// A dialog of the window, answered with the keyboard and the mouse as the player says.
class WindowsDialog final : public OpenDialog {
 public:
  // Keeps a reference to the program, so it must not outlive it. afterInput makes one for each
  // dialog and lets it go once the player has dealt with it.
  WindowsDialog(Program& program, HWND dialog, std::string name)
      : program_(program), dialog_(dialog), name_(std::move(name)) {}
  std::string name() const override { return name_; }
  std::vector<std::string> texts() const override {
    // The dialog's own title comes first, then the text of each direct child, including buttons
    // and those with an empty text.
    std::vector<std::string> texts{utf8(textOf(dialog_))};
    for (HWND child = GetWindow(dialog_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      texts.push_back(utf8(textOf(child)));
    return texts;
  }
  // Returns false when the dialog has no button to click; otherwise the input has been sent. It
  // does not wait for the dialog to close: isOpen does the waiting.
  bool answer(Answer how) override {
    switch (how) {
      case Answer::kButton: {
        // The first direct child of class Button, whichever that is, so a dialog with several is
        // answered with the first in window order.
        HWND button = FindWindowExW(dialog_, nullptr, L"Button", nullptr);
        if (button == nullptr) return false;
        RECT place;
        GetWindowRect(button, &place);
        clickAt((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        break;
      }
      case Answer::kCloseBox:
        pressKey("Alt+F4");  // what the close box does: the window's Close command
        break;
      case Answer::kEnter:
        pressKey("Enter");
        break;
      case Answer::kSpace:
        pressKey("Space");
        break;
      case Answer::kEscape:
        pressKey("Escape");
        break;
    }
    return true;
  }
  bool isOpen() const override {
    // The answer is still on its way when this is called, so the program has to settle before it
    // is asked. Handles are compared, so another dialog that came up in its place does not count
    // as this one. If the answer closed the program, the question throws.
    program_.idle();
    return openDialog(program_, nullptr) == dialog_;
  }

 private:
  Program& program_;
  HWND dialog_;
  std::string name_;
};

// The name the keyboard functions above give a key that a scenario names.
std::string keyName(const NamedKey& key) {
  static constexpr std::pair<Key, const char*> kNames[] = {
      {Key::kBackspace, "Backspace"},
      {Key::kDelete, "Delete"},
      {Key::kLeft, "Left"},
      {Key::kRight, "Right"},
      {Key::kUp, "Up"},
      {Key::kDown, "Down"},
      {Key::kHome, "Home"},
      {Key::kEnd, "End"},
      {Key::kEnter, "Enter"},
      {Key::kEscape, "Escape"},
      {Key::kSpace, "Space"},
      {Key::kTab, "Tab"},
      {Key::kA, "A"},
      {Key::kX, "X"},
      {Key::kV, "V"},
      {Key::kZ, "Z"},
  };
  // A key missing from the table leaves just the modifiers, such as "Ctrl+", which pressKey then
  // refuses as an unknown key.
  std::string name = std::string(key.ctrl ? "Ctrl+" : "") + (key.shift ? "Shift+" : "");
  for (const auto& [each, text] : kNames) {
    if (each == key.key) name += text;
  }
  return name;
}

// Carries out the player's actions on one running Program. Each action sends real input, waits in
// idle() and then calls afterInput(), so a dialog is answered before the next step. start() must
// come first, as the other operations use program_ without a check, except windowOpen and those
// that touch just the dialog's picture.
class WindowsDriver final : public mudatron::scenario::Driver {
 public:
  explicit WindowsDriver(std::wstring exe) : exe_(std::move(exe)) {}
  ~WindowsDriver() override {
    // The driver owns the dialog's picture, which is also why it cannot be copied: two drivers
    // would delete the same bitmap.
    if (dialogShot_ != nullptr) DeleteObject(dialogShot_);
  }
  WindowsDriver(const WindowsDriver&) = delete;
  WindowsDriver& operator=(const WindowsDriver&) = delete;

  void start(const Scenario& scenario, DialogWatch& dialogs) override {
    // Only the address is kept, so the watch has to live as long as input is being sent. It is set
    // before the program starts and is used by afterInput.
    dialogs_ = &dialogs;
    program_ = std::make_unique<Program>(exe_, scenario);
  }
  void press(const NamedKey& key) override { press(keyName(key)); }
  void typeCharacter(char32_t character) override;
  void focus(const std::string& name) override;
  void click(const std::string& name) override;
  void select(int start, int length) override;
  void paste(const std::string& text) override;
  void choosePage(const std::string& caption) override { clickTab(caption); }
  void chooseMenu(const std::string& caption) override;
  void newAction() override {
    // The picture of an earlier action's dialog is dropped, so a later shot does not save it as if
    // it belonged to the new action.
    if (dialogShot_ != nullptr) DeleteObject(dialogShot_);
    dialogShot_ = nullptr;
  }
  void shot(const std::string& name) override;

  bool windowOpen() const override { return program_ != nullptr && program_->alive(); }
  bool knowsControl(const std::string& name) override {
    // The tab control is answered for here without asking the channel, and shown() treats it the
    // same way.
    return name == "SSTab1" || ask("known " + name) == "1";
  }
  bool shown(const std::string& name) override {
    if (name == "SSTab1") return true;
    HWND control = program_->control(name);
    return control == nullptr || IsWindowVisible(control);  // no window: the action decides
  }
  ControlText text(const std::string& name) override;
  std::string focusName() override { return program_->focusName(); }
  std::optional<FocusedField> focusedField() override;
  bool knowsField(const std::string& name) override { return ask("field " + name) == "1"; }
  std::vector<std::string> markedFields() override { return words(ask("marked")); }
  BaseValue base(const std::string& name) override {
    const std::string got = ask("base " + name);
    // Three cases are kept apart: a name without a base value gives false and no value, a known
    // one that is not set gives true and no value, and any other answer is read as the number.
    if (got == "unknown") return {false, std::nullopt};
    if (got == "unset") return {true, std::nullopt};
    return {true, std::strtod(got.c_str(), nullptr)};
  }
  bool knowsPage(const std::string& caption) override { return !ask("tabrect " + caption).empty(); }
  std::string pageInFront() override { return ask("page"); }
  int beeps() override { return std::stoi(ask("beeps")); }
  int numLocks() override { return std::stoi(ask("numlock")); }
  std::optional<bool> commandEnabled(const std::string& caption) override {
    // Asks first whether it is a menu command at all, so the name of another control that can be
    // enabled gives no answer here instead of its state.
    if (ask("menu " + caption) == "?") return std::nullopt;
    return enabled(caption);
  }
  std::optional<bool> enabled(const std::string& name) override {
    const std::string got = ask("enabled " + name);
    if (got == "?") return std::nullopt;
    return got == "1";
  }
  std::string lastStarted() override { return ask("started"); }

 private:
  std::string ask(const std::string& request) { return program_->askUtf8(request); }
  static std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> list;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) list.push_back(word);
    return list;
  }
  void press(const std::string& key) {
    // The order matters: a dialog is open only once the program has handled the key, so asking for
    // dialogs before idle() could miss it.
    pressKey(key);
    program_->idle();
    afterInput();
  }
  void afterInput();
  void clickTab(const std::string& caption);

  std::wstring exe_;
  std::unique_ptr<Program> program_;
  DialogWatch* dialogs_ = nullptr;
  HBITMAP dialogShot_ = nullptr;  // the dialog the last action opened, for `shot`
};

// Every dialog that the input opened, handed to the player, which answers it.
void WindowsDriver::afterInput() {
  // Asks again after every dialog, since answering one can open the next. The limit of 50 ends a
  // scenario in which the same dialog keeps coming back.
  for (int opened = 0; opened < 50; ++opened) {
    // The answer to a dialog may have closed the program, and asking it anything more would throw.
    if (!program_->alive()) return;
    std::string name;
    HWND dialog = openDialog(*program_, &name);
    if (dialog == nullptr) return;
    if (!g_shots.empty()) {
      if (dialogShot_ != nullptr) DeleteObject(dialogShot_);
      // Taken before the dialog is handed over, because the player's answer normally closes it.
      // When several dialogs follow each other, the last one's picture remains.
      dialogShot_ = capture(dialog);
    }
    WindowsDialog open(*program_, dialog, name);
    dialogs_->opened(open);
  }
  throw Failure("dialogs keep opening");
}

void WindowsDriver::typeCharacter(char32_t character) {
  // A character beyond the first plane goes as its two UTF-16 halves.
  if (character > 0xFFFF) {
    // For U+1F600 the rest is 0xF600: its upper ten bits are 0x3D and give 0xD83D, its lower ten
    // bits are 0x200 and give 0xDE00.
    const char32_t rest = character - 0x10000;
    sendCharacter(static_cast<wchar_t>(0xD800 + (rest >> 10)));
    sendCharacter(static_cast<wchar_t>(0xDC00 + (rest & 0x3FF)));
  } else {
    sendCharacter(static_cast<wchar_t>(character));
  }
  // Waits once for both halves, so the program is not asked about its state with half a character
  // typed.
  program_->idle();
  afterInput();
}

void WindowsDriver::focus(const std::string& name) {
  // The keyboard's way: Tab through the tab control and the page in front's fields, in the
  // order the channel names them.
  std::vector<std::string> cycle{"SSTab1"};
  for (const std::string& field : words(ask("cycle"))) cycle.push_back(field);
  // A name outside the cycle is refused at once, with the message for a control that is not shown,
  // instead of after a full round of Tab.
  if (std::find(cycle.begin(), cycle.end(), name) == cycle.end()) {
    throw Failure(mudatron::scenario::notShown(name));
  }
  // Looks before it presses, so a control that already has the focus gets no key. With a cycle of
  // 3 it looks 4 times, enough to come round to the start. Each Tab goes through press(), so a
  // dialog opened by leaving a field is answered on the way.
  for (std::size_t i = 0; i <= cycle.size(); ++i) {
    if (program_->focusName() == name) return;
    press("Tab");
  }
  throw Failure("Tab does not reach " + name);
}

void WindowsDriver::clickTab(const std::string& caption) {
  const std::string place = ask("tabrect " + caption);
  int left = 0, top = 0, right = 0, bottom = 0;
  // An unknown page gets an empty answer, for which sscanf reads no numbers, so anything but four
  // numbers means that there is no such tab.
  if (std::sscanf(place.c_str(), "%d %d %d %d", &left, &top, &right, &bottom) != 4)
    throw Failure("unknown page " + caption);
  clickAt((left + right) / 2, (top + bottom) / 2);
  program_->idle();
  afterInput();
}

void WindowsDriver::click(const std::string& name) {
  if (name == "SSTab1") {
    // A click on the tab control as a whole goes to the tab of the page already in front, so it
    // does not change the page.
    clickTab(ask("page"));
    return;
  }
  HWND control = program_->control(name);
  if (control == nullptr) throw Failure(name + " is not a control that takes clicks");
  RECT place;
  GetWindowRect(control, &place);
  // Clicks six pixels inside the right edge, at half the height. In an edit field with a short
  // text that is past the last character, so the caret goes to the end.
  clickAt(place.right - 6, (place.top + place.bottom) / 2);
  program_->idle();
  afterInput();
}

std::optional<FocusedField> WindowsDriver::focusedField() {
  const std::string focused = program_->focusName();
  // The focus may be on the tab control, on some other control or nowhere; none of these is a
  // field, and the result is then empty.
  if (ask("field " + focused) != "1") return std::nullopt;
  HWND field = program_->focus();
  DWORD_PTR packed = 0;
  // Without pointers, EM_GETSEL returns both ends of the selection in one value: the start in the
  // low word and the end in the high word. A selection from 2 to 5 comes as 0x00050002 and gives
  // start 2 and length 3.
  SendMessageTimeoutW(field, EM_GETSEL, 0, 0, SMTO_NORMAL, kTimeoutMs, &packed);
  const int start = LOWORD(packed);
  return FocusedField{focused, static_cast<int>(textOf(field).size()), start,
                      HIWORD(packed) - start};
}

void WindowsDriver::select(int start, int length) {
  // Selects with the keys a person would use. For start 2 and length 3 that is Home, Right twice
  // and Shift+Right three times, which leaves the caret at the right end of the selection.
  press("Home");
  for (int i = 0; i < start; ++i) press("Right");
  for (int i = 0; i < length; ++i) press("Shift+Right");
}

void WindowsDriver::paste(const std::string& text) {
  const std::wstring characters = wide(text);
  // A window must be given here: EmptyClipboard makes it the owner, and without an owner
  // SetClipboardData fails.
  if (!OpenClipboard(answerWindow())) throw Failure("cannot open the clipboard");
  EmptyClipboard();
  // The clipboard takes movable memory, and CF_UNICODETEXT must end with a terminator, hence the
  // extra character.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (characters.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), characters.c_str(), (characters.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  // From here on the memory belongs to the system, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, memory);
  // Closed before the key is sent, since the program cannot open the clipboard while the runner
  // holds it.
  CloseClipboard();
  press("Ctrl+V");
}

void WindowsDriver::chooseMenu(const std::string& caption) {
  // The answer is the number of steps to the right from the first menu: "2" means F10, Right
  // twice, Down and Enter.
  const std::string place = ask("menu " + caption);
  if (place == "?") throw Failure("unknown menu command " + caption);
  // From the keyboard, as the menus have no access keys: F10 to the menu bar, along it to
  // the menu, down into it onto its one command, and Enter.
  pressKey("F10");
  // These keys use pressKey and idle() directly, so the menu has moved before the next key comes.
  // Dialogs are looked for once, after Enter has run the command.
  program_->idle();
  for (int i = 0; i < std::stoi(place); ++i) {
    pressKey("Right");
    program_->idle();
  }
  pressKey("Down");
  program_->idle();
  pressKey("Enter");
  program_->idle();
  afterInput();
}

void WindowsDriver::shot(const std::string& name) {
  if (g_shots.empty()) return;
  // The window is captured as it is now, while the dialog's picture dates from when it opened. The
  // first is deleted here; the second stays with the driver until the next action, dialog or its
  // end.
  HBITMAP picture = capture(program_->window());
  save(picture, g_shots + L"\\" + wide(name) + L".bmp");
  DeleteObject(picture);
  if (dialogShot_ != nullptr) save(dialogShot_, g_shots + L"\\" + wide(name) + L"-dialog.bmp");
}

ControlText WindowsDriver::text(const std::string& name) {
  HWND control = program_->control(name);
  if (control != nullptr) return {ControlText::Kind::kText, utf8(textOf(control))};
  // A menu or a menu command: its caption as the menu bar holds it.
  const std::string caption = ask("menutext " + name);
  if (caption != "?") return {ControlText::Kind::kText, caption};
  if (ask("known " + name) != "1") return {ControlText::Kind::kUnknown, {}};
  return {ControlText::Kind::kText, {}};  // a shape or a line: no text
}

// --- a move to a screen of another DPI ------------------------------------------------------

// The window is told that it now stands on a screen of 144 dpi (WM_DPICHANGED, through the
// test channel): it must go where the system suggests and lay everything out half as large
// again as at 96 dpi: the client area, the tab control, a field, the tabs.
int playDpiChange(const std::wstring& exe) {
  std::vector<std::string> problems;
  try {
    // An empty scenario supplies its default regional settings and window; nothing in it is
    // played.
    Scenario scenario;
    Program program(exe, scenario);
    HWND window = program.window();
    // A control's place relative to the client area, so that moving the window does not count as a
    // change of layout. The rectangle is converted as its two corner points.
    const auto clientOf = [&](HWND control) {
      RECT place{};
      GetWindowRect(control, &place);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
      return place;
    };
    const auto tabOf = [&](const std::string& caption) {
      RECT place{};
      std::istringstream(program.askUtf8("tabrect " + caption)) >> place.left >> place.top >>
          place.right >> place.bottom;
      return place;
    };
    // Everything is measured before the change, as these values are what the later ones are
    // compared with.
    RECT client{};
    GetClientRect(window, &client);
    const RECT field = clientOf(program.control("mBar"));
    const RECT tabs = clientOf(program.control("SSTab1"));
    const RECT tab = tabOf("Peso");
    if (program.askUtf8("dpichange 144 120 90") != "1")
      throw Failure("the channel does not know dpichange");
    program.idle();

    RECT frame{};
    GetWindowRect(window, &frame);
    // A wrong position is noted and the test goes on, so one run reports every measure that is
    // off. A Failure, in contrast, ends the measuring.
    if (frame.left != 120 || frame.top != 90)
      problems.push_back("the window stands at " + std::to_string(frame.left) + ", " +
                         std::to_string(frame.top) + ", not where the system suggested (120, 90)");
    const auto scaled = [&](const char* what, long before, long after) {
      // 144 / 96 is 3 / 2. A length of 101 should become 151 in whole numbers, and 149 to 153 are
      // accepted, since each edge may be rounded on its own.
      const long want = before * 3 / 2;
      if (std::labs(after - want) > 2)
        problems.push_back(std::string(what) + " is " + std::to_string(after) +
                           " at 144 dpi, not about " + std::to_string(want) + " (" +
                           std::to_string(before) + " at 96)");
    };
    RECT clientAfter{};
    GetClientRect(window, &clientAfter);
    // The left and top of a client rectangle are 0, so right and bottom are its width and height.
    scaled("the client area's width", client.right, clientAfter.right);
    scaled("the client area's height", client.bottom, clientAfter.bottom);
    const RECT fieldAfter = clientOf(program.control("mBar"));
    scaled("mBar's left", field.left, fieldAfter.left);
    scaled("mBar's top", field.top, fieldAfter.top);
    scaled("mBar's width", field.right - field.left, fieldAfter.right - fieldAfter.left);
    const RECT tabsAfter = clientOf(program.control("SSTab1"));
    scaled("the tab control's width", tabs.right - tabs.left, tabsAfter.right - tabsAfter.left);
    scaled("the tab control's height", tabs.bottom - tabs.top, tabsAfter.bottom - tabsAfter.top);
    const RECT tabAfter = tabOf("Peso");
    // The tab's height has only a lower bound, of four thirds: tabs 18 pixels high must reach 24,
    // while the exact factor would give 27.
    if (tabAfter.bottom - tabAfter.top < (tab.bottom - tab.top) * 4 / 3)
      problems.push_back("the tabs stay " + std::to_string(tabAfter.bottom - tabAfter.top) +
                         " pixels high (" + std::to_string(tab.bottom - tab.top) + " at 96 dpi)");
    scaled("the tab Peso's width", tab.right - tab.left, tabAfter.right - tabAfter.left);
  } catch (const Failure& failure) {
    problems.push_back(failure.what());
  }
  const char* title =
      "told of a screen of 144 dpi, the window lays itself out again where the system says";
  if (problems.empty()) {
    std::printf("ok %s\n1 passed, 0 failed\n", title);
    return 0;
  }
  std::printf("FAIL %s\n", title);
  for (const std::string& problem : problems) std::printf("  %s\n", problem.c_str());
  std::printf("0 passed, 1 failed\n");
  return 1;
}

// --- the files -------------------------------------------------------------------------------

struct Tally {
  int passed = 0;
  int failed = 0;
  // Counted apart from the other two, so a skipped scenario neither passes nor fails the run.
  int skipped = 0;
  int titled = 0;  // scenarios of the --only title, played or skipped
};

void report(Tally& tally, const std::string& title, const std::string& file,
            const mudatron::scenario::Outcome& outcome) {
  if (outcome.passed) {
    std::printf("ok %s\n", title.c_str());
    ++tally.passed;
  } else {
    std::printf("FAIL %s\n  %s", title.c_str(), file.c_str());
    // A line of 0 means that the failure belongs to no line, such as a file that cannot be read,
    // and the number is left out.
    if (outcome.line > 0) std::printf(":%d", outcome.line);
    std::printf(": %s\n", outcome.message.c_str());
    ++tally.failed;
  }
  // Flushed after each result, so the results show as they come when the output goes to a pipe or
  // a file, and are not lost if the runner is stopped.
  std::fflush(stdout);
}

void playFile(Tally& tally, const std::wstring& exe, const std::wstring& path,
              const std::optional<std::string>& only) {
  const std::string name = utf8(path);
  // Binary mode passes the bytes on unchanged, so the parser sees the line ends as they stand in
  // the file.
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in) {
    report(tally, name, name, {false, 0, "cannot read the file"});
    return;
  }
  std::stringstream content;
  content << in.rdbuf();
  const auto parsed = mudatron::scenario::parseScenarios(content.str());
  // The file's failure is reported under its own name, and whatever scenarios the parser did
  // return are still played below.
  if (parsed.malformed) {
    report(tally, name, name, {false, parsed.malformed->line, parsed.malformed->message});
  } else if (parsed.scenarios.empty()) {
    report(tally, name, name, {false, 1, "no scenario in the file"});
  }
  for (const Scenario& scenario : parsed.scenarios) {
    if (only && scenario.title != *only) continue;
    // Counted before the platform is looked at, so --only with the title of a skipped scenario is
    // not reported as a title that was not found.
    ++tally.titled;
    // A malformed scenario is not skipped, whatever its platform: it goes to the player and gets a
    // result.
    if (!scenario.malformed && scenario.platform == "linux") {
      ++tally.skipped;
      continue;
    }
    // A new driver for each scenario means a new process with fresh state. It is destroyed at the
    // end of the round, which ends the program before the next one starts.
    WindowsDriver driver(exe);
    mudatron::scenario::ScenarioPlayer player(driver);
    report(tally, scenario.title, name, player.play(scenario));
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const char* usage =
      "usage: windows-runner MUDATRON-TEST.EXE [--shots FOLDER] [--only TITLE] FILE...\n"
      "       windows-runner MUDATRON-TEST.EXE --dpi-change\n";
  // Comes before the options are read, because --dpi-change takes no files and would otherwise be
  // refused below.
  if (argc == 3 && std::wstring_view(argv[2]) == L"--dpi-change") return playDpiChange(argv[1]);
  std::optional<std::string> only;
  int first = 2;
  // An option is taken only with a value behind it. In "EXE --only" nothing follows, so the loop
  // leaves it in place and the test for a leading "--" below answers with the usage. Options after
  // the first file are taken as file names.
  while (first + 1 < argc && (std::wstring_view(argv[first]) == L"--shots" ||
                              std::wstring_view(argv[first]) == L"--only")) {
    if (std::wstring_view(argv[first]) == L"--shots") {
      g_shots = argv[first + 1];
    } else {
      only = utf8(argv[first + 1]);
    }
    first += 2;
  }
  if (argc < 2 || first >= argc || std::wstring_view(argv[first]).rfind(L"--", 0) == 0) {
    std::fputs(usage, stderr);
    return 2;
  }
  Tally tally;
  for (int i = first; i < argc; ++i) playFile(tally, argv[1], argv[i], only);
  // A mistyped title would otherwise play nothing and end as a success with 0 failed.
  if (only && tally.titled == 0) {
    std::printf("FAIL %s\n  no scenario of that title in the files\n", only->c_str());
    ++tally.failed;
  }
  if (tally.skipped > 0) {
    std::printf("%d skipped: they are about other desktops' programs\n", tally.skipped);
  }
  std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
  // 0 when nothing failed and 1 when something did; 2 is kept for a wrong command line.
  return tally.failed == 0 ? 0 : 1;
}
