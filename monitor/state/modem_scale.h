// The M-mode pane's depth scale. The pane fits between the spectra and the
// window's button row, so its scale has 216 rows: the M-mode images (each
// computed on 256 rows), the depth strip with the gates' rectangles, the
// sliders' travel and the nine depth labels all span these rows. Not zoomed
// they span the probe's depth range, zoomed the 32 steps of the M-mode
// window.
#pragma once

constexpr int kModeMScaleRows = 216;
constexpr float kModeMZoomRowsPerStep = float(kModeMScaleRows) / 32.0f;
