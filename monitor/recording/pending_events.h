// Event windows of an off-line re-detection that is not saved yet. The run
// writes them into a folder of their own inside the recording's buffer
// directory; the event shown is read from there; the stored windows are
// replaced only when the monitoring is saved, and leaving without saving
// drops them.
//
// none --begin--> pending --swap (save)--> swapped --drop--> none
//                    |                        |
//                    +---------drop-----------+--restore--> pending
#pragma once
#include <string>

// Starts a new set in "<readBufferDir>/redetection" (emptied first): events
// numbered `from` and above are the run's and read from there.
void beginPendingEventWindows(int from);
// The window of event `number` around recording column `centre`, cut from
// the stored recording into the pending folder. 1, or -1 when it cannot be
// written.
int storePendingEventWindow(long centre, int number);
// True while event k's window is one of the pending set.
bool eventWindowPending(int k);
// Where event k's window is read: the pending folder or the buffer directory.
std::string eventWindowPath(int k);

// The save: the pending windows take the places of the stored ones, which,
// with the stored windows of numbers the list no longer has, are kept aside;
// the windows are then read from the buffer directory. 1, or -1 with
// everything as it was.
int swapInPendingEventWindows();
// The save failed after the swap: the stored windows come back.
void restoreSwappedEventWindows();
// Forgets the set and removes its folder (with what the swap kept aside).
void dropPendingEventWindows();
// A folder left by a run that was never saved (the program was ended) is
// removed when its archive is opened.
void removeLeftoverEventWindows();
