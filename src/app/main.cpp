#include <QApplication>
#include <QStringList>

#include "form1.h"
#include "view/window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  mudatron::app::Form1::setUpApplication();
  // `mudatron --instrumentos` opens the instrument window; the converter otherwise.
  const bool instruments = QApplication::arguments().contains(QStringLiteral("--instrumentos"));
  mudatron::app::QtPlatform platform;
  mudatron::app::Form1 form1(platform, instruments ? mudatron::view::instrumentWindow()
                                                   : mudatron::view::converterWindow());
  form1.show();
  return QApplication::exec();
}
