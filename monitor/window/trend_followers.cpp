/*
 * Hooks the display to the trend arrays through two callbacks that capture nothing. They read the
 * globals each time they run, so a change of module or replay state needs no new registration.
 */
#include "monitor/window/trend_followers.h"

#include "monitor/display/audiogram.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/window/archive_presentation.h"

void registerTrendFollowers() {
  addTrendScrollFollower([] {
    displayCurrentTrendData();
    redrawTrendAudio(num_col_aff);
    if (fftTimerStarted == 0) displayCurrentSpectrumData();
  });
  addTrendResetFollower([] {
    if (mode_module_Q7 == 0) resetEmboleData();
  });
}
