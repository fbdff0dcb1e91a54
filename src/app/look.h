#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>

#include "view/window.h"

class QWidget;

// The window's fonts and colours. Both belong to its fixed layout: the captions were measured
// for one font at one size, and some texts stand on fills of fixed colours. So the fonts stay
// as designed whatever the desktop sets, and every colour paired with a fixed colour is fixed
// too; everything else follows the desktop's palette, kept readable.
namespace mudatron::app::look {

// The contrast rule of the window (view/window.h), for Qt's colours.
double contrastRatio(const QColor& a, const QColor& b);

// The least contrast allowed between a text and what lies behind it.
inline constexpr double kMinimumContrast = view::kMinimumContrast;

// Black or white, whichever stands out more on `fill`: the colour of text drawn on a fill
// that the layout fixes.
QColor textOn(const QColor& fill);

// The folders, set when the program is built, where Wine's Tahoma clone may be.
QStringList configuredFontFolders();

// Wine's Tahoma clone in the first of `folders` that holds it: its regular face and, when
// there, its bold one. Empty when no folder holds it.
QStringList tahomaFiles(const QStringList& folders);

// Makes Tahoma available to the window when fontconfig does not know it (Debian keeps Wine's
// fonts outside fontconfig's paths): registers the clone found in `folders`. Without it, the
// window's font falls back to Liberation Sans. Call after the application object exists.
void loadFonts(const QStringList& folders = configuredFontFolders());

// The default dialog font (Tahoma at 8 points, or Liberation Sans at 7.5 where Tahoma is
// missing, so that every caption still fits), the banner's font and the hint strip's font, sized so
// that a point is as many layout pixels as at 96 dots per inch whatever the screen's
// logical resolution: text grows with the scale factor exactly as the boxes do.
QFont dialogFont();
QFont bannerFont();
QFont hintFont();

// Gives a window its own font (every property set, so a font the desktop applies to the
// application later changes nothing) and a palette whose text colours are readable on their
// backgrounds. Call for every top-level window and menu the program creates.
void fixWindow(QWidget* window);

// The desktop's palette with each text role that does not contrast with its background
// replaced by black or white. Only failing roles change.
QPalette readable(const QPalette& palette);

// A palette of the classic light dialog face, for windows whose texts the layout makes black.
QPalette lightDialogPalette();

// Makes `widget` draw its text in the colour that contrasts with `fill`, the fixed colour
// behind it.
void setTextOn(QWidget* widget, const QColor& fill);
// Sets the text colour of a label or field.
void setTextColour(QWidget* widget, const QColor& text);

}  // namespace mudatron::app::look
