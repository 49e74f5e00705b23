/*
 * Counts wakes and re-initialisations in the caller's two counters and picks the watchdog's answer
 * to a time-out.
 */
#include "monitor/intake/acquisition_rules.h"

#include <cstdio>

namespace intake {

WatchdogAction startWatchdogWake(int& timer_start_valid, int& cmpt_error_start, bool timedOut, bool fftStarted,
                                 bool debugDSP) {
  // Counted before the checks, so wakes that aren't watched use up the allowance too.
  if (timer_start_valid <= 200) ++timer_start_valid;
  if (debugDSP || timer_start_valid > kWatchedWakes || !timedOut || !fftStarted) return WatchdogAction::None;
  printf("Sortie TimeOut CMD_START!!!!!!!!!!!!!!!!!!!!!! \n");
  if (cmpt_error_start > 1) return WatchdogAction::GiveUp;
  ++cmpt_error_start;
  return WatchdogAction::Reinitialise;
}

}  // namespace intake
