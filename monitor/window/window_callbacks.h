// The monitoring window's own callbacks in the program's name table: the
// analog-input module and the OK of its dialog.
#pragma once

void registerWindowCallbacks();
