#pragma once

#include <QWidget>
#include <vector>

#include "view/window.h"

namespace mudatron::app {

// The main window's tab control: pages with their tabs in fixed rows of `tabsPerRow`, drawn
// as a classic tabbed dialog in the palette's colours. It takes the keyboard focus itself (a click
// on a tab takes it); while it has the focus the arrow keys and Ctrl+Tab switch pages.
class TabControl final : public QWidget {
  Q_OBJECT

 public:
  TabControl(const QStringList& captions, int tabsPerRow, QWidget* parent = nullptr);

  int count() const { return static_cast<int>(pages_.size()); }
  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);
  QWidget* page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  QString caption(int index) const { return captions_.at(index); }
  int indexOf(const QString& caption) const;

  // The height of the tab strip; pages lie below it, but places on a page count from the
  // control's top-left corner.
  int stripHeight() const;
  QRect tabRect(int index) const;

  // How a tab is drawn: its outline (the selected one larger, in front), the 3D colours of
  // the edges, and the focus rectangle around the selected tab's caption.
  QRect drawnTabRect(int index) const;
  QRect focusRect() const;
  struct Edges {
    QColor face;
    QColor light;    // top and left
    QColor dark;     // inner bottom and right
    QColor darkest;  // outer bottom and right
  };
  Edges edges() const;

 signals:
  // Emitted before a page becomes visible, so its contents can be made ready in time.
  void pageAboutToShow(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int rows() const { return view::tabRows(count(), tabsPerRow_); }
  int rowHeight() const;
  void describeCurrent();  // for assistive technology: which page is in front

  QStringList captions_;
  int tabsPerRow_;
  int current_ = 0;
  std::vector<QWidget*> pages_;
};

}  // namespace mudatron::app
