// The vessel editor's result applied to the active gate and the gate
// linked with it.
#pragma once

// Stores `name` (at most 48 bytes, cut on a character boundary) and `side`
// as the active gate's vessel, copies both to its linked gate and redraws
// every gate's labels; a saved monitoring becomes changed-since. -1 (with
// the console message) for an empty name, nothing changed.
int renameVessel(const char* name, int side);
