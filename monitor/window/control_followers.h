// What the window redoes after a control below it changed what it shows,
// set once with the controls.
#pragma once

// A gate's new probe rebuilds the window around it; a new sweep speed of a
// stopped board redraws the spectrum page and moves the trend cursors.
void registerControlFollowers();
