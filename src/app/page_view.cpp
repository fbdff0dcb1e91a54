#include "page_view.h"

#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "look.h"
#include "pages/furniture.h"
#include "qt_platform.h"
#include "view/window.h"

namespace mudatron::app {

QRect px(const Rect& place) {
  return {px(place.x), px(place.y), px(place.width), px(place.height)};
}

QColor toQColor(Colour colour) { return {colour.red, colour.green, colour.blue}; }

Decoration::Decoration(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool isDecoration(const QWidget* widget) {
  return dynamic_cast<const Decoration*>(widget) != nullptr;
}

QString logoAccessibleName() { return toQString(view::kLogoAccessibleName); }

Panel::Panel(QColor fill, QWidget* parent) : Decoration(parent), fill_(fill) {}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(fill_);
  const int radius = std::min(width(), height()) / 10;
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

LineShape::LineShape(const LineLayout& line, QWidget* parent)
    : Decoration(parent), colour_(toQColor(line.colour)), width_(line.width) {
  const QPoint a(px(line.x1), px(line.y1));
  const QPoint b(px(line.x2), px(line.y2));
  const QRect bounds = QRect(a, b).normalized().adjusted(0, 0, width_, width_);
  setGeometry(bounds);
  from_ = a - bounds.topLeft();
  to_ = b - bounds.topLeft();
}

void LineShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(colour_, width_));
  painter.drawLine(from_, to_);
}

QPixmap readPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

QPixmap logoPixmap() { return readPng(QStringLiteral(":/mudatron/logo.png")); }

QWidget* makeLogo(const QString& name, const QRect& place, QWidget* parent) {
  auto* logo = new QLabel(parent);
  logo->setObjectName(name);
  logo->setGeometry(place);
  logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  logo->setPixmap(logoPixmap());
  logo->setAccessibleName(logoAccessibleName());
  return logo;
}

QWidget* makeLabel(const LabelLayout& layout, QWidget* parent) {
  auto* label = new QLabel(toQString(layout.caption), parent);
  label->setObjectName(toQString(layout.name));
  label->setGeometry(px(layout.place));
  label->setWordWrap(layout.wrap);
  Qt::Alignment align = Qt::AlignTop;
  switch (layout.align) {
    case Align::kLeft:
      align |= Qt::AlignLeft;
      break;
    case Align::kCenter:
      align |= Qt::AlignHCenter;
      break;
    case Align::kRight:
      align |= Qt::AlignRight;
      break;
  }
  label->setAlignment(align);
  switch (layout.style) {
    case LabelStyle::kOpaque:
    case LabelStyle::kTransparent:
      // An opaque label's fill is the face of the page it stands on, which lies behind it
      // anyway; painting it again would only hide the outline of a panel the label's box
      // reaches into.
      label->setAutoFillBackground(false);
      break;
    case LabelStyle::kBanner: {
      label->setAutoFillBackground(true);
      QPalette palette = label->palette();
      const QColor fill = toQColor(pages::kBannerFill);
      palette.setColor(QPalette::Window, fill);
      label->setPalette(palette);
      look::setTextOn(label, fill);
      label->setFont(look::bannerFont());
      label->setAlignment(Qt::AlignCenter);
      break;
    }
  }
  return label;
}

std::vector<QLineEdit*> buildPage(const PageLayout& layout, QWidget* page) {
  std::vector<const ShapeLayout*> shapes;
  for (const ShapeLayout& shape : layout.shapes) shapes.push_back(&shape);
  std::stable_sort(shapes.begin(), shapes.end(), [](const ShapeLayout* a, const ShapeLayout* b) {
    return a->place.width * a->place.height > b->place.width * b->place.height;
  });
  for (const ShapeLayout* shape : shapes) {
    auto* panel = new Panel(toQColor(shape->fill), page);
    panel->setObjectName(toQString(shape->name));
    panel->setGeometry(px(shape->place));
  }
  for (const LineLayout& line : layout.lines) {
    auto* shape = new LineShape(line, page);
    shape->setObjectName(toQString(line.name));
  }
  for (const LabelLayout& label : layout.labels) {
    QWidget* widget = makeLabel(label, page);
    // Text over a panel takes the colour that contrasts with the panel's fixed fill.
    if (label.style != LabelStyle::kBanner) {
      if (const std::optional<Colour> text = view::labelTextColour(layout, label))
        look::setTextColour(widget, toQColor(*text));
    }
  }

  makeLogo(toQString(layout.logo.name), px(layout.logo.place), page);

  const QString description = toQString(view::fieldDescription(layout));
  std::vector<QLineEdit*> fields;
  for (const FieldLayout& field : layout.fields) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(toQString(field.name));
    edit->setGeometry(px(field.place));
    edit->setFrame(true);
    edit->setReadOnly(field.readOnly);
    edit->setAccessibleName(toQString(field.accessibleName));
    edit->setAccessibleDescription(description);
    fields.push_back(edit);
  }
  return fields;
}

}  // namespace mudatron::app
