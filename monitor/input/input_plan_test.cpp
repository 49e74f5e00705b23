/*
 * Feeds pulse values and program states to planInputPulse and compares the planned steps, which
 * show renders as one line of text. Positive values are ring columns and negative ones command
 * codes, so one table covers drawing and commands. Its states derive from live() by changing a few
 * flags, which lets a row's plan be traced to those flags. A second test runs three pulses on one
 * state to check what carries over.
 */
#include "monitor/input/input_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using input::InputState;
using input::Step;

// Joins the steps in plan order, so a comparison checks their order as well as their presence. An
// empty plan gives an empty string.
std::string show(const input::InputPlan& p) {
  // Indexed by the numeric value of Step, so the names have to stay in the enum's order and cover
  // its whole range.
  static const char* names[] = {"saveRemaining", "saveMonit", "redrawHisto", "showNb", "stopPlayback",
                                "nextBuffer", "drawing", "trend", "alarmName", "buzzer", "storeEvent",
                                "markerLabel", "writer", "histo", "indices", "inputs", "outOfRange", "first",
                                "firstFromTime", "last", "damage", "damageM", "adjustM", "cursors",
                                "scrollZoom", "playTime"};
  std::string s;
  for (int i = 0; i < p.count; ++i) {
    if (!s.empty()) s += ' ';
    s += names[int(p.steps[i].step)];
    switch (p.steps[i].step) {
      case Step::SaveRemainingStockEvents: case Step::TrendSecond: case Step::StoreStockEvent:
      case Step::DisplayInputValue: case Step::OutOfRange: case Step::FirstColumn: case Step::LastReceived:
      case Step::DamageSpectrum: case Step::DamageModeM: case Step::AdjustParamModeM:
        s += '(' + std::to_string(p.steps[i].arg) + ')';
        break;
      default: break;
    }
  }
  return s;
}

// Baseline of a running board with gate 0 in use. The 7 in lastColumn reappears as
// saveRemaining(7) and storeEvent(7), and the page of 800 puts a boundary at column 1600.
InputState live() {
  InputState s;
  s.fftStarted = true;
  s.gatesInUse = 0x1;
  s.page = 800;
  s.lastColumn = 7;
  return s;
}

TEST(InputProc, DispatchTable) {
  struct Case {
    const char* name;
    InputState state;
    int v;
    const char* plan;
  };
  InputState stopped = live();
  stopped.fftStarted = false;
  InputState stock = stopped;
  stock.stockQueueEmpty = false;
  stock.emboli = true;
  InputState rec = live();
  rec.recording = true;
  InputState recEmboli = rec;
  recEmboli.emboli = true;
  InputState recMarker = rec;
  recMarker.markerLabelWaiting = true;
  InputState blocked = live();
  blocked.drawingSuspended = true;
  InputState wrapped = live();
  wrapped.ringWrapped = true;
  InputState alarm = live();
  alarm.buzzerOn = true;
  InputState modeM = live();
  modeM.gatesInUse = 0xF;
  modeM.modeM = true;
  InputState play = stopped;
  play.playback = true;
  // With 800-column pages counted from column 40, the next boundary is 840, which is why the
  // playback page rows use that column.
  play.firstReplayColumn = 40;
  InputState playRec = play;
  playRec.recording = true;
  playRec.emboli = true;
  InputState eventShown = live();
  eventShown.eventShown = true;

  // Trend seconds fall at 1, 201 and 401, one in 200 columns, and index panes at multiples of 100.
  // After a wrap the first column for 1600 is 11200, one page of 800 below the ring's 12000. With
  // four gates in M-mode, damageM(0) follows gate 0 and damageM(1) follows gate 2.
  const Case cases[] = {
      {"-1 with an empty queue does nothing", stopped, -1, ""},
      {"-1 stores the stocked events", stock, -1, "saveRemaining(7) saveMonit redrawHisto showNb"},
      {"-10 ends playback", live(), -10, "stopPlayback"},
      {"-12 loads the next buffer", play, -12, "nextBuffer"},
      {"column 1: trend second", live(), 1, "drawing trend(1) last(1) damage(0)"},
      {"column 201: trend second", live(), 201, "drawing trend(201) last(201) damage(0)"},
      {"column 100: index panes", live(), 100, "drawing indices last(100) damage(0)"},
      {"column 150: nothing more", live(), 150, "drawing last(150) damage(0)"},
      {"buzzer on names the alarm", alarm, 401, "drawing trend(401) alarmName last(401) damage(0)"},
      {"-3 recording sounds the buzzer", rec, -3, "drawing buzzer"},
      {"-3 not recording is out of range", live(), -3, "drawing outOfRange(-3)"},
      {"-2 recording only wakes", rec, -2, "drawing"},
      {"-5 recording wakes the writer", rec, -5, "drawing writer saveMonit"},
      {"-5 not recording, FFT stopped", stopped, -5, "drawing"},
      {"-6 recording stores one event", rec, -6, "drawing storeEvent(7)"},
      {"marker label waiting", recMarker, 5, "drawing markerLabel last(5) damage(0)"},
      {"emboli histogram every 100", recEmboli, 300, "drawing histo indices last(300) damage(0)"},
      {"drawing suspended: panes only", blocked, 100, "drawing indices"},
      {"page boundary", live(), 1600, "drawing indices first(1600) last(1600) damage(0)"},
      {"page boundary after wrap", wrapped, 1600, "drawing indices first(11200) last(1600) damage(0)"},
      {"event shown: no scrolling", eventShown, 1600, "drawing indices last(1600) damage(0)"},
      {"M-mode panes of both units", modeM, 3, "drawing last(3) damage(0) damageM(0) damage(1) damage(2) damageM(1) damage(3)"},
      {"late column after stop", stopped, 5, "drawing"},
      {"playback time label at 200", play, 200, "drawing indices last(200) damage(0) adjustM(200) playTime"},
      {"playback page from replay start", play, 840, "drawing firstFromTime last(840) damage(0) adjustM(840)"},
      {"playback of a recording moves cursors", playRec, 840,
       "drawing firstFromTime last(840) damage(0) adjustM(840) cursors scrollZoom"},
      {"playback: column 1 is no trend second", play, 1, "drawing last(1) damage(0) adjustM(1)"},
  };
  for (const Case& c : cases) {
    // planInputPulse writes lastColumn into the state it is given, so the const row is copied
    // first.
    InputState s = c.state;
    EXPECT_EQ(show(input::planInputPulse(c.v, s)), c.plan) << c.name;
  }
}

TEST(InputProc, RemembersTheLastColumnForStoringCommands) {
  InputState s = live();
  s.recording = true;
  // 321 is kept in s; with live()'s own value the last line would read storeEvent(7).
  input::planInputPulse(321, s);
  input::planInputPulse(-2, s);  // codes never replace it
  EXPECT_EQ(show(input::planInputPulse(-6, s)), "drawing storeEvent(321)");
}

}  // namespace
