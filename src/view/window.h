#pragma once

// The main window's furniture, the same in every face: its caption and place, the tab
// control, the hint strip, the menus and the commands they run, the About box, the boxes that
// report a failed command, and the rule that picks a text colour for a fixed fill. Places are
// in twips, as the pages' (pages/layout.h).

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pages/furniture.h"
#include "pages/layout.h"
#include "pages/window_model.h"

namespace mudatron {
class Platform;
}

namespace mudatron::view {

struct WindowLayout {
  std::u16string_view name{};
  std::u16string_view caption{};
  Rect clientArea{};  // on the screen, below the caption and the menu bar
};

struct TabControlLayout {
  std::u16string_view name{};
  Rect place{};  // in the client area
  int tabsPerRow = 0;
  std::u16string_view accessibleName{};
};

// Where the tab control's tabs stand, in pixels from its top-left corner: in fixed rows of
// `tabsPerRow` tabs of one width, the pages in order from the top row down, whichever page is
// in front (the tabs never change rows). `hit` is where a click chooses the tab; `drawn` its
// outline: the tab in front stands `lift` higher and wider than its neighbours, and in the row
// next to the pages it reaches `join` further down, over the pages' top edge.
struct TabPlace {
  Rect hit{};
  Rect drawn{};
};
int tabRows(int count, int tabsPerRow);
TabPlace tabPlace(int index, int current, int count, int tabsPerRow, int width, int rowHeight,
                  int lift, int join);

// A label with a fill of its own.
struct StripLayout {
  LabelLayout label{};
  Colour fill{};
};

// What a menu command does; each face carries it out with its own means.
enum class Command {
  kQuit,        // closes the window, which ends the program
  kCalculator,  // starts the calculator
  kCatalogue,   // opens the catalogue of products
  kAbout,       // shows the About box
};

// A menu of the menu bar with its one command.
struct MenuLayout {
  std::u16string_view name{};
  std::u16string_view caption{};
  std::u16string_view commandName{};
  std::u16string_view commandCaption{};
  Command command = Command::kQuit;
};

// The About box: the program's name in its title and caption, the version line, the maker's
// details (given with the build) and the disclaimer, over a fixed light face.
struct AboutLayout {
  std::u16string_view name{};
  std::u16string_view product{};
  std::u16string_view captionPrefix{};  // the box's caption is this followed by `product`
  Rect place{};                         // on the screen
  PictureLayout logo{};
  LabelLayout title{};
  LabelLayout version{};
  LabelLayout details{};
  LabelLayout disclaimer{};
  std::array<LineLayout, 2> separator{};  // a sunken line: grey, then white under it
  ButtonLayout button{};
  Colour face{};
  Colour text{};
};

// A window of pages as data: its caption and place, its tab control, its pages in tab order and
// the one in front at start, its hint strip and menus, and the behaviour of its fields. A face
// builds whatever window it is handed, and the view model runs it; the converter is one.
struct Window {
  WindowLayout layout{};
  TabControlLayout tabControl{};
  std::span<const PageLayout* const> pages{};
  int firstPage = 0;
  StripLayout hintStrip{};
  std::span<const MenuLayout> menus{};
  // The fields' behaviour, calling back the platform of the face that shows the window.
  std::unique_ptr<pages::WindowModel> (*makeModel)(Platform& platform) = nullptr;
};

// The converter's window: the seven pages of units, "Presión" in front.
const Window& converterWindow();

// The instrument window "Mudatron Instrumentos": thermocouples, RTDs and the 4-20 mA loop,
// "Termopares" in front.
const Window& instrumentWindow();

// A window by the word that opens it ("conversor", "instrumentos"); nullptr for another word.
const Window* windowNamed(std::string_view word);

const WindowLayout& mainWindow();
const TabControlLayout& tabControl();
const StripLayout& hintStrip();
std::span<const MenuLayout> menus();
const MenuLayout& menuOf(Command command);
const AboutLayout& aboutBox();

// What a screen reader says of the tab control as it shows the page `caption`, the `index`th
// (from 0) of `count` ("Página Presión, 2 de 7"), of a field of `page` besides the field's own
// name, and of the logo.
std::u16string tabDescription(std::u16string_view caption, int index, int count);
std::u16string fieldDescription(const PageLayout& page);
inline constexpr std::u16string_view kLogoAccessibleName = u"Logotipo de ZELMORA";

// The text colour of a page's label that stands over one of its panels: black or white by
// contrast with the panel's fill (the smallest panel under the label's middle is the one on
// top), or over the banner's fill; nullopt for a label on the page's own face.
std::optional<Colour> labelTextColour(const PageLayout& page, const LabelLayout& label);

// The About box's caption: "Acerca de " and the product's name.
std::u16string aboutCaption();

// A command that could not start what it starts says so in a message box with this title, and
// with the description of the run-time error as its text (UTF-8).
std::u16string_view failureTitle(Command command);
std::string_view failureMessage(int error);

// The caption of the one button of a message box, as of a limit dialog's.
inline constexpr std::u16string_view kAcceptCaption = pages::kAcceptCaption;

// Colours: the contrast ratio of two colours (1 to 21), the smallest ratio the window allows
// between a text and what is behind it, and black or white, whichever contrasts more with a
// fill the layout fixes.
double contrastRatio(Colour a, Colour b);
inline constexpr double kMinimumContrast = 4.5;
Colour textOn(Colour fill);

}  // namespace mudatron::view
