// windows-runner: plays scenarios on mudatron-test.exe the way a person does, with real input
// (SendInput keys, characters and mouse clicks), reading the controls' texts, selection and
// the system's focus back; what no control shows (base values, beeps, Num Lock presses, the
// open dialog, the last program started) comes through the test build's channel.
//
//   windows-runner MUDATRON-TEST.EXE PLAYLIST [SHOTS-FOLDER]
//   windows-runner MUDATRON-TEST.EXE --dpi-change
//
// With a folder, each `shot NAME` saves the window as NAME.bmp there (and the dialog the
// action before it opened as NAME-dialog.bmp).
//
// The playlist is the scenario files as scripts/windows-scenario writes them from the
// project's own parser: one record a line, fields separated by tabs (\t \n \\ escaped):
//   S FILE LINE TITLE DECIMAL GROUPING CURRENCY   a scenario starts
//   W WINDOW                                      the window it plays on (conversor if none)
//   X PATH                                        a program path that exists (the stand-in)
//   M LINE MESSAGE                                the scenario is malformed
//   C LINE OP NAME TEXT COUNT LENGTH YES VALUE ANSWER NAMES
//   E                                             the scenario ends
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

#include "playlist.h"
#include "windows/text.h"

namespace {

using mudatron::windows::testing::Command;
using mudatron::windows::testing::Scenario;

constexpr ULONG_PTR kTestRequest = 0x4D55;
constexpr ULONG_PTR kTestAnswer = 0x4D56;
constexpr DWORD kTimeoutMs = 20000;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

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

[[noreturn]] void fail(const std::string& expected, const std::string& got) {
  throw Failure("expected " + expected + ", got " + got);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// --- the runner's own window, where the channel's answers arrive ------------------------------

std::wstring g_answer;
bool g_answered = false;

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
  Program(const std::wstring& exe, const Scenario& scenario) {
    std::wstring line = L"\"" + exe + L"\" --regional \"" + wide(scenario.decimal) + L"\" \"" +
                        wide(scenario.grouping) + L"\" \"" + wide(scenario.currency) + L"\"";
    // The switch a user gives mudatron.exe for the instrument window.
    if (scenario.window == "instrumentos") line += L" /instrumentos";
    for (const std::string& path : scenario.existing) {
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
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      throw Failure("cannot start " + utf8(exe));
    }
    const DWORD deadline = GetTickCount() + kTimeoutMs;
    while (window_ == nullptr) {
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
    SetForegroundWindow(window_);
    waitUntil("the window to take the keyboard", [this] { return focus() != nullptr; });
    idle();
  }

  ~Program() {
    if (alive()) TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  bool alive() const {
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT && IsWindow(window_);
  }

  std::wstring ask(const std::wstring& request) {
    if (!alive()) throw Failure("the main window is closed");
    g_answered = false;
    COPYDATASTRUCT data{kTestRequest, static_cast<DWORD>(request.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(request.data())};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window_, WM_COPYDATA, reinterpret_cast<WPARAM>(answerWindow()),
                             reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kTimeoutMs, &result) ||
        !g_answered) {
      throw Failure("the window does not answer " + utf8(request));
    }
    return g_answer;
  }
  std::string askUtf8(const std::string& request) { return utf8(ask(wide(request))); }

  HWND control(const std::string& name) {
    const std::wstring handle = ask(L"hwnd " + wide(name));
    return reinterpret_cast<HWND>(
        static_cast<UINT_PTR>(std::wcstoull(handle.c_str(), nullptr, 16)));
  }

  HWND focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_, &info)) return nullptr;
    return info.hwndFocus;
  }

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
    const DWORD deadline = GetTickCount() + kTimeoutMs;
    while (!predicate()) {
      if (GetTickCount() > deadline) throw Failure(std::string("gave up waiting for ") + what);
      Sleep(10);
    }
  }

  // Until the program has handled every input and message that is waiting for it.
  void idle() {
    int quiet = 0;
    const DWORD deadline = GetTickCount() + kTimeoutMs;
    while (quiet < 2) {
      Sleep(15);
      if (!alive()) return;
      try {
        quiet = ask(L"busy") == L"0" ? quiet + 1 : 0;
      } catch (const Failure&) {
        // A window that closes meanwhile answers nothing: the program is ending.
        if (WaitForSingleObject(process_.hProcess, 5000) == WAIT_OBJECT_0 || !IsWindow(window_))
          return;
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

std::wstring textOf(HWND control) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kTimeoutMs, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_NORMAL, kTimeoutMs, &got);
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
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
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
  header.biHeight = info.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const DWORD stride = (static_cast<DWORD>(info.bmWidth) * 3 + 3) & ~3u;
  std::vector<char> pixels(stride * static_cast<DWORD>(info.bmHeight));
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, picture, 0, static_cast<UINT>(info.bmHeight), pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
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
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT keyInput(WORD key, bool up, DWORD extra = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | extra;
  return input;
}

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

void pressKey(const std::string& name) {
  std::vector<WORD> modifiers;
  std::string rest = name;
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
  if (key == 0) throw Failure("unknown key " + name);
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(keyInput(modifier, false));
  const DWORD extended = isExtended(key) ? KEYEVENTF_EXTENDEDKEY : 0;
  inputs.push_back(keyInput(key, false, extended));
  inputs.push_back(keyInput(key, true, extended));
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    inputs.push_back(keyInput(*it, true));
  sendKeys(inputs);
}

void typeCharacter(wchar_t character) {
  INPUT down{};
  down.type = INPUT_KEYBOARD;
  down.ki.wScan = character;
  down.ki.dwFlags = KEYEVENTF_UNICODE;
  INPUT up = down;
  up.ki.dwFlags |= KEYEVENTF_KEYUP;
  sendKeys({down, up});
}

void clickAt(int x, int y) {
  SetCursorPos(x, y);
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  INPUT up{};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  sendKeys({down, up});
}

// --- playing ---------------------------------------------------------------------------------

class Player {
 public:
  Player(Program& program) : program_(program) {}

  void perform(const Command& command);
  void check(const Command& command);

 private:
  void afterInput();
  void answerDialog(HWND dialog, const std::string& how);
  void press(const std::string& key) {
    requireOpen();
    pressKey(key);
    program_.idle();
    afterInput();
  }
  void requireOpen() {
    if (!program_.alive()) throw Failure("the main window is closed");
  }
  void focusControl(const std::string& name);
  void clickControl(const std::string& name);
  void clickTab(const std::string& caption);
  std::vector<std::string> tabCycle();

  Program& program_;
  std::string answer_ = "button";
  std::vector<std::string> dialogs_;
  std::optional<std::vector<std::string>> dialogTexts_;
  HBITMAP dialogShot_ = nullptr;  // the dialog the last action opened, for `shot`
};

HWND openDialog(Program& program, std::string* name) {
  const std::string answer = program.askUtf8("dialog");
  if (answer.empty()) return nullptr;
  const std::size_t blank = answer.find(' ');
  if (name != nullptr) *name = answer.substr(0, blank);
  return reinterpret_cast<HWND>(
      static_cast<UINT_PTR>(std::strtoull(answer.c_str() + blank + 1, nullptr, 16)));
}

void Player::afterInput() {
  for (int opened = 0; opened < 50; ++opened) {
    if (!program_.alive()) return;
    std::string name;
    HWND dialog = openDialog(program_, &name);
    if (dialog == nullptr) return;
    dialogs_.push_back(name);
    std::vector<std::string> texts{utf8(textOf(dialog))};
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      texts.push_back(utf8(textOf(child)));
    dialogTexts_ = texts;
    if (!g_shots.empty()) {
      if (dialogShot_ != nullptr) DeleteObject(dialogShot_);
      dialogShot_ = capture(dialog);
    }
    answerDialog(dialog, answer_);
    program_.idle();
    if (openDialog(program_, nullptr) == dialog) {
      dialogs_.back() += "!";
      answerDialog(dialog, "button");
      program_.idle();
      if (openDialog(program_, nullptr) == dialog)
        throw Failure("the dialog " + name + " does not close with its button");
    }
  }
  throw Failure("dialogs keep opening");
}

void Player::answerDialog(HWND dialog, const std::string& how) {
  if (how == "button") {
    HWND button = FindWindowExW(dialog, nullptr, L"Button", nullptr);
    if (button == nullptr) throw Failure("the dialog has no button");
    RECT place;
    GetWindowRect(button, &place);
    clickAt((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  } else if (how == "closebox") {
    pressKey("Alt+F4");  // what the close box does: the window's Close command
  } else {
    pressKey(how == "enter" ? "Enter" : how == "space" ? "Space" : "Escape");
  }
}

std::vector<std::string> Player::tabCycle() {
  std::vector<std::string> cycle{"SSTab1"};
  // The page in front's fields, in their order: the channel names them.
  std::string fields = program_.askUtf8("cycle");
  std::istringstream words(fields);
  for (std::string word; words >> word;) cycle.push_back(word);
  return cycle;
}

void Player::focusControl(const std::string& name) {
  requireOpen();
  const std::vector<std::string> cycle = tabCycle();
  bool inCycle = false;
  for (const std::string& control : cycle) inCycle = inCycle || control == name;
  if (!inCycle) {
    if (program_.askUtf8("known " + name) != "1") throw Failure("unknown control " + name);
    throw Failure(name + " is not shown on the page in front");
  }
  for (std::size_t i = 0; i <= cycle.size(); ++i) {
    if (program_.focusName() == name) return;
    press("Tab");
  }
  throw Failure("Tab does not reach " + name);
}

void Player::clickTab(const std::string& caption) {
  const std::string place = program_.askUtf8("tabrect " + caption);
  int left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(place.c_str(), "%d %d %d %d", &left, &top, &right, &bottom) != 4)
    throw Failure("unknown page " + caption);
  clickAt((left + right) / 2, (top + bottom) / 2);
  program_.idle();
  afterInput();
}

void Player::clickControl(const std::string& name) {
  requireOpen();
  if (name == "SSTab1") {
    clickTab(program_.askUtf8("page"));
    return;
  }
  HWND control = program_.control(name);
  if (control == nullptr) {
    if (program_.askUtf8("known " + name) != "1") throw Failure("unknown control " + name);
    throw Failure(name + " is not a control that takes clicks");
  }
  if (!IsWindowVisible(control)) throw Failure(name + " is not shown on the page in front");
  RECT place;
  GetWindowRect(control, &place);
  clickAt(place.right - 6, (place.top + place.bottom) / 2);
  program_.idle();
  afterInput();
}

void Player::perform(const Command& command) {
  const std::string& op = command.op;
  if (op != "shot" && op != "answer" && dialogShot_ != nullptr) {
    DeleteObject(dialogShot_);
    dialogShot_ = nullptr;
  }
  if (op == "tab" || op == "backtab") {
    for (int i = 0; i < command.count; ++i) press(op == "tab" ? "Tab" : "Shift+Tab");
  } else if (op == "focus") {
    focusControl(command.name);
  } else if (op == "click") {
    clickControl(command.name);
  } else if (op == "type") {
    for (wchar_t character : wide(command.text)) {
      requireOpen();
      typeCharacter(character);
      program_.idle();
      afterInput();
    }
  } else if (op == "key") {
    for (int i = 0; i < command.count; ++i) press(command.name);
  } else if (op == "select") {
    requireOpen();
    HWND focused = program_.focus();
    if (program_.askUtf8("field " + program_.focusName()) != "1")
      throw Failure("select: the focus is on " + program_.focusName() + ", not on a field");
    const int size = static_cast<int>(textOf(focused).size());
    if (command.count > size || command.count + command.length > size)
      throw Failure("select " + std::to_string(command.count) + " " +
                    std::to_string(command.length) + ": " + program_.focusName() + " holds " +
                    std::to_string(size) + " characters");
    press("Home");
    for (int i = 0; i < command.count; ++i) press("Right");
    for (int i = 0; i < command.length; ++i) press("Shift+Right");
  } else if (op == "paste") {
    requireOpen();
    const std::wstring text = wide(command.text);
    if (!OpenClipboard(answerWindow())) throw Failure("cannot open the clipboard");
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    press("Ctrl+V");
  } else if (op == "page") {
    requireOpen();
    clickTab(command.text);
  } else if (op == "menu") {
    requireOpen();
    const std::string place = program_.askUtf8("menu " + command.text);
    if (place == "?") throw Failure("unknown menu command " + command.text);
    if (program_.askUtf8("enabled " + command.text) != "1")
      throw Failure("the menu command " + command.text + " is disabled");
    // From the keyboard, as the menus have no access keys: F10 to the menu bar, along it to
    // the menu, down into it onto its one command, and Enter.
    pressKey("F10");
    program_.idle();
    for (int i = 0; i < std::stoi(place); ++i) {
      pressKey("Right");
      program_.idle();
    }
    pressKey("Down");
    program_.idle();
    pressKey("Enter");
    program_.idle();
    afterInput();
  } else if (op == "answer") {
    answer_ = command.answer;
  } else if (op == "shot") {
    if (g_shots.empty()) return;
    HBITMAP picture = capture(program_.window());
    save(picture, g_shots + L"\\" + wide(command.name) + L".bmp");
    DeleteObject(picture);
    if (dialogShot_ != nullptr)
      save(dialogShot_, g_shots + L"\\" + wide(command.name) + L"-dialog.bmp");
  } else {
    throw Failure("unknown action " + op);
  }
}

double round15(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14e", value);
  return std::strtod(text, nullptr);
}

std::string shortest(double value) {
  char text[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, round15(value));
    if (std::strtod(text, nullptr) == round15(value)) break;
  }
  return text;
}

std::string namesOrNone(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

std::vector<std::string> sortedWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  std::sort(words.begin(), words.end());
  return words;
}

void Player::check(const Command& command) {
  const std::string& op = command.op;
  const std::string& name = command.name;
  if (op == "expect-closed") {
    if (program_.alive()) fail("closed", "the window open");
    return;
  }
  if (op == "expect-dialogs") {  // what the runner saw, whether the window is still open or not
    std::vector<std::string> got;
    got.swap(dialogs_);
    if (got != command.names) fail("dialogs " + namesOrNone(command.names), namesOrNone(got));
    return;
  }
  requireOpen();
  if (op == "expect-text") {
    HWND control = program_.control(name);
    if (control == nullptr) {
      // A menu or a menu command: its caption as the menu bar holds it.
      const std::string caption = program_.askUtf8("menutext " + name);
      if (caption == "?") {
        if (program_.askUtf8("known " + name) != "1") throw Failure("unknown control " + name);
        if (!command.text.empty()) fail(name + " " + quoted(command.text), quoted(""));
        return;
      }
      if (caption != command.text) fail(name + " " + quoted(command.text), quoted(caption));
      return;
    }
    const std::string got = utf8(textOf(control));
    if (got != command.text) fail(name + " " + quoted(command.text), quoted(got));
  } else if (op == "expect-focus") {
    if (name != "SSTab1" && program_.askUtf8("known " + name) != "1")
      throw Failure("unknown control " + name);
    const std::string got = program_.focusName();
    if (got != name) fail("focus " + name, got);
  } else if (op == "expect-marked") {
    for (const std::string& field : command.names) {
      if (program_.askUtf8("field " + field) != "1") throw Failure("unknown field " + field);
    }
    std::vector<std::string> expected = command.names;
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> got = sortedWords(program_.askUtf8("marked"));
    if (got != expected) fail("marked " + namesOrNone(expected), namesOrNone(got));
  } else if (op == "expect-selection") {
    const std::string expected =
        "selection " + std::to_string(command.count) + " " + std::to_string(command.length);
    const std::string focused = program_.focusName();
    if (program_.askUtf8("field " + focused) != "1") fail(expected, "the focus on " + focused);
    DWORD_PTR packed = 0;
    SendMessageTimeoutW(program_.focus(), EM_GETSEL, 0, 0, SMTO_NORMAL, kTimeoutMs, &packed);
    const int start = LOWORD(packed);
    const int length = HIWORD(packed) - start;
    if (start != command.count || length != command.length)
      fail(expected, std::to_string(start) + " " + std::to_string(length) + " in " + focused);
  } else if (op == "expect-base") {
    const std::string got = program_.askUtf8("base " + name);
    if (got == "unknown") throw Failure("unknown base value " + name);
    const bool gotSet = got != "unset";
    const double gotValue = gotSet ? std::strtod(got.c_str(), nullptr) : 0;
    const bool same = gotSet == command.value.has_value() &&
                      (!gotSet || round15(gotValue) == round15(*command.value));
    if (!same)
      fail("base " + name + " " + (command.value ? shortest(*command.value) : "unset"),
           gotSet ? shortest(gotValue) : "unset");
  } else if (op == "expect-page") {
    const std::string got = program_.askUtf8("page");
    if (program_.askUtf8("tabrect " + command.text).empty())
      throw Failure("unknown page " + command.text);
    if (got != command.text) fail("page " + command.text, got);
  } else if (op == "expect-dialogs") {
    std::vector<std::string> got;
    got.swap(dialogs_);
    if (got != command.names) fail("dialogs " + namesOrNone(command.names), namesOrNone(got));
  } else if (op == "expect-dialog-text") {
    const std::string expected = "dialog-text " + quoted(command.text);
    if (!dialogTexts_) fail(expected, "no dialog");
    bool found = false;
    std::string shown;
    for (const std::string& text : *dialogTexts_) {
      found = found || text == command.text;
      shown += (shown.empty() ? "" : " | ") + quoted(text);
    }
    if (!found) fail(expected, shown);
  } else if (op == "expect-beeps" || op == "expect-numlock") {
    const bool beeps = op == "expect-beeps";
    const std::string got = program_.askUtf8(beeps ? "beeps" : "numlock");
    if (got != std::to_string(command.count))
      fail(std::string(beeps ? "beeps " : "numlock ") + std::to_string(command.count), got);
  } else if (op == "expect-enabled") {
    const std::string got = program_.askUtf8("enabled " + name);
    if (got == "?") throw Failure("unknown menu command " + name);
    if ((got == "1") != command.yes)
      fail("enabled " + name + (command.yes ? " yes" : " no"), got == "1" ? "yes" : "no");
  } else if (op == "expect-started") {
    const std::string got = program_.askUtf8("started");
    if (got != command.text)
      fail("started " + (command.text.empty() ? "nothing" : command.text),
           got.empty() ? "nothing" : got);
  } else {
    throw Failure(op + " is not checked on Windows");
  }
}

}  // namespace

// --- a move to a screen of another DPI ------------------------------------------------------

// The window is told that it now stands on a screen of 144 dpi (WM_DPICHANGED, through the
// test channel): it must go where the system suggests and lay everything out half as large
// again as at 96 dpi: the client area, the tab control, a field, the tabs.
int playDpiChange(const std::wstring& exe) {
  std::vector<std::string> problems;
  try {
    Scenario scenario;
    Program program(exe, scenario);
    HWND window = program.window();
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
    if (frame.left != 120 || frame.top != 90)
      problems.push_back("the window stands at " + std::to_string(frame.left) + ", " +
                         std::to_string(frame.top) + ", not where the system suggested (120, 90)");
    const auto scaled = [&](const char* what, long before, long after) {
      const long want = before * 3 / 2;
      if (std::labs(after - want) > 2)
        problems.push_back(std::string(what) + " is " + std::to_string(after) +
                           " at 144 dpi, not about " + std::to_string(want) + " (" +
                           std::to_string(before) + " at 96)");
    };
    RECT clientAfter{};
    GetClientRect(window, &clientAfter);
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

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: windows-runner MUDATRON-TEST.EXE PLAYLIST|--dpi-change [SHOTS-FOLDER]\n");
    return 2;
  }
  if (std::wstring_view(argv[2]) == L"--dpi-change") return playDpiChange(argv[1]);
  if (argc == 4) g_shots = argv[3];
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  std::vector<Scenario> scenarios;
  try {
    scenarios = mudatron::windows::testing::readPlaylist(content.str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "windows-runner: %s\n", error.what());
    return 2;
  }
  int passed = 0;
  int failed = 0;
  for (const Scenario& scenario : scenarios) {
    int line = scenario.line;
    std::string problem;
    if (scenario.malformedLine > 0) {
      line = scenario.malformedLine;
      problem = scenario.malformed;
    } else {
      try {
        Program program(argv[1], scenario);
        Player player(program);
        for (const Command& command : scenario.commands) {
          line = command.line;
          if (command.op.rfind("expect-", 0) == 0) {
            player.check(command);
          } else {
            player.perform(command);
          }
        }
      } catch (const Failure& failure) {
        problem = failure.what();
      } catch (const std::exception& error) {
        problem = std::string("error: ") + error.what();
      }
    }
    if (problem.empty()) {
      std::printf("ok %s\n", scenario.title.c_str());
      ++passed;
    } else {
      std::printf("FAIL %s\n  %s:%d: %s\n", scenario.title.c_str(), scenario.file.c_str(), line,
                  problem.c_str());
      ++failed;
    }
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
