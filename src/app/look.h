#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

// The window's fonts and colours. Both belong to its fixed layout: the captions were measured
// for one font at one size, and some texts stand on fills of fixed colours. So the fonts stay
// as designed whatever the desktop sets, and every colour paired with a fixed colour is fixed
// too; everything else follows the desktop's palette, kept readable.
namespace mudatron::app::look {

// The contrast ratio of two colours as the accessibility guidelines compute it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// The least contrast allowed between a text and what lies behind it.
inline constexpr double kMinimumContrast = 4.5;

// Black or white, whichever stands out more on `fill`: the colour of text drawn on a fill
// that the layout fixes.
QColor textOn(const QColor& fill);

// Registers the fonts the program ships with or finds outside the system's font paths.
// Call once, after the application object exists.
void loadFonts();

// The default dialog font (8 points), the banner's font and the hint strip's font, sized so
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

}  // namespace mudatron::app::look
