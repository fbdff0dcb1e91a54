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
#include "view/window.h"

namespace mudatron::app {

namespace {

QLabel* label(QWidget* parent, const LabelLayout& layout, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(toQString(layout.name));
  label->setGeometry(px(layout.place));
  label->setWordWrap(layout.wrap);
  label->setAlignment((layout.align == Align::kCenter ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignTop);
  return label;
}

}  // namespace

QString AboutBox::versionLine(int major, int minor, int revision) {
  return toQString(pages::versionLine(major, minor, revision));
}

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  const view::AboutLayout& layout = view::aboutBox();
  setObjectName(toQString(layout.name));
  // The box's texts are black and its separator is drawn for a light face: the face is fixed
  // with them, whatever the desktop's palette.
  look::fixWindow(this);
  setPalette(look::lightDialogPalette());
  setGeometry(px(layout.place));
  setFixedSize(px(layout.place.width), px(layout.place.height));

  makeLogo(toQString(layout.logo.name), px(layout.logo.place), this);

  // load() gives the title, the version line and the caption.
  label(this, layout.title, QString());
  label(this, layout.version, QString());
  QLabel* description = label(this, layout.details, QStringLiteral(MUDATRON_MAKER_DETAILS));
  QLabel* disclaimer = label(this, layout.disclaimer, toQString(layout.disclaimer.caption));
  const QColor text = toQColor(layout.text);
  for (QLabel* shown : {description, disclaimer}) {
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, text);
    shown->setPalette(palette);
  }

  // A sunken separator: a grey line with a white one under it.
  for (const LineLayout& line : layout.separator) {
    auto* shape = new LineShape(line, this);
    shape->setObjectName(toQString(line.name));
  }

  auto* ok = new QPushButton(toQString(layout.button.caption), this);
  ok->setObjectName(toQString(layout.button.name));
  ok->setGeometry(px(layout.button.place));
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
  const view::AboutLayout& layout = view::aboutBox();
  setWindowTitle(toQString(view::aboutCaption()));
  requiredChild<QLabel>(*this, toQString(layout.version.name))
      .setText(toQString(pages::programVersionLine()));
  requiredChild<QLabel>(*this, toQString(layout.title.name)).setText(toQString(layout.product));
}

}  // namespace mudatron::app
