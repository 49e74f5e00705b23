// Where the zero line of a spectrum lies inside its canvas: bins above it
// are forward flow, below it reverse flow.
#pragma once

namespace display {

inline int imageRows(int half) { return half ? 128 : 256; }

// y of the zero line for base line b, canvas top `top`.
inline int zeroLineY(int top, int baseline, int half) {
  return half ? top + 128 - baseline : top + 256 - 2 * baseline;
}

// A curve value in bins as a height in pixels: at most 255, halved in half height.
inline int curveHeight(int v, int half) {
  if (v > 255) v = 255;
  return half ? v / 2 : v;
}

}  // namespace display
