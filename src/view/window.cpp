#include "window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fields/run_error.h"
#include "pages/furniture.h"
#include "pages/instrument_model.h"
#include "pages/main_model.h"

namespace mudatron::view {

namespace {

// clang-format off
constexpr WindowLayout kMainWindow{
  .name = u"Form1", .caption = u"Mudatron de Unidades ZELMORA.", .clientArea = {276, 672, 8064, 5520}};

constexpr TabControlLayout kTabControl{.name = u"SSTab1", .place = {0, 0, 8055, 5295}, .tabsPerRow = 4, .accessibleName = u"Páginas"};

constexpr StripLayout kHintStrip{
  .label = {.name = u"Label40", .caption = u"ESCRIBA  PUNTO COMO SEPARADOR DECIMAL", .place = {0, 5340, 8055, 195}, .align = Align::kCenter},
  .fill = {192, 255, 255}};
// clang-format on

// The instrument window: the converter's window, tab control and hint strip, taller for the
// loop page, its three tabs in one row.
constexpr int kInstrumentExtraHeight = 1200;

constexpr WindowLayout kInstrumentWindow = [] {
  WindowLayout layout = kMainWindow;
  layout.caption = u"Mudatron Instrumentos";
  layout.clientArea.height += kInstrumentExtraHeight;
  return layout;
}();

constexpr TabControlLayout kInstrumentTabControl = [] {
  TabControlLayout layout = kTabControl;
  layout.place.height += kInstrumentExtraHeight;
  layout.tabsPerRow = 3;
  return layout;
}();

constexpr StripLayout kInstrumentHintStrip = [] {
  StripLayout strip = kHintStrip;
  strip.label.place.y += kInstrumentExtraHeight;
  return strip;
}();

// clang-format off
constexpr std::array<MenuLayout, 4> kMenus{{
  {.name = u"Archivo",     .caption = u"Archivo",     .commandName = u"Salir",                 .commandCaption = u"Salir",                  .command = Command::kQuit},
  {.name = u"Calculadora", .caption = u"Calculadora", .commandName = u"CalculadoraW",          .commandCaption = u"Calculadora de Windows", .command = Command::kCalculator},
  {.name = u"Productos",   .caption = u"Productos",   .commandName = u"Catalogo_de_Productos", .commandCaption = u"Catálogo de Productos",  .command = Command::kCatalogue},
  {.name = u"Ayuda",       .caption = u"Ayuda",       .commandName = u"Acerca_de",             .commandCaption = u"Acerca_de",              .command = Command::kAbout},
}};

constexpr AboutLayout kAboutBox{
  .name = u"frmAbout",
  .product = u"Mudatron de unidades de ingeniería",
  .captionPrefix = u"Acerca de ",
  .place = {2340, 1932, 5160, 3564},
  .logo = {.name = u"Picture3", .place = {240, 240, 540, 495}},
  .title = {.name = u"Lbltitle", .place = {1080, 240, 3975, 375}},
  .version = {.name = u"lblVersion", .place = {1080, 780, 3885, 225}},
  .details = {.name = u"lblDescription", .place = {1080, 1125, 2115, 1170}, .wrap = true},
  .disclaimer = {.name = u"lblDisclaimer", .caption = u"Queremos facilitar nuestro trabajo y el de nuestros clientes", .place = {240, 2625, 3390, 825}, .align = Align::kCenter, .wrap = true},
  .separator = {{{.name = u"Line1(1)", .x1 = 90,  .y1 = 2451, .x2 = 5040, .y2 = 2451, .colour = {128, 128, 128}, .width = 1},
                 {.name = u"Line1(0)", .x1 = 105, .y1 = 2466, .x2 = 5040, .y2 = 2466, .colour = {255, 255, 255}, .width = 2}}},
  .button = {.name = u"cmdOK", .caption = kAcceptCaption, .place = {3840, 2625, 1245, 345}},
  .face = {240, 240, 240},
  .text = {0, 0, 0}};
// clang-format on

double channel(std::uint8_t value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as the Web Content Accessibility Guidelines define it.
double luminance(Colour colour) {
  return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) +
         0.0722 * channel(colour.blue);
}

}  // namespace

const Window& converterWindow() {
  static const Window kConverter{
      .layout = kMainWindow,
      .tabControl = kTabControl,
      .pages = pages::MainModel::layouts(),
      .firstPage = pages::MainModel::kFirstPage,
      .hintStrip = kHintStrip,
      .menus = kMenus,
      .makeModel = [](Platform& platform) -> std::unique_ptr<pages::WindowModel> {
        return std::make_unique<pages::MainModel>(platform);
      }};
  return kConverter;
}

const Window& instrumentWindow() {
  static const Window kInstruments{
      .layout = kInstrumentWindow,
      .tabControl = kInstrumentTabControl,
      .pages = pages::InstrumentModel::layouts(),
      .firstPage = pages::InstrumentModel::kFirstPage,
      .hintStrip = kInstrumentHintStrip,
      .menus = kMenus,
      .makeModel = [](Platform& platform) -> std::unique_ptr<pages::WindowModel> {
        return std::make_unique<pages::InstrumentModel>(platform);
      }};
  return kInstruments;
}

const Window* windowNamed(std::string_view word) {
  if (word == "conversor") return &converterWindow();
  if (word == "instrumentos") return &instrumentWindow();
  return nullptr;
}

const WindowLayout& mainWindow() { return kMainWindow; }
const TabControlLayout& tabControl() { return kTabControl; }
const StripLayout& hintStrip() { return kHintStrip; }
std::span<const MenuLayout> menus() { return kMenus; }

const MenuLayout& menuOf(Command command) {
  return *std::find_if(kMenus.begin(), kMenus.end(),
                       [command](const MenuLayout& menu) { return menu.command == command; });
}

const AboutLayout& aboutBox() { return kAboutBox; }

int tabRows(int count, int tabsPerRow) {
  return tabsPerRow > 0 ? (count + tabsPerRow - 1) / tabsPerRow : 0;
}

TabPlace tabPlace(int index, int current, int count, int tabsPerRow, int width, int rowHeight,
                  int lift, int join) {
  if (tabsPerRow <= 0) return {};
  const int tabWidth = width / tabsPerRow;
  const int row = index / tabsPerRow;
  TabPlace place;
  place.hit = {(index % tabsPerRow) * tabWidth, row * rowHeight, tabWidth, rowHeight};
  place.drawn = {place.hit.x, place.hit.y + lift, tabWidth - 1, rowHeight - lift};
  if (index == current) {
    const bool nextToPages = row == tabRows(count, tabsPerRow) - 1;
    place.drawn = {place.hit.x - lift, place.hit.y, tabWidth - 1 + 2 * lift,
                   rowHeight + (nextToPages ? join : 0)};
  }
  return place;
}

std::u16string tabDescription(std::u16string_view caption, int index, int count) {
  std::u16string text = u"Página ";
  text += caption;
  text += u", ";
  for (const char digit : std::to_string(index + 1)) text += static_cast<char16_t>(digit);
  text += u" de ";
  for (const char digit : std::to_string(count)) text += static_cast<char16_t>(digit);
  return text;
}

std::u16string fieldDescription(const PageLayout& page) {
  std::u16string text = u"Página ";
  text += page.caption;
  text += u". Escriba el número con punto como separador decimal.";
  return text;
}

std::optional<Colour> labelTextColour(const PageLayout& page, const LabelLayout& label) {
  if (label.style == LabelStyle::kBanner) return textOn(pages::kBannerFill);
  const int x = label.place.x + label.place.width / 2;
  const int y = label.place.y + label.place.height / 2;
  const ShapeLayout* top = nullptr;
  for (const ShapeLayout& shape : page.shapes) {
    const Rect& p = shape.place;
    if (x < p.x || x >= p.x + p.width || y < p.y || y >= p.y + p.height) continue;
    if (top == nullptr || p.width * p.height <= top->place.width * top->place.height) top = &shape;
  }
  if (top == nullptr) return std::nullopt;
  return textOn(top->fill);
}

std::u16string aboutCaption() {
  std::u16string caption(kAboutBox.captionPrefix);
  caption += kAboutBox.product;
  return caption;
}

std::u16string_view failureTitle(Command command) {
  switch (command) {
    case Command::kCalculator:
      return u"Calculadora no disponible";
    case Command::kCatalogue:
      return u"Catalogo de productos no disponible";
    case Command::kQuit:
    case Command::kAbout:
      break;
  }
  return {};
}

std::string_view failureMessage(int error) { return errorDescription(error); }

double contrastRatio(Colour a, Colour b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour textOn(Colour fill) {
  constexpr Colour kBlack{0, 0, 0};
  constexpr Colour kWhite{255, 255, 255};
  return contrastRatio(kBlack, fill) >= contrastRatio(kWhite, fill) ? kBlack : kWhite;
}

}  // namespace mudatron::view
