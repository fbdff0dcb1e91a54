#include "about_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "about_info.h"
#include "boundary.h"
#include "look.h"
#include "page_view.h"
#include "pages/version.h"
#include "qt_platform.h"

namespace mudatron::app {

namespace {

const QString kProduct = QStringLiteral("Mudatron de unidades de ingeniería");

QLabel* label(QWidget* parent, const char* name, const QString& text, Rect place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(px(place));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

QString AboutBox::versionLine(int major, int minor, int revision) {
  return toQString(pages::versionLine(major, minor, revision));
}

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmAbout"));
  // The box's texts are black and its separator is drawn for a light face: the face is fixed
  // with them, whatever the desktop's palette.
  look::fixWindow(this);
  setPalette(look::lightDialogPalette());
  setGeometry(px(2340), px(1932), px(5160), px(3564));
  setFixedSize(px(5160), px(3564));

  makeLogo(QStringLiteral("Picture3"), px(Rect{240, 240, 540, 495}), this);

  // load() gives the title, the version line and the caption.
  label(this, "Lbltitle", QString(), {1080, 240, 3975, 375});
  label(this, "lblVersion", QString(), {1080, 780, 3885, 225});
  QLabel* description = label(this, "lblDescription", QStringLiteral(MUDATRON_MAKER_DETAILS),
                              {1080, 1125, 2115, 1170});
  description->setWordWrap(true);
  QLabel* disclaimer =
      label(this, "lblDisclaimer",
            QStringLiteral("Queremos facilitar nuestro trabajo y el de nuestros clientes"),
            {240, 2625, 3390, 825});
  disclaimer->setWordWrap(true);
  disclaimer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  for (QLabel* text : {description, disclaimer}) {
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(palette);
  }

  // A sunken separator: a grey line with a white one under it.
  auto* upper = new LineShape({.name = u"Line1(1)",
                               .x1 = 90,
                               .y1 = 2451,
                               .x2 = 5040,
                               .y2 = 2451,
                               .colour = {128, 128, 128},
                               .width = 1},
                              this);
  upper->setObjectName(QStringLiteral("Line1(1)"));
  auto* lower = new LineShape({.name = u"Line1(0)",
                               .x1 = 105,
                               .y1 = 2466,
                               .x2 = 5040,
                               .y2 = 2466,
                               .colour = {255, 255, 255},
                               .width = 2},
                              this);
  lower->setObjectName(QStringLiteral("Line1(0)"));

  auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(px(Rect{3840, 2625, 1245, 345}));
  ok->setDefault(true);  // Enter presses it; Esc rejects the dialog, which closes it too
  // The button has a face of its own, which styles draw in their own colours (a dark style
  // paints it dark whatever the dialog's palette): it keeps the desktop's colours.
  QPalette desktop = look::readable(QApplication::palette(ok));
  desktop.setResolveMask(~QPalette::ResolveMask(0));  // every role its own, none from the box
  ok->setPalette(desktop);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus(Qt::OtherFocusReason);

  load();
}

void AboutBox::load() {
  setWindowTitle(QStringLiteral("Acerca de ") + kProduct);
  requiredChild<QLabel>(*this, QStringLiteral("lblVersion"))
      .setText(toQString(pages::programVersionLine()));
  requiredChild<QLabel>(*this, QStringLiteral("Lbltitle")).setText(kProduct);
}

}  // namespace mudatron::app
