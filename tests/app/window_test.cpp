// The main window through its widgets: what the model does is tested below src/pages; here,
// that the widgets follow it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <functional>
#include <utility>

#include "app/about_box.h"
#include "app/form1.h"
#include "app/tab_control.h"
#include "app/testing/observed_platform.h"
#include "app/testing/simulated_starter.h"
#include "fields/run_error.h"
#include "pages/main_model.h"

namespace mudatron::app {
namespace {

const QString kNoApplication = QStringLiteral(
    "No hay ninguna aplicación asociada con el archivo especificado para esta operación.");

// A desktop whose answer about PDF documents comes when the test gives it.
class LateDesktop final : public ProgramStarter {
 public:
  LateDesktop() : ProgramStarter(StartingSystem::kDesktop, {QString(), QStringLiteral("/c")}) {}

  std::uint64_t start(std::u16string_view) override { throw RunError(RunError::kFileNotFound); }
  std::uint64_t startProgram(const QString&, const QStringList&) override {
    throw RunError(RunError::kFileNotFound);
  }
  QString findProgram(const QString&) override { return {}; }
  bool isFile(const QString&) override { return true; }
  void openDocument(const QString&, const QString&, QObject* context, Opened opened) override {
    pending_ = [context = QPointer<QObject>(context), opened = std::move(opened)](int error) {
      if (!context.isNull()) opened(error);
    };
  }

  bool asked() const { return static_cast<bool>(pending_); }
  void answer(int error) { std::exchange(pending_, {})(error); }

 private:
  std::function<void(int)> pending_;
};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : platform(Regional::point()), window(platform) {
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    platform.setModalObserver({.opened =
                                   [this](QDialog& dialog) {
                                     opened << dialog.objectName();
                                     for (QLabel* label : dialog.findChildren<QLabel*>()) {
                                       spoken << QAccessible::queryAccessibleInterface(label)->text(
                                           QAccessible::Name);
                                     }
                                     texts << dialog.windowTitle();
                                     if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                                       texts << box->text();
                                     }
                                     dialog.accept();
                                   },
                               .closed = nullptr});
  }

  QLineEdit* field(const char* name) {
    return window.findChild<QLineEdit*>(QString::fromUtf8(name));
  }
  QAction* command(const char* name) { return window.findChild<QAction*>(QString::fromUtf8(name)); }
  void showPage(const QString& caption) {
    TabControl* tabs = window.tabControl();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->indexOf(caption)).center());
  }

  ObservedPlatform platform;
  Form1 window;
  QStringList opened;
  QStringList texts;
  QStringList spoken;  // what assistive technology reads from the dialogs' labels
};

TEST_F(WindowTest, OpensOnThePressurePageWithTheTabControlFocused) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Mudatron de Unidades ZELMORA."));
  EXPECT_EQ(window.tabControl()->currentIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), window.tabControl());
  EXPECT_EQ(window.centralWidget()->size(), QSize(538, 368));
  EXPECT_EQ(window.centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(18, 45));
}

TEST_F(WindowTest, KeystrokesInAFieldRewriteItsNeighbourWidget) {
  showPage(QStringLiteral("Peseta/Euro"));
  QLineEdit* euro = field("Euro");
  QTest::mouseClick(euro, Qt::LeftButton, {}, QPoint(euro->width() - 4, euro->height() / 2));
  euro->selectAll();
  QTest::keyClicks(euro, QStringLiteral("5"));
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("831.93"));
  EXPECT_EQ(field("Peseta")->cursorPosition(), 0);
  QTest::keyClicks(euro, QStringLiteral("x"));  // taken back by the repair
  EXPECT_EQ(euro->text(), QStringLiteral("5"));
  EXPECT_EQ(euro->cursorPosition(), 1);
}

TEST_F(WindowTest, AFieldForgetsItsUndoHistoryWhenTheUserLeavesIt) {
  showPage(QStringLiteral("Peseta/Euro"));
  QLineEdit* euro = field("Euro");
  euro->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(euro, QStringLiteral("12"));
  EXPECT_TRUE(euro->isUndoAvailable());  // within one visit, Ctrl+Z still works
  field("Peseta")->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(euro->isUndoAvailable());
  EXPECT_EQ(euro->text(), QStringLiteral("12"));
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("1996.632"));
}

TEST_F(WindowTest, ALimitDialogRunsInsideTheKeystrokeAndTheFocusFollowsTheReset) {
  showPage(QStringLiteral("Peseta/Euro"));
  QLineEdit* euro = field("Euro");
  euro->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(euro, QStringLiteral("60101211"));
  EXPECT_EQ(opened, QStringList{QStringLiteral("formmaxpeseta")});
  EXPECT_EQ(platform.beeps(), 1);
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("0"));
  EXPECT_EQ(euro->text(), QStringLiteral("0"));
  EXPECT_EQ(QApplication::focusWidget(), field("Peseta"));
  EXPECT_TRUE(spoken.contains(QStringLiteral(
      "El valor máximo que puede convertir este programa es 10.000.000.000 Pesetas")));
}

TEST_F(WindowTest, APageBuiltLateShowsWhatTheModelHoldsAndKeepsTheKeyboardOrder) {
  EXPECT_TRUE(window.pageBuilt(1));
  EXPECT_FALSE(window.pageBuilt(6));
  EXPECT_EQ(field("Euro"), nullptr);
  // The model converts on a page that has no widgets yet; the page shows it once built.
  Form& form = window.inspection().form();
  TextBox* euro = form.find(u"Euro");
  form.setFocus(euro);
  euro->edit(u"5", 1, 0);
  form.setFocus(nullptr);
  window.refreshViews();
  EXPECT_FALSE(window.pageBuilt(6));
  showPage(QStringLiteral("Peseta/Euro"));
  ASSERT_TRUE(window.pageBuilt(6));
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("831.93"));
  EXPECT_EQ(field("Peseta")->cursorPosition(), 0);
  EXPECT_EQ(field("Euro")->text(), QStringLiteral("5"));
  EXPECT_EQ(field("Euro")->cursorPosition(), 1);

  // Pages built out of order still keep the fields in page order after the tab control.
  showPage(QStringLiteral("Peso"));
  showPage(QStringLiteral("Temperatura"));
  QStringList order;
  for (QWidget* w = window.tabControl()->nextInFocusChain(); w != window.tabControl();
       w = w->nextInFocusChain()) {
    if (qobject_cast<QLineEdit*>(w) != nullptr) order << w->objectName();
  }
  QStringList expected;
  for (const int page : {0, 1, 4, 6}) {
    for (const FieldLayout& f : pages::MainModel::layouts()[static_cast<std::size_t>(page)]->fields)
      expected << toQString(f.name);
  }
  EXPECT_EQ(expected.size(), 4 + 21 + 4 + 2);
  EXPECT_EQ(order, expected);
}

TEST_F(WindowTest, EveryFieldHasASpanishAccessibleNameAndDescription) {
  for (int page = 0; page < window.tabControl()->count(); ++page) {
    showPage(window.tabControl()->caption(page));
  }
  showPage(QStringLiteral("Presión"));
  const QList<QLineEdit*> fields = window.findChildren<QLineEdit*>();
  EXPECT_EQ(fields.size(), 73);
  QSet<QString> names;
  for (QLineEdit* edit : fields) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(accessible, nullptr);
    const QString name = accessible->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << edit->objectName().toStdString();
    EXPECT_TRUE(accessible->text(QAccessible::Description).startsWith(QStringLiteral("Página ")));
    names.insert(name);
  }
  EXPECT_EQ(names.size(), fields.size());  // no two fields read out alike
  auto nameOf = [](QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
  };
  EXPECT_EQ(nameOf(field("Bar")), QStringLiteral("Presión en bares"));
  EXPECT_EQ(nameOf(field("TºC")), QStringLiteral("Temperatura en grados Celsius"));
  EXPECT_EQ(nameOf(field("C_GUh")), QStringLiteral("Caudal en galones estadounidenses por hora"));
  EXPECT_EQ(nameOf(window.tabControl()), QStringLiteral("Páginas"));
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(window.tabControl())->text(QAccessible::Description),
      QStringLiteral("Página Presión, 2 de 7"));
}

TEST_F(WindowTest, F10OpensTheMenuBarForTheKeyboard) {
  QTest::keyClick(window.tabControl(), Qt::Key_F10);
  QAction* active = window.menuBar()->activeAction();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->text(), QStringLiteral("Archivo"));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

TEST_F(WindowTest, TheAboutBoxShowsTheVersionLineOfTheBuild) {
  EXPECT_EQ(AboutBox::versionLine(1, 0, 1), QStringLiteral("Versión 1.0.1"));
  AboutBox about;
  // The build's version is 1.0.0.1; the box shows it without the build number.
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
            QStringLiteral("Versión 1.0.1"));
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Lbltitle"))->text(),
            QStringLiteral("Mudatron de unidades de ingeniería"));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Acerca de Mudatron de unidades de ingeniería"));
  EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblDescription"))
                  ->text()
                  .startsWith(QStringLiteral("ZELMORA S.L.")));
}

TEST_F(WindowTest, StartingCommandsReportEveryFailedStart) {
  platform.setProgramStarter(
      std::make_unique<SimulatedProgramStarter>(QStringList{QStringLiteral("C:\\ZELMORA\\")}));
  command("CalculadoraW")->trigger();
  command("Catalogo_de_Productos")->trigger();
  EXPECT_EQ(opened, (QStringList{QStringLiteral("msgbox"), QStringLiteral("msgbox")}));
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Calculadora no disponible"),
                                QStringLiteral("No se ha encontrado la ruta de acceso"),
                                QStringLiteral("Catalogo de productos no disponible"),
                                QStringLiteral("No se ha encontrado el archivo")}));
}

// The desktop is asked whether it opens PDF documents, and the window goes on meanwhile: it
// takes keys, and the failure is reported when the answer comes.
TEST_F(WindowTest, TheCatalogueCommandDoesNotWaitForTheDesktopsAnswer) {
  auto desktop = std::make_unique<LateDesktop>();
  LateDesktop* late = desktop.get();
  platform.setProgramStarter(std::move(desktop));
  command("Catalogo_de_Productos")->trigger();
  ASSERT_TRUE(late->asked());
  EXPECT_TRUE(opened.isEmpty());
  showPage(QStringLiteral("Peseta/Euro"));
  field("Euro")->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(field("Euro"), QStringLiteral("5"));
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("831.93"));
  late->answer(RunError::kNoApplication);
  EXPECT_EQ(opened, QStringList{QStringLiteral("msgbox")});
  EXPECT_EQ(texts,
            (QStringList{QStringLiteral("Catalogo de productos no disponible"), kNoApplication}));
}

// An answer that comes while a handler of the model runs (here inside a limit alert) is
// reported once that handler has returned, never in the middle of it.
TEST_F(WindowTest, ALateFailureIsReportedOnceTheRunningHandlerHasReturned) {
  auto desktop = std::make_unique<LateDesktop>();
  LateDesktop* late = desktop.get();
  platform.setProgramStarter(std::move(desktop));
  command("Catalogo_de_Productos")->trigger();
  ASSERT_TRUE(late->asked());
  QStringList openedDuringAlert;
  platform.setModalObserver({.opened =
                                 [&](QDialog& dialog) {
                                   opened << dialog.objectName();
                                   if (late->asked()) {
                                     late->answer(RunError::kNoApplication);
                                     QCoreApplication::processEvents();
                                     openedDuringAlert = opened;
                                   }
                                   dialog.accept();
                                 },
                             .closed = nullptr});
  showPage(QStringLiteral("Peseta/Euro"));
  QLineEdit* euro = field("Euro");
  euro->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(euro, QStringLiteral("60101211"));
  EXPECT_EQ(openedDuringAlert, QStringList{QStringLiteral("formmaxpeseta")});
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, (QStringList{QStringLiteral("formmaxpeseta"), QStringLiteral("msgbox")}));
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("0"));
}

// Two keys come in one batch, and the first raises a limit alert. The second reaches no field
// while the alert's handler runs, not even when events are processed after the alert has
// closed and the handler is not done (as Qt 6.5 and later do): it comes once the handler has
// returned, as a key typed after the alert, to the field that holds the focus then.
TEST_F(WindowTest, AKeyQueuedBehindALimitAlertComesAfterTheAlertsHandler) {
  showPage(QStringLiteral("Peseta/Euro"));
  QLineEdit* euro = field("Euro");
  QLineEdit* peseta = field("Peseta");
  euro->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(euro, QStringLiteral("6010121"));
  TextBox* euroBox = window.inspection().form().find(u"Euro");
  QStringList seen;  // Euro's widget and box, while the alert's handler runs
  auto look = [&] { seen << euro->text() << toQString(euroBox->text()); };
  platform.setModalObserver({.opened =
                                 [&](QDialog& dialog) {
                                   opened << dialog.objectName();
                                   look();
                                   dialog.accept();
                                 },
                             .closed =
                                 [&](QDialog&) {
                                   QCoreApplication::processEvents();
                                   look();
                                 }});
  for (const char16_t key : {u'1', u'7'}) {
    const QString text(QChar{key});
    QCoreApplication::postEvent(euro, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(euro, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
  }
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, QStringList{QStringLiteral("formmaxpeseta")});
  for (const QString& text : seen) EXPECT_FALSE(text.contains(u'7')) << text.toStdString();
  EXPECT_EQ(seen.size(), 4);
  // After the alert Peseta has the focus with the caret before its 0, so a digit typed then
  // goes in front of it.
  EXPECT_EQ(QApplication::focusWidget(), peseta);
  EXPECT_EQ(peseta->text(), QStringLiteral("70"));
  EXPECT_EQ(euro->text(), QStringLiteral("0.42070847"));
}

TEST_F(WindowTest, TheAboutCommandShowsAFreshBoxEachTime) {
  command("Acerca_de")->trigger();
  command("Acerca_de")->trigger();
  EXPECT_EQ(opened, (QStringList{QStringLiteral("frmAbout"), QStringLiteral("frmAbout")}));
  EXPECT_TRUE(window.findChildren<AboutBox*>().isEmpty());
}

}  // namespace
}  // namespace mudatron::app
