// Puts the configuration dialogs' callbacks in the program's name table,
// before any window or dialog that names them is created.
#pragma once

void registerConfigCallbacks();
