// The background the review's panes and the printed pages are drawn on.
#pragma once

// State of the white-background toggle (1 white).
int reviewWhiteBackground();
