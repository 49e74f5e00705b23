// The M-mode pane, built from the picture database "dialog_modeM" in place
// of the trend zone: the unit images, the palette strip and its threshold
// labels, the speed and filter labels, and one depth scale per unit with a
// slider and a rectangle per gate. Positions follow num_config,
// mode_bilateral and mode_multiporte. The pane takes the trend zone's place
// and height, ending above the window's button row (its depth scale,
// monitor/state/modem_scale.h, fits that height). Removing the pane is the
// caller's.
#pragma once

constexpr int kModeMPaneX = 0, kModeMPaneY = 432;

int setModeMPres();
