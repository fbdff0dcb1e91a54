#pragma once

#include <QString>

#include "scenario.h"

namespace mudatron::scenario {

struct Outcome {
  bool passed = true;
  int line = 0;     // of the command that failed
  QString message;  // "expected ..., got ..." or what went wrong
};

// Plays a scenario on a main window created and shown as at program start, with real key
// presses and mouse clicks, until its first failed check. A `QApplication` must exist.
// `shotsDirectory` empty: `shot` lines save nothing.
Outcome runScenario(const Scenario& scenario, const QString& shotsDirectory);

}  // namespace mudatron::scenario
