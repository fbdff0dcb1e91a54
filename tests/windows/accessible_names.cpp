// accessible-names MUDATRON.EXE [/instrumentos]: starts the window (the instrument window with
// the switch) and prints what a screen reader is told through Active Accessibility (oleacc):
// the name and role of the tab control and of each of its tabs, and of the logo and every
// field of the page in front. Exits 1 when the tab control or a tab, or a field, has no name
// or not the one the furniture and the page tables give it.

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include <string_view>

#include "view/window.h"

namespace {

std::string utf8(const wchar_t* text) {
  if (text == nullptr) return "(none)";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
  result.resize(result.size() - 1);
  return result;
}

std::wstring nameOf(IAccessible* object, long child) {
  VARIANT id;
  VariantInit(&id);
  id.vt = VT_I4;
  id.lVal = child;
  BSTR name = nullptr;
  std::wstring result;
  if (SUCCEEDED(object->get_accName(id, &name)) && name != nullptr) result = name;
  SysFreeString(name);
  return result;
}

IAccessible* accessibleOf(HWND window) {
  // (__uuidof: mingw-w64's static IID_IAccessible is an import thunk, not the interface id.)
  // The window's own object if it offers one (WM_GETOBJECT), or the system's standard one for
  // its class, which is what a screen reader gets for standard controls.
  IAccessible* object = nullptr;
  if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&object))) &&
      object != nullptr)
    return object;
  if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
    return object;
  return nullptr;
}

long roleOf(IAccessible* object, long child) {
  VARIANT id;
  VariantInit(&id);
  id.vt = VT_I4;
  id.lVal = child;
  VARIANT role;
  VariantInit(&role);
  if (FAILED(object->get_accRole(id, &role)) || role.vt != VT_I4) return -1;
  return role.lVal;
}

// The tab control: "Páginas", a page tab list, with a page tab per page named by its caption,
// the page in front (the first shown) selected. Returns the number of problems.
int checkTabs(HWND tabs, const mudatron::view::Window& shown) {
  IAccessible* object = tabs != nullptr ? accessibleOf(tabs) : nullptr;
  if (object == nullptr) {
    std::printf("tab control: no accessible object  <- not named\n");
    return 1;
  }
  int problems = 0;
  const std::u16string_view wantName = shown.tabControl.accessibleName;
  const std::wstring name = nameOf(object, CHILDID_SELF);
  const bool named = std::wstring(wantName.begin(), wantName.end()) == name;
  const bool list = roleOf(object, CHILDID_SELF) == ROLE_SYSTEM_PAGETABLIST;
  std::printf("tab control: \"%s\"%s%s\n", utf8(name.c_str()).c_str(),
              named ? "" : "  <- not its name", list ? "" : "  <- not a page tab list");
  problems += (named ? 0 : 1) + (list ? 0 : 1);
  const auto layouts = shown.pages;
  long count = 0;
  object->get_accChildCount(&count);
  if (count != static_cast<long>(layouts.size())) {
    std::printf("  %ld tabs  <- not one per page\n", count);
    ++problems;
  }
  for (long child = 1; child <= count && child <= static_cast<long>(layouts.size()); ++child) {
    const std::u16string_view want = layouts[static_cast<std::size_t>(child - 1)]->caption;
    const std::wstring tab = nameOf(object, child);
    const bool same = std::wstring(want.begin(), want.end()) == tab;
    const bool isTab = roleOf(object, child) == ROLE_SYSTEM_PAGETAB;
    std::printf("  tab %ld: \"%s\"%s%s\n", child, utf8(tab.c_str()).c_str(),
                same ? "" : "  <- not its caption", isTab ? "" : "  <- not a page tab");
    problems += (same ? 0 : 1) + (isTab ? 0 : 1);
  }
  VARIANT selected;
  VariantInit(&selected);
  const bool front = SUCCEEDED(object->get_accSelection(&selected)) && selected.vt == VT_I4 &&
                     selected.lVal == shown.firstPage + 1;
  std::printf("  selected: %ld%s\n", selected.vt == VT_I4 ? selected.lVal : 0L,
              front ? "" : "  <- not the page in front");
  problems += front ? 0 : 1;
  object->Release();
  return problems;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) return 2;
  const bool instruments = argc == 3 && std::wstring_view(argv[2]) == L"/instrumentos";
  if (argc == 3 && !instruments) return 2;
  const mudatron::view::Window& shown =
      instruments ? mudatron::view::instrumentWindow() : mudatron::view::converterWindow();
  CoInitialize(nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = L"\"" + std::wstring(argv[1]) + L"\"";
  if (instruments) line += L" /instrumentos";
  if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return 2;
  WaitForInputIdle(process.hProcess, 30000);
  HWND window = nullptr;
  for (int i = 0; i < 500 && window == nullptr; ++i) {
    window = FindWindowW(L"MudatronForm1", nullptr);
    if (window == nullptr) Sleep(20);
  }
  int problems = 0;
  if (window == nullptr) {
    std::printf("no window\n");
    problems = 1;
  } else {
    HWND tabs = FindWindowExW(window, nullptr, L"MudatronTabs", nullptr);
    problems += checkTabs(tabs, shown);
    const auto& page = *shown.pages[static_cast<std::size_t>(shown.firstPage)];
    HWND shown = nullptr;
    for (HWND child = GetWindow(tabs, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (IsWindowVisible(child)) shown = child;
    }
    std::size_t field = 0;
    for (HWND child = GetWindow(shown, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t kind[32] = {};
      GetClassNameW(child, kind, 32);
      IAccessible* object = accessibleOf(child);
      const std::wstring name = object != nullptr ? nameOf(object, CHILDID_SELF) : L"(no object)";
      if (object != nullptr) object->Release();
      if (std::wstring_view(kind) == L"Edit") {
        const std::u16string_view want =
            field < page.fields.size() ? page.fields[field].accessibleName : u"";
        const bool same = std::wstring(want.begin(), want.end()) == name;
        std::printf("field %zu: \"%s\"%s\n", field, utf8(name.c_str()).c_str(),
                    same ? "" : "  <- not its name");
        problems += same ? 0 : 1;
        ++field;
      } else if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
        std::printf("logo: \"%s\"\n", utf8(name.c_str()).c_str());
      }
    }
  }
  TerminateProcess(process.hProcess, 0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%d problems\n", problems);
  return problems == 0 ? 0 : 1;
}
