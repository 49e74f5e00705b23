/*
 * Puts both units into a neutral state; only the last command's result is returned.
 */
#include "diag/board/default_probe.h"

#include "devlib/board_commands.h"

int initDefaultProbe() {
  for (int unit = 0; unit < 2; ++unit) {
    configSonde(unit, 3, 1, 0);
    setPowerFFT(unit, 0, 2, 0);
    setDepthModeM(unit, 0);
    setWindow(unit, 0);
  }
  return configSonde(1, 0, 1, 0);
}
