/*
 * Computes in double and narrows to float only on return; both divisors are tested first, so
 * neither can be zero.
 */
#include "common/processing/velocity.h"

#include <cmath>

float dopplerVelocity(float bins, float resolutionHz, float frequencyMHz, float angleDegrees) {
  const double emitted = 1000.0 * double(frequencyMHz);
  if (emitted == 0.0) return 0.0f;
  double c = std::cos(double(angleDegrees) * M_PI / 180.0);
  if (std::fabs(c) < 1e-6) c = 1.0;
  return float(double(bins) * double(resolutionHz) * 77.0 / (c * emitted));
}
