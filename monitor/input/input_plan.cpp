/*
 * Turns one pulse value into an ordered list of steps without running any of them. Stop, end of
 * playback and next buffer are answered at once; other values pass through the live and recording
 * steps, then the display steps, then those of playback. The only state changed is lastColumn.
 */
#include "monitor/input/input_plan.h"

namespace input {

InputPlan planInputPulse(int v, InputState& st) {
  InputPlan p;
  if (v == kPulseStopped) {
    if (!st.stockQueueEmpty) {
      p.add(Step::SaveRemainingStockEvents, st.lastColumn);
      p.add(Step::SaveCurrentMonitoring);
      if (st.emboli) p.add(Step::RedrawHistogram);
      p.add(Step::ShowNbEvent);
    }
    return p;
  }
  if (v == kPulseEndPlayback) {
    p.add(Step::StopPlayback);
    return p;
  }
  // Negative codes leave lastColumn alone, so a stock event after column 350 is stored with 350.
  if (v >= 0) st.lastColumn = v;
  if (v == kPulseNextBuffer) {
    p.add(Step::NextPlaybackBuffer);
    return p;
  }
  p.add(Step::SetDrawing);

  if (!st.playback) {
    // True at columns 1, 201, 401 and so on, not at 0.
    if ((v - 1) % 200 == 0) {
      p.add(Step::TrendSecond, v);
      if (st.buzzerOn) p.add(Step::ShowAlarmName);
    }
    if (st.recording) {
      if (v == kPulseEmbolus || v == kPulseAlarm || v == kPulseMarker) {
        if (v == kPulseAlarm) p.add(Step::BuzzerOn);
        return p;
      }
      if (v == kPulseStockEvent) {
        p.add(Step::StoreStockEvent, st.lastColumn);
        return p;
      }
      if (st.markerLabelWaiting) p.add(Step::SetLabelMarkerEvent);
      if (v == kPulseHalfRing) {
        p.add(Step::WakeWriter);
        p.add(Step::SaveCurrentMonitoring);
        return p;
      }
      if (st.emboli && v % 100 == 0) p.add(Step::DrawHistogram);
    }
  }
  // Recording steps are already planned here; without FFT or playback there is nothing to display.
  if (!st.fftStarted && !st.playback) return p;

  if (v >= 0 && v % 100 == 0) {
    p.add(Step::DisplayIndicePane);
    if (st.analogModule) p.add(Step::DisplayInputValue, v);
  }
  // Also skips the playback steps below, while the index pane above is still refreshed.
  if (st.drawingSuspended) return p;

  if (v < 0) {
    p.add(Step::OutOfRange, v);
  } else {
    if (!st.eventShown && st.page > 0) {
      // Live pages start at multiples of the page. Replay pages count from firstReplayColumn: with
      // 300 and a page of 400, at 700 and 1100.
      if (st.fftStarted && v % st.page == 0) {
        if (st.playback)
          p.add(Step::FirstColumnFromTime);
        else
          p.add(Step::FirstColumn, st.ringWrapped ? 12000 - st.page : v);
      } else if (st.playback && (v - st.firstReplayColumn) % st.page == 0) {
        p.add(Step::FirstColumnFromTime);
      }
    }
    p.add(Step::LastReceived, v);
    for (int g = 0; g < 4; ++g) {
      if (!(st.gatesInUse & (1u << g))) continue;
      p.add(Step::DamageSpectrum, g);
      // Gates 0 and 2 stand for units 0 and 1, so each unit is damaged once at most.
      if (st.modeM && (g == 0 || g == 2)) p.add(Step::DamageModeM, g / 2);
    }
  }

  if (!st.playback || v < 0) return p;
  p.add(Step::AdjustParamModeM, v);
  if (st.recording && !st.eventShown && st.page > 0 && (v - st.firstReplayColumn) % st.page == 0) {
    p.add(Step::MoveCursors);
    if (st.emboli) p.add(Step::ScrollEmboliZoom);
  }
  if (v % 200 == 0) p.add(Step::PlaybackTime);
  return p;
}

}  // namespace input
