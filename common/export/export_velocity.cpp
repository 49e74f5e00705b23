/*
 * Evaluates the Doppler equation for one envelope value; 12.9 gives 12, -12.9 gives -12.
 */
#include "common/export/export_velocity.h"

#include <cmath>

#include "common/processing/velocity.h"
#include "devlib/board_tables.h"

int exportVelocity(int r, int code, float frequencyMHz, int angle) {
  return int(std::trunc(dopplerVelocity(float(r), calculResolution(code), frequencyMHz, float(angle))));
}
