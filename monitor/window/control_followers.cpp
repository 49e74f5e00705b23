#include "monitor/window/control_followers.h"

#include "monitor/controls/probe_view.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/window/archive_presentation.h"
#include "monitor/window/probe_window.h"

void registerControlFollowers() {
  setNewProbeView(rebuildWindowForProbe);
  setFrozenSpeedFollower([] {
    // A wider page that would run past a stopped recording's end starts
    // earlier: the position moves with it, so that the time axis, the
    // cursors and the current time read the page drawn.
    const bool ringPage = flag_monitoring == 1 && trend_flag == 0;
    if (ringPage) clampDisplayedPosition();
    displayCurrentSpectrumData();
    moveCursorZoom();
    moveCursorTrend();
    if (ringPage) showCurrentTime();
  });
}
