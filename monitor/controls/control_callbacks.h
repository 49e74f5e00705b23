// Names of the monitoring window's controls and their dialogs for the
// application runtime.
#pragma once

void registerControlCallbacks();
