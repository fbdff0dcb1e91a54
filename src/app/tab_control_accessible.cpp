#include "tab_control_accessible.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "page_view.h"
#include "tab_control.h"

// The tab control draws its tabs itself, so Qt alone would show it to a screen reader as one
// anonymous box holding seven unnamed panes. These interfaces give it the shape that desktop
// notebooks have: the control is a page tab list, its children are the page tabs, and each
// tab's child is the pane with that page's controls.

namespace mudatron::app {

namespace {

int pageIndexOf(const TabControl& tabs, const QObject* page) {
  for (int i = 0; i < tabs.count(); ++i) {
    if (tabs.page(i) == page) return i;
  }
  return -1;
}

// Whether a dialog holds the input, so that the main window takes none, as for a click.
bool blockedByDialog(const TabControl& tabs) {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != tabs.window();
}

class PageTabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PageTabAccessible(TabControl* tabs, int index) : tabs_(tabs), index_(index) {}

  bool isValid() const override { return !tabs_.isNull() && index_ < tabs_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent()->window(); }

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(tabs_.data());
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(tabs_->page(index_)) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == tabs_->page(index_) ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* page = child(0);
    const bool inFront = index_ == tabs_->currentIndex();
    return inFront && page != nullptr && page->rect().contains(x, y) ? page : nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? tabs_->caption(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect tab = tabs_->tabRect(index_);
    return {tabs_->mapToGlobal(tab.topLeft()), tab.size()};
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    state.selected = index_ == tabs_->currentIndex();
    state.focused = state.selected && tabs_->hasFocus();
    state.invisible = !tabs_->isVisible();
    state.disabled = !tabs_->isEnabled();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    if (action != pressAction() || !tabs_->isEnabled() || blockedByDialog(*tabs_)) return;
    // As a click on the tab: the control takes the focus, so a field of the page that goes
    // behind is left as when the user clicks away from it, then the page comes to the front.
    tabs_->setFocus(Qt::OtherFocusReason);
    tabs_->setCurrentIndex(index_);
  }

 private:
  QPointer<TabControl> tabs_;
  int index_;
};

class TabControlAccessible final : public QAccessibleWidget {
 public:
  explicit TabControlAccessible(TabControl* tabs)
      : QAccessibleWidget(tabs, QAccessible::PageTabList),
        tabIds_(static_cast<std::size_t>(tabs->count()), 0) {}

  ~TabControlAccessible() override {
    // The tabs are registered with Qt's cache, which keeps an interface without an object until
    // it is told to delete it.
    for (QAccessible::Id id : tabIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return tabs()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    if (static_cast<std::size_t>(index) >= tabIds_.size()) tabIds_.resize(index + 1, 0);
    QAccessible::Id& id = tabIds_[static_cast<std::size_t>(index)];
    if (id == 0)
      id = QAccessible::registerAccessibleInterface(new PageTabAccessible(tabs(), index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < tabIds_.size(); ++i) {
      if (tabIds_[i] != 0 && QAccessible::accessibleInterface(tabIds_[i]) == child) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint point = tabs()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i) {
      if (tabs()->tabRect(i).contains(point)) return child(i);
    }
    // Below the tabs lies the page in front, which its tab holds.
    const int current = tabs()->currentIndex();
    if (tabs()->page(current)->geometry().contains(point)) return child(current);
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return tabs()->hasFocus() ? child(tabs()->currentIndex()) : nullptr;
  }

 private:
  TabControl* tabs() const { return static_cast<TabControl*>(widget()); }

  mutable std::vector<QAccessible::Id> tabIds_;
};

// A window or pane whose children are its child widgets less the decoration (panels and
// lines drawn for looks), which assistive technology has nothing to read in.
class UndecoratedAccessible : public QAccessibleWidget {
 public:
  UndecoratedAccessible(QWidget* widget, QAccessible::Role role)
      : QAccessibleWidget(widget, role) {}

  int childCount() const override { return static_cast<int>(children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> list = children();
    if (index < 0 || index >= list.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(list.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || child->object() == nullptr) return -1;
    return static_cast<int>(children().indexOf(child->object()));
  }

 private:
  // As Qt lists a widget's children (no windows, no menus), less the decoration.
  QList<QWidget*> children() const {
    QList<QWidget*> list;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (child != nullptr && !child->isWindow() && qobject_cast<QMenu*>(child) == nullptr &&
          !isDecoration(child)) {
        list << child;
      }
    }
    return list;
  }
};

// The pane of one page: its accessible parent is the page's tab, not the control.
class TabPageAccessible final : public UndecoratedAccessible {
 public:
  TabPageAccessible(QWidget* page, TabControl* tabs)
      : UndecoratedAccessible(page, QAccessible::Pane), tabs_(tabs) {}

  QAccessibleInterface* parent() const override {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(tabs_.data());
    const int index = tabs_.isNull() ? -1 : pageIndexOf(*tabs_, object());
    if (control == nullptr || index < 0) return control;
    return control->child(index);
  }

 private:
  QPointer<TabControl> tabs_;
};

QAccessibleInterface* tabControlFactory(const QString& className, QObject* object) {
  if (auto* tabs = qobject_cast<TabControl*>(object)) return new TabControlAccessible(tabs);
  // Every widget that the control holds directly is one of its pages.
  if (object != nullptr && object->isWidgetType()) {
    if (auto* tabs = qobject_cast<TabControl*>(object->parent())) {
      return new TabPageAccessible(static_cast<QWidget*>(object), tabs);
    }
  }
  // A dialog drawn with decoration (the About box's separator).
  if (auto* dialog = qobject_cast<QDialog*>(object); dialog != nullptr && className == u"QDialog") {
    const QList<QWidget*> children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (std::any_of(children.begin(), children.end(), isDecoration)) {
      return new UndecoratedAccessible(dialog, QAccessible::Dialog);
    }
  }
  return nullptr;
}

}  // namespace

void installTabControlAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(tabControlFactory);
    return true;
  }();
  (void)installed;
}

void announcePageChange(TabControl& tabs, int previous) {
  if (!QAccessible::isActive()) return;  // no assistive technology listens
  for (const int index : {previous, tabs.currentIndex()}) {
    QAccessibleEvent selection(&tabs, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
  }
  if (tabs.hasFocus()) {
    QAccessibleEvent focus(&tabs, QAccessible::Focus);
    focus.setChild(tabs.currentIndex());
    QAccessible::updateAccessibility(&focus);
  }
}

}  // namespace mudatron::app
