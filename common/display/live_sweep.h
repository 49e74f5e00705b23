// Live drawing of a ring's newest columns at the sweep. The pulses that
// announce new columns can come faster than a pane is drawn (a loaded
// machine): a draw then takes every column since the one it drew last,
// oldest first, so that none is lost and each lands at its own sweep place.
#pragma once

// Most columns one draw catches up (1 s); a longer delay goes on from the newest.
constexpr int kMaxLiveCatchUp = 200;

// How many columns, ending at `target`, a draw has to make in a ring of
// `length` when it drew `lastDrawn` last (-1: a new sweep, one column): 0 when
// it is already drawn, 1 when more than kMaxLiveCatchUp are behind.
int liveColumnsBehind(int lastDrawn, int target, int length);

// The ring column `back` places before `target`.
int ringColumnBefore(int target, int back, int length);
