// The ends of tcdmonitor that are not the operator's: the board handed back,
// the interrupt thread stopped and the board left quiet, then the process
// ends with -1, by _exit, so that no destructor runs under its threads.
#pragma once

// How long an end waits for the interrupt thread to stop.
constexpr int kExitWaitMs = 3000;

[[noreturn]] void endHandingTheBoardBack();
// The display went away: the console says so and a recording under way is
// kept to its restore copy (its rings on disk, the copy rewritten to count
// them, the restore marker left for "Restore last exam"); then the end above.
[[noreturn]] void endWithoutDisplay();
