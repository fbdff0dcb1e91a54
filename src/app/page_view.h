#pragma once

#include <QWidget>
#include <vector>

#include "pages/layout.h"

class QLineEdit;

namespace mudatron::app {

// Twips to pixels at 96 dpi; Qt scales pixels on high-density screens.
constexpr int px(int twips) { return (twips + 7) / 15; }
QRect px(const Rect& place);
QColor toQColor(Colour colour);

// A shape drawn for looks only: it takes no input, and assistive technology skips it.
class Decoration : public QWidget {
 public:
  explicit Decoration(QWidget* parent);
};

// Whether `widget` is a Decoration.
bool isDecoration(const QWidget* widget);

// The name that assistive technology reads for the maker's logo.
QString logoAccessibleName();

// A rounded rectangle with a thin black outline, filled with one colour.
class Panel final : public Decoration {
 public:
  Panel(QColor fill, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};

// A straight line between two points of its parent.
class LineShape final : public Decoration {
 public:
  LineShape(const LineLayout& line, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint from_;
  QPoint to_;
  QColor colour_;
  int width_;
};

// A PNG image of the program's resources, read as PNG without asking every image format
// plugin whether it knows the file: that question loads each plugin's library.
QPixmap readPng(const QString& path);
// The maker's logo.
QPixmap logoPixmap();
// A picture of the maker's logo at `place` of `parent`, named for assistive technology.
QWidget* makeLogo(const QString& name, const QRect& place, QWidget* parent);

// A label as the layouts describe it.
QWidget* makeLabel(const LabelLayout& label, QWidget* parent);

// Builds a page's controls on `page`: panels (larger ones first, so smaller ones lie above),
// lines, labels, the logo and the fields, in that stacking order. Returns the fields' line
// edits in the page's keyboard order.
std::vector<QLineEdit*> buildPage(const PageLayout& layout, QWidget* page);

}  // namespace mudatron::app
