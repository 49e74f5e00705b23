// What the window shows of the displayed position and of a new recording,
// registered with the trend arrays below it.
#pragma once

// The trend zone's data, the audiogram and (outside a replay) the spectrum
// panes follow each scroll; the emboli histogram starts again with each
// recording when its module is shown.
void registerTrendFollowers();
