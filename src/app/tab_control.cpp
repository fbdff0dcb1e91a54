#include "tab_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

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
  setAccessibleName(QStringLiteral("Páginas"));
  describeCurrent();
}

void TabControl::describeCurrent() {
  setAccessibleDescription(QStringLiteral("Página %1, %2 de %3")
                               .arg(captions_.at(current_))
                               .arg(current_ + 1)
                               .arg(count()));
}

int TabControl::indexOf(const QString& caption) const { return captions_.indexOf(caption); }

int TabControl::rowHeight() const { return fontMetrics().height() + 7; }

int TabControl::stripHeight() const { return rows() * rowHeight(); }

QRect TabControl::tabRect(int index) const {
  const int width = this->width() / tabsPerRow_;
  const int column = index % tabsPerRow_;
  return {column * width, rowOf(index) * rowHeight(), width, rowHeight()};
}

void TabControl::setCurrentIndex(int index) {
  if (index < 0 || index >= count() || index == current_) return;
  pages_[static_cast<std::size_t>(current_)]->setVisible(false);
  current_ = index;
  pages_[static_cast<std::size_t>(current_)]->setVisible(true);
  describeCurrent();
  update();
}

void TabControl::resizeEvent(QResizeEvent*) {
  for (QWidget* page : pages_) page->setGeometry(rect());
}

void TabControl::paintEvent(QPaintEvent*) {
  // Drawn in the palette's colours rather than with the style's tab bar, whose tabs assume a
  // single row: a raised page body, and tabs that stand on it in their fixed rows, the
  // selected one open towards the body.
  QPainter painter(this);
  const QPalette& colours = palette();
  const QColor face = colours.color(QPalette::Window);
  const QColor light = colours.color(QPalette::Light);
  const QColor shadow = colours.color(QPalette::Dark);
  const QColor dark = colours.color(QPalette::Shadow);
  painter.fillRect(rect(), face);

  const QRect body = rect().adjusted(0, stripHeight(), -1, -1);
  painter.setPen(light);
  painter.drawLine(body.topLeft(), body.bottomLeft());
  painter.drawLine(body.topLeft(), body.topRight());
  painter.setPen(shadow);
  painter.drawLine(body.bottomLeft() + QPoint(1, -1), body.bottomRight() + QPoint(-1, -1));
  painter.drawLine(body.topRight() + QPoint(-1, 1), body.bottomRight() + QPoint(-1, -1));
  painter.setPen(dark);
  painter.drawLine(body.bottomLeft(), body.bottomRight());
  painter.drawLine(body.topRight(), body.bottomRight());

  for (int i = 0; i < count(); ++i) {
    const bool selected = i == current_;
    QRect tab = tabRect(i).adjusted(0, 2, -1, 0);
    if (selected) tab.adjust(0, -2, 0, 1);  // the selected tab stands a little taller
    painter.fillRect(tab.adjusted(1, 1, 0, 0), selected ? face : face.darker(104));
    painter.setPen(light);
    painter.drawLine(tab.bottomLeft(), tab.topLeft() + QPoint(0, 2));
    painter.drawLine(tab.topLeft() + QPoint(2, 0), tab.topRight() + QPoint(-2, 0));
    painter.drawPoint(tab.topLeft() + QPoint(1, 1));
    painter.setPen(dark);
    painter.drawLine(tab.topRight() + QPoint(0, 2), tab.bottomRight());
    painter.drawPoint(tab.topRight() + QPoint(-1, 1));
    painter.setPen(shadow);
    painter.drawLine(tab.topRight() + QPoint(-1, 2), tab.bottomRight() + QPoint(-1, 0));
    if (!selected) {
      painter.setPen(light);
      painter.drawLine(tab.bottomLeft(), tab.bottomRight());
    }
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(tab, Qt::AlignCenter, captions_.at(i));
    if (selected && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      const int textWidth = fontMetrics().horizontalAdvance(captions_.at(i));
      focus.rect = QRect(0, 0, textWidth + 6, fontMetrics().height() + 2);
      focus.rect.moveCenter(tab.center());
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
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
