// Event windows of an off-line re-detection that is not saved yet. The run
// writes them into a folder of their own inside the recording's buffer
// directory; the event shown is read from there; the stored windows are
// replaced only when the monitoring is saved, and leaving without saving
// drops them.
//
// A run's windows are written beside the set waiting for a save, which
// stays until the new set is complete:
//
// none --begin--> written --commit--> pending --swap (save)--> swapped --drop--> none
//                   |                    |                        |
//                   +--abandon--> (the set before stays)          +--restore--> pending
//
// The swap sets every stored window of the set's numbers aside, writes its
// plan, then moves the new windows in; a start after a kill reads the plan
// (settleInterruptedEventWindowSwap) and puts the stored windows back unless
// the archive of the save got in place.
#pragma once
#include <functional>
#include <string>

// Starts a new set in the recording's buffer directory: events numbered
// `from` and above will read their windows from it once it is committed.
void beginPendingEventWindows(int from);
// Where the set being written holds event `number`'s window.
std::string nextEventWindowPath(int number);
// The window of event `number` around recording column `centre`, cut from
// the stored recording into the set being written. 1, or -1 when it cannot
// be written.
int storePendingEventWindow(long centre, int number);
// The window event k has now (stored, or of the set waiting) becomes event
// `number`'s in the set being written. 1; 0 when event k has no window (its
// event keeps none); -1 when it cannot be written.
int carryEventWindow(int k, int number);
// The set written takes the place of the one waiting, which goes.
void commitPendingEventWindows();
// The set written goes; the one waiting stays.
void abandonPendingEventWindows();
// True while event k's window is one of the waiting set.
bool eventWindowPending(int k);
// Where event k's window is read: the pending folder or the buffer directory.
std::string eventWindowPath(int k);

// The save of archive `archive`: the pending windows take the places of the
// stored ones, which, with the stored windows of numbers the list no longer
// has, are kept aside; the windows are then read from the buffer directory.
// 1; -1 with everything as it was, also when a window of the set is missing.
int swapInPendingEventWindows(const std::string& archive);
// The save failed after the swap: the stored windows come back.
void restoreSwappedEventWindows();
// Forgets the set and removes its folder (with what the swap kept aside).
void dropPendingEventWindows();
// A folder left by a run that was never saved (the program was ended) is
// removed when its archive is opened.
void removeLeftoverEventWindows();
// At a start, in the buffer directory `dir` (a path on disk): what a save
// killed during its swap left. The stored windows go back where they were,
// unless `saved` tells that the archive the save wrote (its name given) got
// in place; either way the run's folder goes.
void settleInterruptedEventWindowSwap(const std::string& dir, const std::function<bool(const std::string&)>& saved);
