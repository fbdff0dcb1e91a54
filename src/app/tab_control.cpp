#include "tab_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "qt_platform.h"
#include "tab_control_accessible.h"
#include "view/window.h"

namespace mudatron::app {

TabControl::TabControl(const QStringList& captions, int tabsPerRow, QWidget* parent)
    : QWidget(parent), captions_(captions), tabsPerRow_(tabsPerRow) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_KeyCompression, false);
  for (int i = 0; i < captions.size(); ++i) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page%1").arg(i));
    page->setGeometry(rect());
    page->setVisible(false);
    pages_.push_back(page);
  }
  pages_.front()->setVisible(true);
  describeCurrent();
}

void TabControl::describeCurrent() {
  setAccessibleDescription(
      toQString(view::tabDescription(toU16(captions_.at(current_)), current_, count())));
}

int TabControl::indexOf(const QString& caption) const { return captions_.indexOf(caption); }

int TabControl::rowHeight() const { return fontMetrics().height() + 7; }

int TabControl::stripHeight() const { return rows() * rowHeight(); }

namespace {
QRect toQRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
}  // namespace

QRect TabControl::tabRect(int index) const {
  return toQRect(
      view::tabPlace(index, current_, count(), tabsPerRow_, width(), rowHeight(), 2, 1).hit);
}

void TabControl::setCurrentIndex(int index) {
  if (index < 0 || index >= count() || index == current_) return;
  emit pageAboutToShow(index);
  const int previous = current_;
  pages_[static_cast<std::size_t>(current_)]->setVisible(false);
  current_ = index;
  pages_[static_cast<std::size_t>(current_)]->setVisible(true);
  describeCurrent();
  update();
  announcePageChange(*this, previous);
}

void TabControl::resizeEvent(QResizeEvent*) {
  for (QWidget* page : pages_) page->setGeometry(rect());
}

TabControl::Edges TabControl::edges() const {
  // The palette's own 3D colours where they run the right way (some dark schemes make the
  // shadow lighter than the face); otherwise the face blended towards white or black. On a
  // black face nothing is darker, so the dark edges become greys below the light one.
  const QPalette& colours = palette();
  const QColor face = colours.color(QPalette::Window);
  auto mix = [](const QColor& from, const QColor& to, double amount) {
    auto channel = [amount](int a, int b) { return a + qRound((b - a) * amount); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
  };
  auto lighter = [](const QColor& a, const QColor& b) { return a.lightnessF() > b.lightnessF(); };
  Edges edges{.face = face, .light = {}, .dark = {}, .darkest = {}};
  edges.light = lighter(colours.color(QPalette::Light), face) ? colours.color(QPalette::Light)
                                                              : mix(face, Qt::white, 0.7);
  edges.dark = lighter(face, colours.color(QPalette::Dark)) ? colours.color(QPalette::Dark)
                                                            : mix(face, Qt::black, 0.45);
  edges.darkest = lighter(edges.dark, colours.color(QPalette::Shadow))
                      ? colours.color(QPalette::Shadow)
                      : mix(face, Qt::black, 0.8);
  if (face.lightnessF() < 0.15) {
    edges.dark = mix(face, edges.light, 0.35);
    edges.darkest = mix(face, edges.light, 0.5);
  }
  return edges;
}

QRect TabControl::drawnTabRect(int index) const {
  // The selected tab stands in front: a little taller and wider than its neighbours, and in
  // the row next to the page it reaches down over the page's top edge, joining it.
  return toQRect(
      view::tabPlace(index, current_, count(), tabsPerRow_, width(), rowHeight(), 2, 1).drawn);
}

QRect TabControl::focusRect() const {
  const QFontMetrics metrics = fontMetrics();
  QRect focus(0, 0, metrics.horizontalAdvance(captions_.at(current_)) + 6, metrics.height() + 2);
  focus.moveCenter(drawnTabRect(current_).center());
  return focus;
}

void TabControl::paintEvent(QPaintEvent*) {
  // A classic tabbed dialog in the palette's colours rather than the style's tab bar, whose
  // tabs assume a single row: a raised page body, and raised tabs in their fixed rows, light
  // at the top and left and dark at the bottom and right.
  QPainter painter(this);
  const Edges e = edges();
  painter.fillRect(rect(), e.face);

  const QRect body = rect().adjusted(0, stripHeight(), 0, 0);
  painter.setPen(e.light);
  painter.drawLine(body.topLeft(), body.bottomLeft());
  painter.drawLine(body.topLeft(), body.topRight());
  painter.setPen(e.dark);
  painter.drawLine(body.bottomLeft() + QPoint(1, -1), body.bottomRight() + QPoint(-1, -1));
  painter.drawLine(body.topRight() + QPoint(-1, 1), body.bottomRight() + QPoint(-1, -1));
  painter.setPen(e.darkest);
  painter.drawLine(body.bottomLeft(), body.bottomRight());
  painter.drawLine(body.topRight(), body.bottomRight());

  // The back row first, the selected tab last, so each overlaps what lies behind it.
  std::vector<int> order;
  for (int row = 0; row < rows(); ++row) {
    for (int i = row * tabsPerRow_; i < std::min(count(), (row + 1) * tabsPerRow_); ++i) {
      if (i != current_) order.push_back(i);
    }
  }
  order.push_back(current_);
  for (const int i : order) {
    const QRect tab = drawnTabRect(i);
    painter.fillRect(tab.adjusted(1, 1, -2, 0), e.face);
    painter.setPen(e.light);
    painter.drawLine(tab.bottomLeft(), tab.topLeft() + QPoint(0, 2));
    painter.drawPoint(tab.topLeft() + QPoint(1, 1));
    painter.drawLine(tab.topLeft() + QPoint(2, 0), tab.topRight() + QPoint(-2, 0));
    painter.setPen(e.darkest);
    painter.drawPoint(tab.topRight() + QPoint(-1, 1));
    painter.drawLine(tab.topRight() + QPoint(0, 2), tab.bottomRight());
    painter.setPen(e.dark);
    painter.drawLine(tab.topRight() + QPoint(-1, 2), tab.bottomRight() + QPoint(-1, 0));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(tab, Qt::AlignCenter, captions_.at(i));
  }
  if (hasFocus()) {
    // The dotted focus rectangle around the selected tab's caption.
    QPen dotted(palette().color(QPalette::WindowText), 0);
    dotted.setDashPattern({1, 1});
    painter.setPen(dotted);
    painter.drawRect(focusRect().adjusted(0, 0, -1, -1));
  }
}

void TabControl::mousePressEvent(QMouseEvent* event) {
  for (int i = 0; i < count(); ++i) {
    if (tabRect(i).contains(event->position().toPoint())) {
      setFocus(Qt::MouseFocusReason);
      setCurrentIndex(i);
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

void TabControl::keyPressEvent(QKeyEvent* event) {
  // A key that a field on a page leaves unused comes here too; only our own keys switch pages.
  if (!hasFocus()) {
    QWidget::keyPressEvent(event);
    return;
  }
  const bool control = event->modifiers().testFlag(Qt::ControlModifier);
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      setCurrentIndex((current_ + count() - 1) % count());
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      setCurrentIndex((current_ + 1) % count());
      return;
    case Qt::Key_Tab:
      if (control) {
        setCurrentIndex((current_ + 1) % count());
        return;
      }
      break;
    case Qt::Key_Backtab:
      if (control) {
        setCurrentIndex((current_ + count() - 1) % count());
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace mudatron::app
