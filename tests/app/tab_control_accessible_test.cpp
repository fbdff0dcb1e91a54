// The tab control as assistive technology sees it through Qt's accessibility interfaces: a page
// tab list whose tabs hold their pages. The same tree read over AT-SPI by a real client is
// checked, with the events a screen reader receives, by tests/desktop/accessibility_test.py.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "app/about_box.h"
#include "app/form1.h"
#include "app/page_view.h"
#include "app/tab_control.h"
#include "app/testing/observed_platform.h"

namespace mudatron::app {
namespace {

class TabControlAccessibleTest : public ::testing::Test {
 protected:
  TabControlAccessibleTest() : platform(Regional::point()), window(platform) {
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  TabControl* tabs() const { return window.tabControl(); }
  QAccessibleInterface* control() const { return QAccessible::queryAccessibleInterface(tabs()); }
  QAccessibleInterface* tab(int index) const { return control()->child(index); }
  QLineEdit* field(const char* name) {
    return window.findChild<QLineEdit*>(QString::fromUtf8(name));
  }
  static void press(QAccessibleInterface* tab) {
    QAccessibleActionInterface* actions = tab->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
  }
  std::vector<int> selectedTabs() const {
    std::vector<int> selected;
    for (int i = 0; i < control()->childCount(); ++i) {
      if (tab(i)->state().selected) selected.push_back(i);
    }
    return selected;
  }

  ObservedPlatform platform;
  Form1 window;
};

TEST_F(TabControlAccessibleTest, IsAPageTabListWhoseTabsHoldTheirPages) {
  QAccessibleInterface* list = control();
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Páginas"));
  ASSERT_EQ(list->childCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface* pageTab = tab(i);
    ASSERT_NE(pageTab, nullptr);
    EXPECT_EQ(pageTab, tab(i));  // one interface per tab, as AT-SPI paths need
    EXPECT_EQ(pageTab->role(), QAccessible::PageTab);
    EXPECT_EQ(pageTab->text(QAccessible::Name), tabs()->caption(i));
    EXPECT_EQ(pageTab->parent(), list);
    EXPECT_EQ(list->indexOfChild(pageTab), i);
    EXPECT_TRUE(pageTab->state().selectable);
    ASSERT_EQ(pageTab->childCount(), 1);
    QAccessibleInterface* pane = pageTab->child(0);
    EXPECT_EQ(pane->object(), tabs()->page(i));
    EXPECT_EQ(pane->parent(), pageTab);
    EXPECT_EQ(pageTab->indexOfChild(pane), 0);
    EXPECT_EQ(pane->state().invisible, i != 1);
    const QRect place = tabs()->tabRect(i);
    EXPECT_EQ(pageTab->rect(), QRect(tabs()->mapToGlobal(place.topLeft()), place.size()));
  }
  EXPECT_EQ(selectedTabs(), std::vector<int>{1});
  EXPECT_TRUE(tab(1)->state().focused);  // the control has the focus at start
  EXPECT_FALSE(tab(0)->state().focused);

  // From a field up to the window: field, pane, tab, list.
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(field("Bar"));
  EXPECT_EQ(bar->parent(), tab(1)->child(0));
  EXPECT_EQ(bar->parent()->parent(), tab(1));
}

TEST_F(TabControlAccessibleTest, PressingATabShowsItsPageAndTakesTheFocusAsAClickDoes) {
  QLineEdit* bar = field("Bar");
  bar->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(window.inspection().form().focus(), window.inspection().form().find(u"Bar"));
  press(tab(4));
  EXPECT_EQ(tabs()->currentIndex(), 4);
  EXPECT_EQ(QApplication::focusWidget(), tabs());
  EXPECT_EQ(window.inspection().form().focus(), nullptr);  // the model saw Bar lose the focus
  EXPECT_EQ(selectedTabs(), std::vector<int>{4});
  EXPECT_TRUE(tab(4)->state().focused);
  EXPECT_FALSE(tab(4)->child(0)->state().invisible);
  EXPECT_TRUE(tab(1)->child(0)->state().invisible);
}

TEST_F(TabControlAccessibleTest, ATabCannotBePressedWhileADialogIsOpen) {
  int pageDuringDialog = -1;
  platform.setModalObserver({.opened =
                                 [&](QDialog& dialog) {
                                   press(tab(4));
                                   pageDuringDialog = tabs()->currentIndex();
                                   dialog.accept();
                                 },
                             .closed = nullptr});
  QLineEdit* megapascal = field("MPa");
  megapascal->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(megapascal, QStringLiteral("100000"));
  EXPECT_EQ(pageDuringDialog, 1);
  EXPECT_EQ(tabs()->currentIndex(), 1);
}

TEST_F(TabControlAccessibleTest, HitTestingFindsTheTabAndThroughItThePageInFront) {
  const QPoint onTab = tabs()->mapToGlobal(tabs()->tabRect(3).center());
  EXPECT_EQ(control()->childAt(onTab.x(), onTab.y()), tab(3));
  QLineEdit* bar = field("Bar");
  const QPoint onField = bar->mapToGlobal(bar->rect().center());
  EXPECT_EQ(control()->childAt(onField.x(), onField.y()), tab(1));
  QAccessibleInterface* pane = tab(1)->childAt(onField.x(), onField.y());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->object(), tabs()->page(1));
  EXPECT_EQ(pane->childAt(onField.x(), onField.y())->object(), bar);
  EXPECT_EQ(tab(0)->childAt(onField.x(), onField.y()), nullptr);  // a page behind is not hit
}

// An assistive technology asks with whatever index, action or point it has.
TEST_F(TabControlAccessibleTest, OddQuestionsGetEmptyAnswersAndChangeNothing) {
  EXPECT_EQ(control()->child(-1), nullptr);
  EXPECT_EQ(control()->child(7), nullptr);
  EXPECT_EQ(tab(2)->child(1), nullptr);
  EXPECT_EQ(control()->indexOfChild(nullptr), -1);
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(field("Bar"));
  EXPECT_EQ(control()->indexOfChild(bar), -1);
  EXPECT_EQ(tab(2)->indexOfChild(tab(1)->child(0)), -1);
  EXPECT_EQ(control()->childAt(-10000, -10000), nullptr);
  tab(4)->actionInterface()->doAction(QStringLiteral("no such action"));
  tab(4)->actionInterface()->doAction(QString());
  EXPECT_EQ(tabs()->currentIndex(), 1);
  tab(4)->setText(QAccessible::Name, QStringLiteral("Otro"));
  EXPECT_EQ(tab(4)->text(QAccessible::Name), QStringLiteral("Peso"));
  EXPECT_EQ(tab(4)->text(QAccessible::Description), QString());
}

// What a window or pane holds for assistive technology: each child's object, role and name,
// after checking that every child finds its own place among them.
struct Child {
  QObject* object;
  QAccessible::Role role;
  QString name;
};
std::vector<Child> accessibleChildren(QAccessibleInterface* parent) {
  std::vector<Child> children;
  for (int i = 0; i < parent->childCount(); ++i) {
    QAccessibleInterface* child = parent->child(i);
    EXPECT_NE(child, nullptr);
    if (child == nullptr) continue;
    EXPECT_EQ(parent->indexOfChild(child), i);
    children.push_back({child->object(), child->role(), child->text(QAccessible::Name)});
  }
  return children;
}

// The logos read as the maker's logo; the panels and lines, drawn for looks, are not in the
// tree, in the pages and in the About box alike.
TEST_F(TabControlAccessibleTest, TheLogosAreNamedAndTheShapesStayOutOfTheTree) {
  int shapes = 0;
  for (int index = 0; index < tabs()->count(); ++index) {
    tabs()->setCurrentIndex(index);  // built when first shown
    const QString page = tabs()->caption(index);
    for (QWidget* widget : tabs()->page(index)->findChildren<QWidget*>()) {
      shapes += isDecoration(widget) ? 1 : 0;
    }
    int logos = 0;
    for (const Child& child : accessibleChildren(tab(index)->child(0))) {
      ASSERT_NE(child.object, nullptr) << page.toStdString();
      EXPECT_FALSE(isDecoration(qobject_cast<QWidget*>(child.object)))
          << page.toStdString() << ": " << child.object->objectName().toStdString();
      if (child.role == QAccessible::Graphic) {
        EXPECT_EQ(child.name, QStringLiteral("Logotipo de ZELMORA")) << page.toStdString();
        ++logos;
      }
      EXPECT_NE(child.role, QAccessible::Client) << page.toStdString() << ": an unnamed box";
    }
    EXPECT_EQ(logos, 1) << page.toStdString();
  }
  EXPECT_GT(shapes, 0);  // the pages do draw shapes

  AboutBox about;
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&about);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role(), QAccessible::Dialog);
  QStringList names;
  for (const Child& child : accessibleChildren(box)) {
    EXPECT_FALSE(isDecoration(qobject_cast<QWidget*>(child.object)))
        << child.object->objectName().toStdString();
    names << child.name;
  }
  EXPECT_TRUE(names.contains(QStringLiteral("Logotipo de ZELMORA")));
  EXPECT_TRUE(names.contains(QStringLiteral("Aceptar")));
  EXPECT_EQ(names.size(), 6);  // the logo, four texts and the button
}

}  // namespace
}  // namespace mudatron::app
