// Named callbacks that let the test driver ("call <name>") freeze and store
// the current vessel until the Doppler window's own command keys exist.
#pragma once

void registerDriverCallbacks();
