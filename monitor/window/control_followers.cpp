#include "monitor/window/control_followers.h"

#include "monitor/controls/probe_view.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/window/archive_presentation.h"
#include "monitor/window/probe_window.h"

void registerControlFollowers() {
  setNewProbeView(rebuildWindowForProbe);
  setFrozenSpeedFollower([] {
    displayCurrentSpectrumData();
    moveCursorZoom();
    moveCursorTrend();
  });
}
