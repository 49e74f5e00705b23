// Counting rules of the interrupt thread: the start watchdog and the limits
// of a recording. Kept apart from the thread so they are checked directly.
#pragma once

namespace intake {

constexpr int kRingColumns = 12000;         // 60 s at 5 ms a column
constexpr int kHalfRingColumns = 6000;      // one buffer file every 30 s
constexpr int kMaxStockEvents = 1000;
constexpr long kMaxRecordColumns = 4320000; // 6 hours
constexpr int kWatchedWakes = 199;          // wakes after a start that must see a column

enum class WatchdogAction { None, Reinitialise, GiveUp };

// One wake of the interrupt thread. `timer_start_valid` counts wakes since
// the last start (stops at 201); `cmpt_error_start` counts re-initialisations.
// Two re-initialisations are tried; the third time-out gives up.
WatchdogAction startWatchdogWake(int& timer_start_valid, int& cmpt_error_start, bool timedOut, bool fftStarted,
                                 bool debugDSP);

inline bool eventLimitReached(int nb_event_stock) { return nb_event_stock >= kMaxStockEvents; }
inline bool lengthLimitReached(long val_time_current) { return val_time_current >= kMaxRecordColumns; }
// A finished half ring is due after every 6000 recorded columns.
inline bool halfRingDue(long nb_col_env) { return nb_col_env % kHalfRingColumns == 0; }

}  // namespace intake
