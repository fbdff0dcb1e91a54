// Where Qt meets the program: nothing a handler throws reaches Qt, a window missing one of its
// own parts stops at once, and a field's widget takes as many characters as its box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <stdexcept>

#include "app/boundary.h"
#include "app/form1.h"
#include "app/tab_control.h"
#include "support/recording_platform.h"

namespace mudatron::app {
namespace {

// A field whose rule throws what no handler of the model catches, as RingPage::display does for
// a box it does not hold: std::invalid_argument, not a RunError.
class FaultyRule final : public FieldHandler {
 public:
  void change(TextBox&) override {
    ++changes;
    throw std::invalid_argument("no such field on this page");
  }
  void gotFocus(TextBox&) override { throw std::logic_error("a focus rule that fails"); }
  void lostFocus(TextBox&) override { throw std::runtime_error("a focus rule that fails"); }

  int changes = 0;
};

class BoundaryTest : public ::testing::Test {
 protected:
  BoundaryTest() : platform(Regional::point()), window(platform) {
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    TabControl* tabs = window.tabControl();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(tabs->indexOf(QStringLiteral("Peseta/Euro"))).center());
  }

  QLineEdit* field(const char* name) {
    return window.findChild<QLineEdit*>(QString::fromUtf8(name));
  }

  QtPlatform platform;
  Form1 window;
};

TEST_F(BoundaryTest, AnExceptionOfAnyKindEndsTheHandlingAndTheWindowGoesOn) {
  TextBox& euro = *window.inspection().form().find(u"Euro");
  FieldHandler* rule = euro.handler();
  FaultyRule faulty;
  euro.setHandler(&faulty);

  field("Euro")->setFocus(Qt::TabFocusReason);  // its GotFocus throws
  field("Euro")->selectAll();
  QTest::keyClicks(field("Euro"), QStringLiteral("7"));  // its Change throws
  EXPECT_EQ(faulty.changes, 1);
  EXPECT_EQ(field("Euro")->text(), QStringLiteral("7"));
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("166.386"));  // nothing converted
  field("Peseta")->setFocus(Qt::TabFocusReason);                  // Euro's LostFocus throws

  // With its own rule back, the field converts again.
  euro.setHandler(rule);
  field("Euro")->setFocus(Qt::TabFocusReason);
  field("Euro")->selectAll();
  QTest::keyClicks(field("Euro"), QStringLiteral("5"));
  EXPECT_EQ(field("Peseta")->text(), QStringLiteral("831.93"));
}

TEST_F(BoundaryTest, AFieldWidgetTakesItsBoxsMaxLength) {
  EXPECT_EQ(field("Euro")->maxLength(), 10);
  EXPECT_EQ(field("Peseta")->maxLength(), 14);
}

// A MaxLength of 0 is no limit (view::ViewModel::maxLength); the widget must not take it as
// "no character".
TEST(FieldLength, NoLimitInTheModelIsNoLimitInTheWidget) {
  const QString keys = QStringLiteral("123456789012345678901234567890");
  for (const auto& [maxLength, shown] : {std::pair{0, keys}, std::pair{3, QStringLiteral("123")}}) {
    QLineEdit edit;
    limitLength(edit, maxLength);
    QTest::keyClicks(&edit, keys);
    EXPECT_EQ(edit.text(), shown) << maxLength;
  }
}

TEST(MissingPartsDeathTest, AFieldWidgetWithoutItsBoxStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::RecordingPlatform platform;
  const view::ViewModel view(view::converterWindow(), platform);
  EXPECT_EQ(boxFor(view, QStringLiteral("Euro")), view.boxOf(u"Euro"));
  EXPECT_DEATH(boxFor(view, QStringLiteral("Eur")),
               "cannot start: no box in the model for the field widget named \"Eur\"");
}

TEST(MissingPartsDeathTest, AMissingChildWidgetStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QWidget parent;
  auto* label = new QLabel(&parent);
  label->setObjectName(QStringLiteral("lblVersion"));
  EXPECT_EQ(&requiredChild<QLabel>(parent, QStringLiteral("lblVersion")), label);
  EXPECT_DEATH(requiredChild<QLabel>(parent, QStringLiteral("Lbltitle")),
               "cannot start: no child widget named \"Lbltitle\"");
}

// A regional format that cannot tell a number's parts apart gives way to the point and the
// comma, with a line in the log; the currency stays the user's.
TEST(RegionalFormat, AnUnfitFormatFallsBackToThePointAndSaysWhy) {
  struct Case {
    Regional given;
    const char* logged;
  };
  const Case cases[] = {
      {{u"", u".", u"kr"},
       "the regional format has no decimal separator: numbers use \".\" and \",\""},
      {{u",", u",", u"kr"},
       "the regional format's decimal and grouping separators are the same (\",\"): numbers use "
       "\".\" and \",\""},
  };
  static QStringList logged;
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
  for (const Case& c : cases) {
    logged.clear();
    const QtPlatform platform(c.given);
    EXPECT_EQ(logged, QStringList{QString::fromUtf8(c.logged)});
    EXPECT_EQ(platform.regional().decimal, u".");
    EXPECT_EQ(platform.regional().grouping, u",");
    EXPECT_EQ(platform.regional().currency, u"kr");
  }
  logged.clear();
  const QtPlatform spanish(Regional::comma());  // fit: kept as it is, nothing logged
  qInstallMessageHandler(previous);
  EXPECT_TRUE(logged.isEmpty());
  EXPECT_EQ(spanish.regional().decimal, u",");
  EXPECT_EQ(spanish.regional().grouping, u".");
}

}  // namespace
}  // namespace mudatron::app
