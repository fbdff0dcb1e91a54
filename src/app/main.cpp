#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  mudatron::app::Form1::setUpApplication();
  mudatron::app::QtPlatform platform;
  mudatron::app::Form1 form1(platform);
  form1.show();
  return QApplication::exec();
}
