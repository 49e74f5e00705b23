// The Doppler window's gain gauge, filter bar and menu button.
#pragma once

void registerWindowControlCallbacks();
