// Named callbacks that let the test driver ("call <name>") freeze and store
// the current vessel until the Doppler window's own command keys exist, and
// raise the leave question until the review window's quit exists.
#pragma once

void registerDriverCallbacks();
