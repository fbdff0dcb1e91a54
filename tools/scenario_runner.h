#pragma once

#include <QString>

#include "player.h"
#include "scenario.h"

namespace mudatron::scenario {

// Plays a scenario on a main window created and shown as at program start, with real key
// presses and mouse clicks, until its first failed check: the player of player.h over the Qt
// window's driver. A `QApplication` must exist. `shotsDirectory` empty: `shot` lines save
// nothing.
Outcome runScenario(const Scenario& scenario, const QString& shotsDirectory);

}  // namespace mudatron::scenario
