// Widget tests need one QApplication for the whole run; they use the offscreen platform
// unless another one is asked for.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/form1.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  mudatron::app::Form1::setUpApplication();
  return RUN_ALL_TESTS();
}
