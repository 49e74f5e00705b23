// The walk of the text exports over the whole recording in time order: the
// half-ring files two by two (12000 columns a block), then the tail of the
// ring. Each recorded column is visited once, with its position in the order
// tables and its time index (columns since the recording began).
#pragma once
#include <functional>

// Called for each column: order position 0 .. 11999, time index >= 0.
using RecordingVisitor = std::function<void(int position, long time)>;

// True when the walk loads pairs of half-ring files before the ring (a
// stopped recording longer than the ring): each load is processed by a run
// of its own, from its first column.
bool walkLoadsPairs();

// 0 when every column was visited. -1 (errno set) when a pair of half-ring
// files or the ring's own file cannot be loaded: the walk stops there,
// without an alert of its own, and the ring's own order is reloaded. Either
// way the tables end holding what the display shows (the ring, or the pair
// of half rings it shows).
int walkRecording(const RecordingVisitor& visit);

// A walk over the files leaves the ring in the tables: a display that shows a
// pair of half rings gets its pair back, or it would show the ring under the
// pair's times.
void restoreShownPair();
