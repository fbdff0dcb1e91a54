// The window as a desktop user sees it: every caption of every page and dialog fits its box
// in the font the window actually uses, every text contrasts with the colour actually drawn
// behind it under light, dark and high-contrast desktop palettes, and the tab control reads as
// a classic tabbed dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/about_box.h"
#include "app/form1.h"
#include "app/limit_dialog.h"
#include "app/look.h"
#include "app/qt_platform.h"
#include "app/tab_control.h"
#include "app/testing/observed_platform.h"
#include "pages/main_model.h"

namespace mudatron::app {
namespace {

// Calls `check` with every window of the program in every state that shows other texts: the
// main window with each page in front, each page's limit dialogs, and the About box.
void forEveryWindow(const std::function<void(QWidget& window, const QString& where)>& check) {
  ObservedPlatform platform(Regional::point());
  Form1 form1(platform);
  form1.show();
  TabControl* tabs = form1.tabControl();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    check(form1, tabs->caption(i));
  }
  for (const PageLayout* page : pages::MainModel::layouts()) {
    for (const DialogLayout* layout : page->dialogs) {
      LimitDialog dialog(*layout, nullptr);
      dialog.show();
      check(dialog, toQString(layout->name));
    }
  }
  AboutBox about;
  about.show();
  check(about, about.objectName());
}

QRect labelTextRect(const QLabel& label) {
  const QFontMetrics metrics(label.font());
  const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
  return metrics.boundingRect(label.contentsRect(), flags, label.text());
}

QString describe(const QWidget& widget, const QString& where, const QString& text) {
  return QStringLiteral("%1: %2 \"%3\"").arg(where, widget.objectName(), text);
}

// The captions that do not fit their boxes, and those that run under a field beside them.
QStringList misfits(QWidget& window, const QString& where) {
  QStringList found;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
    const QRect box = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const QRect text = labelTextRect(*label);
    // A caption fits when its lines are as wide as the box at most and all of them are in it.
    const bool wide = label->wordWrap() ? text.width() > box.width()
                                        : metrics.horizontalAdvance(label->text()) > box.width();
    if (wide || text.height() > box.height()) {
      found << describe(*label, where, label->text()) +
                   QStringLiteral(" needs %1 x %2 px, has %3 x %4")
                       .arg(label->wordWrap() ? text.width()
                                              : metrics.horizontalAdvance(label->text()))
                       .arg(text.height())
                       .arg(box.width())
                       .arg(box.height());
      continue;
    }
    const QRect drawn = text.translated(label->pos());
    for (QLineEdit* field : label->parentWidget()->findChildren<QLineEdit*>()) {
      if (field->parentWidget() == label->parentWidget() && field->geometry().intersects(drawn))
        found << describe(*label, where, label->text()) + QStringLiteral(" runs under ") +
                     field->objectName();
    }
  }
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    const QFontMetrics metrics(button->font());
    if (metrics.horizontalAdvance(button->text()) + 8 > button->width() ||
        metrics.height() + 4 > button->height())
      found << describe(*button, where, button->text()) + QStringLiteral(" too large");
  }
  for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisibleTo(&window)) continue;
    // Digits must not be cut at the top or bottom within the frame.
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    if (QFontMetrics(field->font()).height() > field->height() - 2 * frame)
      found << describe(*field, where, QString()) + QStringLiteral(" too low for its text");
  }
  if (auto* tabs = window.findChild<TabControl*>()) {
    const QFontMetrics metrics(tabs->font());
    for (int i = 0; i < tabs->count(); ++i) {
      if (metrics.horizontalAdvance(tabs->caption(i)) + 8 > tabs->tabRect(i).width())
        found << describe(*tabs, where, tabs->caption(i)) + QStringLiteral(" too large");
    }
  }
  return found;
}

QColor dominantColour(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
  }
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  }
  return QColor::fromRgb(best);
}

// Each text whose colour does not contrast enough with what the window draws behind it. The
// texts are taken away for the picture, so what is measured is the background alone.
QStringList poorContrasts(QWidget& window, const QString& where) {
  struct Text {
    QWidget* widget;
    QString text;
    QRect area;  // where the text stands, in the window
    QColor colour;
  };
  std::vector<Text> texts;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
    texts.push_back({label, label->text(),
                     labelTextRect(*label).translated(label->mapTo(&window, QPoint(0, 0))),
                     label->palette().color(label->foregroundRole())});
  }
  for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisibleTo(&window)) continue;
    texts.push_back(
        {field, field->text(),
         field->rect().adjusted(4, 4, -4, -4).translated(field->mapTo(&window, QPoint(0, 0))),
         field->palette().color(QPalette::Text)});
  }
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    texts.push_back(
        {button, button->text(),
         button->rect().adjusted(5, 5, -5, -5).translated(button->mapTo(&window, QPoint(0, 0))),
         button->palette().color(QPalette::ButtonText)});
  }
  for (const Text& text : texts) {
    if (auto* label = qobject_cast<QLabel*>(text.widget)) label->clear();
    if (auto* field = qobject_cast<QLineEdit*>(text.widget)) field->clear();
    if (auto* button = qobject_cast<QPushButton*>(text.widget)) button->setText(QString());
  }
  const QImage picture = window.grab().toImage();
  QStringList found;
  for (const Text& text : texts) {
    const QColor behind = dominantColour(picture, text.area);
    const double ratio = look::contrastRatio(text.colour, behind);
    if (ratio < look::kMinimumContrast)
      found
          << describe(*text.widget, where, text.text) +
                 QStringLiteral(" %1 on %2: %3").arg(text.colour.name(), behind.name()).arg(ratio);
  }
  for (const Text& text : texts) {
    if (auto* label = qobject_cast<QLabel*>(text.widget)) label->setText(text.text);
    if (auto* field = qobject_cast<QLineEdit*>(text.widget)) field->setText(text.text);
    if (auto* button = qobject_cast<QPushButton*>(text.widget)) button->setText(text.text);
  }
  // The tab captions stand on the tabs' face; captions are a small part of a tab's pixels.
  if (auto* tabs = window.findChild<TabControl*>()) {
    const QImage strip = tabs->grab().toImage();
    const QColor colour = tabs->palette().color(QPalette::WindowText);
    for (int i = 0; i < tabs->count(); ++i) {
      const QColor behind = dominantColour(strip, tabs->drawnTabRect(i).adjusted(3, 3, -3, -1));
      if (look::contrastRatio(colour, behind) < look::kMinimumContrast)
        found << describe(*tabs, where, tabs->caption(i)) + QStringLiteral(" on ") + behind.name();
    }
  }
  return found;
}

// Desktop palettes: Qt's light one, the "darker" scheme of qt6ct, and a high-contrast one
// (white and yellow on black).
struct DesktopPalette {
  const char* name;
  QPalette (*make)();
};

QPalette lightPalette() { return QPalette(QColor(239, 239, 239)); }

QPalette darkPalette() {
  QPalette palette;
  const std::pair<QPalette::ColorRole, QColor> roles[] = {
      {QPalette::WindowText, QColor(0xffffff)}, {QPalette::Button, QColor(0x424245)},
      {QPalette::Light, QColor(0x979797)},      {QPalette::Midlight, QColor(0x5e5c5b)},
      {QPalette::Dark, QColor(0x302f2e)},       {QPalette::Mid, QColor(0x4a4947)},
      {QPalette::Text, QColor(0xffffff)},       {QPalette::BrightText, QColor(0xffffff)},
      {QPalette::ButtonText, QColor(0xffffff)}, {QPalette::Base, QColor(0x3d3d3d)},
      {QPalette::Window, QColor(0x222020)},     {QPalette::Shadow, QColor(0xe7e4e0)},
      {QPalette::Highlight, QColor(0x12608a)},  {QPalette::HighlightedText, QColor(0xf9f9f9)},
  };
  for (const auto& [role, colour] : roles) palette.setColor(role, colour);
  return palette;
}

QPalette highContrastPalette() {
  QPalette palette(Qt::white, Qt::black, Qt::white, QColor(128, 128, 128), Qt::gray, Qt::yellow,
                   Qt::white, Qt::black, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::white);
  palette.setColor(QPalette::Highlight, Qt::cyan);
  palette.setColor(QPalette::HighlightedText, Qt::black);
  return palette;
}

const DesktopPalette kPalettes[] = {
    {"light", lightPalette},
    {"dark", darkPalette},
    {"high_contrast", highContrastPalette},
};

class UnderPalette : public ::testing::TestWithParam<DesktopPalette> {
 protected:
  UnderPalette() : saved_(QApplication::palette()) { QApplication::setPalette(GetParam().make()); }
  ~UnderPalette() override { QApplication::setPalette(saved_); }

 private:
  QPalette saved_;
};

TEST_P(UnderPalette, EveryTextContrastsWithWhatIsBehindIt) {
  QStringList found;
  forEveryWindow(
      [&](QWidget& window, const QString& where) { found << poorContrasts(window, where); });
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST_P(UnderPalette, PanelsAndStripsKeepTheirFills) {
  ObservedPlatform platform(Regional::point());
  Form1 form1(platform);
  form1.show();
  form1.tabControl()->setCurrentIndex(5);  // "Unidades ingeniería": six panels
  const QImage picture = form1.grab().toImage();
  auto colourIn = [&](const char* name) {
    auto* widget = form1.findChild<QWidget*>(QString::fromUtf8(name));
    return dominantColour(
        picture, QRect(widget->mapTo(&form1, QPoint(0, 0)), widget->size()).adjusted(2, 2, -2, -2));
  };
  EXPECT_EQ(colourIn("Shape9"), QColor(255, 255, 0));
  EXPECT_EQ(colourIn("Shape8"), QColor(0, 192, 0));
  EXPECT_EQ(colourIn("Label39(1)"), QColor(0, 0, 128));
  EXPECT_EQ(colourIn("Label40"), QColor(192, 255, 255));
}

// The tab control's edges: light at the top and left, dark at the bottom and right, whatever
// the palette, and the caption readable on the face.
TEST_P(UnderPalette, TheTabControlIsRaisedAndItsSelectedTabJoinsThePage) {
  ObservedPlatform platform(Regional::point());
  Form1 form1(platform);
  form1.show();
  TabControl* tabs = form1.tabControl();
  const TabControl::Edges edges = tabs->edges();
  EXPECT_GT(edges.light.lightnessF(), edges.dark.lightnessF());
  EXPECT_GT(edges.light.lightnessF(), edges.darkest.lightnessF());
  EXPECT_NE(edges.light, edges.face);
  EXPECT_NE(edges.dark, edges.face);

  tabs->setCurrentIndex(5);  // in the row next to the page
  QImage picture = tabs->grab().toImage();
  const QRect selected = tabs->drawnTabRect(5);
  const QRect neighbour = tabs->drawnTabRect(6);
  const int bodyTop = tabs->stripHeight();
  EXPECT_EQ(picture.pixelColor(selected.center().x(), selected.top()), edges.light);
  EXPECT_EQ(picture.pixelColor(selected.left(), selected.center().y()), edges.light);
  EXPECT_EQ(picture.pixelColor(selected.right(), selected.center().y()), edges.darkest);
  // Joined: the page's light top edge is open under the selected tab, closed under the others.
  EXPECT_EQ(picture.pixelColor(selected.center().x(), bodyTop), edges.face);
  EXPECT_EQ(picture.pixelColor(neighbour.center().x(), bodyTop), edges.light);
  EXPECT_EQ(picture.pixelColor(tabs->width() / 2, tabs->height() - 1), edges.darkest);
  // In front: wider than its place, over the edges of its neighbours.
  EXPECT_LT(selected.left(), tabs->tabRect(5).left());
  EXPECT_GE(selected.right(), neighbour.left());
  EXPECT_LT(selected.top(), neighbour.top());

  tabs->setCurrentIndex(1);  // in the back row: in front, but not joined to the page
  picture = tabs->grab().toImage();
  EXPECT_EQ(picture.pixelColor(tabs->drawnTabRect(1).center().x(), tabs->drawnTabRect(1).top()),
            edges.light);
  EXPECT_EQ(picture.pixelColor(tabs->drawnTabRect(5).center().x(), bodyTop), edges.light);
}

TEST_P(UnderPalette, TheFocusedTabControlDrawsAFocusRectangleAroundTheCaption) {
  ObservedPlatform platform(Regional::point());
  Form1 form1(platform);
  form1.show();
  QApplication::setActiveWindow(&form1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
  TabControl* tabs = form1.tabControl();
  const QColor text = tabs->palette().color(QPalette::WindowText);
  auto dotsOnFrame = [&] {
    const QImage picture = tabs->grab().toImage();
    const QRect frame = tabs->focusRect();
    int dots = 0;
    for (int x = frame.left(); x <= frame.right(); ++x) {
      dots += picture.pixelColor(x, frame.top()) == text ? 1 : 0;
      dots += picture.pixelColor(x, frame.bottom()) == text ? 1 : 0;
    }
    return dots;
  };
  tabs->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(tabs->hasFocus());
  const int focused = dotsOnFrame();
  EXPECT_GE(focused, tabs->focusRect().width() - 2);  // every other pixel, top and bottom
  form1.findChild<QLineEdit*>(QStringLiteral("mBar"))->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(dotsOnFrame(), 0);
}

INSTANTIATE_TEST_SUITE_P(Palettes, UnderPalette, ::testing::ValuesIn(kPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Captions, EveryCaptionFitsItsBoxInTheWindowsFont) {
  QStringList found;
  forEveryWindow([&](QWidget& window, const QString& where) { found << misfits(window, where); });
  EXPECT_TRUE(found.isEmpty()) << "captions that do not fit:\n" << found.join(u'\n').toStdString();
}

// A font the desktop gives the application after start (as qt6ct does with its general
// font) changes nothing in the window or its dialogs.
TEST(Captions, TheDesktopsFontDoesNotReplaceTheWindowsFont) {
  const QFont saved = QApplication::font();
  ObservedPlatform platform(Regional::point());
  Form1 form1(platform);
  form1.show();
  auto* label = form1.findChild<QLabel*>(QStringLiteral("Label16"));
  const QFont before = label->font();
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 14), "QMenu");
  EXPECT_EQ(label->font(), before);
  EXPECT_EQ(form1.tabControl()->font(), before);
  EXPECT_EQ(form1.findChild<QMenu*>(QStringLiteral("Archivo"))->font().pointSizeF(),
            before.pointSizeF());
  AboutBox about;
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->font(), before);
  EXPECT_EQ(QFontInfo(before).family(), QStringLiteral("Tahoma"));
  QApplication::setFont(saved);
  QApplication::setFont(saved, "QMenu");
}

// The window on a machine without Tahoma: the clone that the application registered is taken
// away for each test and registered again afterwards.
class WithoutTahoma : public ::testing::Test {
 protected:
  void SetUp() override {
    QFontDatabase::removeAllApplicationFonts();
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
      GTEST_SKIP() << "Tahoma is installed where fontconfig finds it";
  }
  void TearDown() override {
    QFontDatabase::removeAllApplicationFonts();
    look::loadFonts();
  }

  static QString family(const QFont& font) { return QFontInfo(font).family(); }
};

TEST_F(WithoutTahoma, TheWindowFallsBackToLiberationSansAndEveryCaptionStillFits) {
  EXPECT_EQ(family(look::dialogFont()), QStringLiteral("Liberation Sans"));
  QStringList found;
  forEveryWindow([&](QWidget& window, const QString& where) {
    EXPECT_EQ(family(window.font()), QStringLiteral("Liberation Sans")) << where.toStdString();
    found << misfits(window, where);
  });
  EXPECT_TRUE(found.isEmpty()) << "captions that do not fit:\n" << found.join(u'\n').toStdString();
}

TEST_F(WithoutTahoma, TheCloneIsTakenFromTheFirstFolderThatHoldsIt) {
  const QStringList installed = look::tahomaFiles(look::configuredFontFolders());
  if (installed.isEmpty()) GTEST_SKIP() << "no Tahoma clone in the configured folders (fonts-wine)";
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  for (const char* folder : {"empty", "regular", "both"}) {
    ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
  }
  ASSERT_TRUE(QFile::copy(installed.front(), root.filePath(QStringLiteral("regular/tahoma.ttf"))));
  ASSERT_TRUE(QFile::copy(installed.front(), root.filePath(QStringLiteral("both/tahoma.ttf"))));
  ASSERT_TRUE(QFile::copy(installed.front(), root.filePath(QStringLiteral("both/tahomabd.ttf"))));
  const QString missing = root.filePath(QStringLiteral("missing"));
  const QString empty = root.filePath(QStringLiteral("empty"));
  const QString regular = root.filePath(QStringLiteral("regular"));
  const QString both = root.filePath(QStringLiteral("both"));

  EXPECT_EQ(look::tahomaFiles({missing, empty, regular, both}),
            QStringList{regular + QStringLiteral("/tahoma.ttf")});
  EXPECT_EQ(
      look::tahomaFiles({both, regular}),
      (QStringList{both + QStringLiteral("/tahoma.ttf"), both + QStringLiteral("/tahomabd.ttf")}));
  EXPECT_TRUE(look::tahomaFiles({missing, empty}).isEmpty());

  look::loadFonts({missing, empty});
  EXPECT_EQ(family(look::dialogFont()), QStringLiteral("Liberation Sans"));
  look::loadFonts({empty, regular});
  EXPECT_EQ(family(look::dialogFont()), QStringLiteral("Tahoma"));
}

}  // namespace
}  // namespace mudatron::app
