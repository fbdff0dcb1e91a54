#include "look.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdint>

#include "font_places.h"
#include "view/window.h"

namespace mudatron::app::look {

namespace {

// The classic 8-point dialog font is Tahoma; Wine has a free clone of it with the same
// metrics, which Debian keeps outside fontconfig's paths.
const QString kTahoma = QStringLiteral("Tahoma");
// The captions were fitted to the bitmap MS Sans Serif of 8 points, whose strikes do not
// scale; Tahoma is drawn 93 % as wide to keep to its widths at any scale.
constexpr int kDialogStretch = 93;
// Liberation Sans (Arial's metrics) stands in where Tahoma is missing. At 8 points its lines
// are a pixel taller than Tahoma's and its captions wider, so two-line captions overflow their
// boxes; at 7.5 points, drawn at its own width, every caption fits.
const QString kDialogFallback = QStringLiteral("Liberation Sans");
constexpr qreal kDialogFallbackPoints = 7.5;
const QStringList kBannerFamilies{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
const QStringList kHintFamilies{QStringLiteral("Liberation Serif"),
                                QStringLiteral("Times New Roman")};

// The clone's regular and bold faces, as Wine names them.
const QString kTahomaRegular = QStringLiteral("tahoma.ttf");
const QString kTahomaBold = QStringLiteral("tahomabd.ttf");

Colour colourOf(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
          static_cast<std::uint8_t>(rgb.blue())};
}

// Screens of another logical resolution than 96 dots per inch would draw a point larger or
// smaller than the boxes, which are laid out in pixels of 1/96 inch.
qreal layoutPoints(qreal points) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  return dpi > 0 ? points * 96.0 / dpi : points;
}

QFont fontOf(const QStringList& families, QFont::StyleHint kind, qreal points, bool bold,
             int stretch = QFont::Unstretched) {
  QFont font;
  font.setStretch(stretch);
  font.setFamilies(families);
  font.setStyleHint(kind);
  font.setPointSizeF(layoutPoints(points));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setStyle(QFont::StyleNormal);
  // Every property counts as set, so nothing of a font the desktop gives the application
  // (size, weight, stretch, spacing...) is inherited by the window.
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  return view::contrastRatio(colourOf(a), colourOf(b));
}

QColor textOn(const QColor& fill) {
  const Colour text = view::textOn(colourOf(fill));
  return {text.red, text.green, text.blue};
}

QStringList configuredFontFolders() {
  static constexpr const char* kFolders[] = {MUDATRON_FONT_DIRS nullptr};
  QStringList folders;
  for (const char* folder : kFolders) {
    if (folder != nullptr) folders << QString::fromUtf8(folder);
  }
  return folders;
}

QStringList tahomaFiles(const QStringList& folders) {
  for (const QString& folder : folders) {
    const QDir dir(folder);
    if (!QFileInfo(dir.filePath(kTahomaRegular)).isFile()) continue;
    QStringList files{dir.filePath(kTahomaRegular)};
    if (QFileInfo(dir.filePath(kTahomaBold)).isFile()) files << dir.filePath(kTahomaBold);
    return files;
  }
  return {};
}

void loadFonts(const QStringList& folders) {
  // A Tahoma that fontconfig knows (installed in its paths) is used as it is; a family name
  // that fontconfig merely substitutes with another font is not in this list.
  if (QFontDatabase::families().contains(kTahoma)) return;
  for (const QString& file : tahomaFiles(folders)) QFontDatabase::addApplicationFont(file);
}

QFont dialogFont() {
  const QFont tahoma = fontOf({kTahoma}, QFont::SansSerif, 8, false, kDialogStretch);
  if (QFontInfo(tahoma).family() == kTahoma) return tahoma;
  return fontOf({kDialogFallback}, QFont::SansSerif, kDialogFallbackPoints, false);
}

QFont bannerFont() { return fontOf(kBannerFamilies, QFont::SansSerif, 8.4, true); }

QFont hintFont() { return fontOf(kHintFamilies, QFont::Serif, 7.8, false); }

QPalette readable(const QPalette& palette) {
  struct Pair {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
  };
  static constexpr Pair kPairs[] = {
      {QPalette::WindowText, QPalette::Window},
      {QPalette::Text, QPalette::Base},
      {QPalette::ButtonText, QPalette::Button},
      {QPalette::HighlightedText, QPalette::Highlight},
      {QPalette::ToolTipText, QPalette::ToolTipBase},
  };
  QPalette result = palette;
  // Disabled texts are meant to recede; only the texts a user reads are held to the minimum.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (const Pair& pair : kPairs) {
      const QColor background = palette.color(group, pair.background);
      if (contrastRatio(palette.color(group, pair.text), background) < kMinimumContrast)
        result.setColor(group, pair.text, textOn(background));
    }
  }
  return result;
}

QPalette lightDialogPalette() {
  QPalette palette(QColor(240, 240, 240));
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Base, Qt::white);
  return palette;
}

void fixWindow(QWidget* window) {
  window->setFont(dialogFont());
  window->setPalette(readable(window->palette()));
}

void setTextOn(QWidget* widget, const QColor& fill) { setTextColour(widget, textOn(fill)); }

void setTextColour(QWidget* widget, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  widget->setPalette(palette);
}

}  // namespace mudatron::app::look
