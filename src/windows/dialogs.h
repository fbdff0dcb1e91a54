#pragma once

// The window's own small modal dialogs: the pages' limit dialogs, the About box and the
// message boxes, built from their layouts in twips at the system's DPI with Spanish captions
// whatever the system's language.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dpi.h"
#include "pages/layout.h"

namespace mudatron::windows {

struct DialogText {
  std::wstring text;
  LabelLayout layout;  // name, place, alignment, wrap (its caption is `text`)
  bool bold = false;
};

struct DialogPlan {
  std::wstring name;  // the dialog's name, as a test build reports it
  std::wstring caption;
  int clientWidth = 0;              // twips
  int clientHeight = 0;             // twips
  std::optional<Rect> screenPlace;  // twips; centred on the owner when absent
  std::vector<DialogText> texts;
  std::vector<LineLayout> lines;
  std::optional<PictureLayout> logo;
  ButtonLayout button;
  std::optional<Colour> face;  // the system's dialog face when absent
  std::optional<Colour> textColour;
  bool escapeCloses = true;
  std::wstring description;  // what a screen reader reads out when it opens
};

// What dialogs need from the program that shows them.
struct DialogHost {
  HINSTANCE instance = nullptr;
  HBITMAP logo = nullptr;
  // Told of a dialog's window as it opens (nullptr as it closes): test builds follow them.
  std::function<void(HWND, const std::wstring& name)> opened;
};

// Registers the dialogs' window class; false when the system would not.
bool registerDialogClass(HINSTANCE instance);

// Shows the dialog modally over `owner` (disabled meanwhile) and returns when it has closed.
void runModal(DialogHost& host, HWND owner, const DialogPlan& plan);

// A message box's layout: the title, the text and the button "Aceptar", sized to the text.
DialogPlan messageBox(std::wstring_view title, std::wstring_view text, HWND owner);

// Tahoma 8 pt (the system's dialog font) at `dpi`, bold or not; made once, kept for the
// program's life.
HFONT dialogFont(UINT dpi, bool bold = false);

}  // namespace mudatron::windows
