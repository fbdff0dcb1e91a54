#include "observed_platform.h"

#include <QTimer>

#include "simulated_starter.h"

namespace mudatron::app {

ObservedPlatform::ObservedPlatform(Regional regional) : QtPlatform(std::move(regional)) {
  setProgramStarter(std::make_unique<SimulatedProgramStarter>(SimulatedSystem{}));
}

void ObservedPlatform::beep() {
  ++beeps_;
  QtPlatform::beep();
}

void ObservedPlatform::pressNumLock() {
  ++numLocks_;
  QtPlatform::pressNumLock();
}

void ObservedPlatform::execModal(QDialog& dialog) {
  if (observer_.opened) {
    QTimer::singleShot(0, &dialog, [this, &dialog] { observer_.opened(dialog); });
  }
  QtPlatform::execModal(dialog);
  if (observer_.closed) observer_.closed(dialog);
}

}  // namespace mudatron::app
