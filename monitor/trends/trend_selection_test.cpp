// The index panes as the trend selector: colours taken and freed, the slots
// rebuilt from the colours, the clicks that are refused, and the count
// mended when it disagrees with the panes.
#include "monitor/trends/trend_selection.h"
#include "monitor/state/replay_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/trends/trend_fixture.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/window_block.h"
#include "platform/gui/contrast.h"
#include "platform/gui/gui_driver.h"

namespace {

// Each test gets four gates of which only 0 and 1 are in use, and sixteen white panes, one for
// each of four index entries on each gate. The tests click through the handlers or paint panes
// directly, then read three things back that must agree: the pane colours, TrendIndexList and the
// count trend_index.
class TrendSelection : public trend_test::TrendZoneTest {
 protected:
  void SetUp() override {
    TrendZoneTest::SetUp();
    std::memset(gates_, 0, sizeof gates_);
    // The lines below overwrite these globals, so they are handed to saved_ before the first of
    // them changes.
    saved_.keep(pCurrentDopp, trend_index, current_color, TrendIndexPos, mode_module_Q7, monitorProcessing.analog);
    for (int g = 0; g < 4; ++g) {
      gates_[g].probeType = g < 2 ? 1 : 0;  // gates 0 and 1 in use
      pCurrentDopp[g] = &gates_[g];
      for (int k = 0; k < 4; ++k) {
        // The choices sit six apart, so entries 0, 6, 12 and 18 get the ids 1 to 4, which the
        // first test reads back as 1 + s.
        gates_[g].indexChoice[k * 6] = uint32_t(1 + k);
        PtWidget_t* pane = PtCreateWidget(PtPane, window_, 0, nullptr);
        PtSetResource(pane, Pt_ARG_FILL_COLOR, 0xFFFFFFL, 0);
        paneArray(k)[g] = pane;
      }
      setIndices(g, 0);
    }
    // With a count of 0 all four colours are free and entry 0 is the next one out, so the first
    // click of a test gives blue, then red, green and purple.
    trend_index = 0;
    const uint32_t colours[4] = {Pg_blue, Pg_red, Pg_green, Pg_purple};
    for (int s = 0; s < 4; ++s) {
      current_color[s] = colours[s];
      TrendIndexPos[s] = 1;
    }
    mode_module_Q7 = 0;
    monitorProcessing.analog = &analogInputIndices;
    setInputIndices(analogInputIndices);
  }
  void TearDown() override {
    // The display dialog a double click opened goes with its test, and gives the window back.
    while (PtWidget_t* d = ApWidget("indices_courbe_aff")) PtDestroyWidget(d);
    // Runs the pending background work once the dialogs are destroyed and before the pane tables
    // are emptied.
    PtBkgdHandlerProcess();
    dialogBlock().end();
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < 4; ++k) paneArray(k)[g] = nullptr;
    // The pane tables are global but the panes are made afresh for each test, so an entry left set
    // would carry this test's pane into the next one.
    for (PtWidget_t*& p : ptPaneInputIndex) p = nullptr;
    TrendZoneTest::TearDown();
  }
  // k is the index entry and picks the table; the gate is the subscript inside it, so
  // paneArray(2)[1] is entry 2 of gate 1.
  static PtWidget_t** paneArray(int k) {
    PtWidget_t** const arrays[4] = {ptPaneIndexName0, ptPaneIndexName1, ptPaneIndexName2, ptPaneIndexName3};
    return arrays[k];
  }
  // Keeps the low 24 bits, so the value read back compares directly with the Pg_ constants.
  static uint32_t colour(PtWidget_t* p) { return uint32_t(PtGetLong(p, Pt_ARG_FILL_COLOR)) & 0xFFFFFF; }
  // A click of the select button ending on the pane (count 1 or 2).
  static int click(PtWidget_t* pane, int count = 1) {
    PhEvent_t ev{};
    ev.type = Ph_EV_BUT_RELEASE;
    ev.data.ptr.buttons = Ph_BUTTON_SELECT;
    ev.data.ptr.click_count = uint8_t(count);
    // The handler is called directly with a hand-made release event, so the result is its own
    // return code and not that of the widget library.
    PtCallbackInfo_t info{Pt_CB_RAW, 0, &ev, nullptr};
    return on_paneIndice(pane, nullptr, &info);
  }
  DoppGate gates_[4];
};

// The fifth click finds trend_index at 4, past the last entry of the colour stack, so it must
// change neither the pane nor the count.
TEST_F(TrendSelection, FiveClicksFillFourSlotsTheFifthPaneStaysWhite) {
  PtWidget_t* panes[5] = {paneArray(0)[0], paneArray(1)[0], paneArray(2)[0], paneArray(3)[0], paneArray(0)[1]};
  for (PtWidget_t* p : panes) click(p);
  EXPECT_EQ(colour(panes[0]), Pg_blue);
  EXPECT_EQ(colour(panes[1]), Pg_red);
  EXPECT_EQ(colour(panes[2]), Pg_green);
  EXPECT_EQ(colour(panes[3]), Pg_purple);
  EXPECT_EQ(colour(panes[4]), kPaneFree);
  EXPECT_EQ(trend_index, 4);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(TrendIndexList[s].inUse, 1) << s;
    EXPECT_EQ(TrendIndexList[s].num_spectre, 0) << s;
    EXPECT_EQ(TrendIndexList[s].entry, s) << s;
    EXPECT_EQ(TrendIndexList[s].id, 1 + s) << s;
    EXPECT_EQ(TrendIndexList[s].direction, 1) << s;
  }
  EXPECT_STREQ(TrendIndexList[0].format, "%3.0f");
}

// The slot follows the colour and not the order of clicks. Blue, red and green are taken; freeing
// b brings the count from 3 to 2 and puts red at stack entry 2, so d takes red and with it slot 1,
// while purple waits at entry 3.
TEST_F(TrendSelection, TheColourFreedLastIsTakenNext) {
  PtWidget_t* a = paneArray(0)[0];
  PtWidget_t* b = paneArray(1)[0];
  PtWidget_t* c = paneArray(0)[1];
  PtWidget_t* d = paneArray(2)[1];
  click(a);
  click(b);
  click(c);
  click(b);
  EXPECT_EQ(colour(b), kPaneFree);
  EXPECT_EQ(TrendIndexList[1].inUse, 0);
  click(d);
  EXPECT_EQ(colour(d), Pg_red);
  EXPECT_EQ(TrendIndexList[1].num_spectre, 1);
  EXPECT_EQ(TrendIndexList[1].entry, 2);
  EXPECT_EQ(trend_index, 3);
}

// A double click arrives as two releases, with counts 1 and 2. Only the first toggles the pane: if
// the second did so too, the pane would end white instead of blue.
TEST_F(TrendSelection, ADoubleClickTogglesThenOpensTheDisplayParameters) {
  PtWidget_t* p = paneArray(0)[0];
  click(p, 1);
  EXPECT_EQ(click(p, 2), Pt_CONSUME);
  EXPECT_EQ(colour(p), Pg_blue);
  EXPECT_EQ(td::get("indices_courbe_aff", "realized"), "1");
  EXPECT_EQ(flag_window, 1);
}

// Each of the three flags is cleared before the next is set, so no two of them are on together;
// flag_monitoring stays at 1 throughout. A refused click is still consumed.
TEST_F(TrendSelection, ClicksAreRefusedWhileRecordingLiveReplayingOrUnderADialog) {
  PtWidget_t* p = paneArray(0)[0];
  fftStarted = 1;
  flag_monitoring = 1;
  EXPECT_EQ(click(p), Pt_CONSUME);
  fftStarted = 0;
  fftTimerStarted = 1;
  EXPECT_EQ(click(p), Pt_CONSUME);
  fftTimerStarted = 0;
  flag_window = 1;
  EXPECT_EQ(click(p), Pt_CONSUME);
  EXPECT_EQ(colour(p), kPaneFree);
  EXPECT_EQ(trend_index, 0);
}

// Gate 2 has probeType 0. Its pane is painted without a click, so the rebuild does meet a green
// pane and has to pass over it because of its gate.
TEST_F(TrendSelection, AColouredPaneOfAGateNotInUseGivesNoSlot) {
  setTextColorIndice(paneArray(0)[2], Pg_green);
  setTrendIndices();
  EXPECT_EQ(TrendIndexList[2].inUse, 0);
}

TEST_F(TrendSelection, ACountBelowTheColouredPanesIsMendedNotFatal) {
  // Blue and green panes while the count says none is coloured.
  setTextColorIndice(paneArray(0)[0], Pg_blue);
  setTextColorIndice(paneArray(1)[1], Pg_green);
  // The count is forced to disagree with the two painted panes. The click frees the blue one, and
  // the count must come out as 1 for the green pane left, not as 0 less 1.
  trend_index = 0;
  click(paneArray(0)[0]);
  EXPECT_EQ(colour(paneArray(0)[0]), kPaneFree);
  EXPECT_EQ(trend_index, 1);
  // The free stack: blue (freed last), then the colours no pane bears.
  EXPECT_EQ(current_color[1], Pg_blue);
  EXPECT_EQ(current_color[2], Pg_red);
  EXPECT_EQ(current_color[3], Pg_purple);
  click(paneArray(2)[0]);
  EXPECT_EQ(colour(paneArray(2)[0]), Pg_blue);
  click(paneArray(3)[0]);
  EXPECT_EQ(colour(paneArray(3)[0]), Pg_red);
  EXPECT_EQ(trend_index, 3);
}

TEST_F(TrendSelection, AnAnalogInputSlotHasNoGateAndTheInputsDecimals) {
  // setModuleAnalogIO leaves this same value when it puts the input panes in place.
  mode_module_Q7 = 1;
  PtWidget_t* input = PtCreateWidget(PtPane, window_, 0, nullptr);
  PtSetResource(input, Pt_ARG_FILL_COLOR, 0xFFFFFFL, 0);
  ptPaneInputIndex[2] = input;
  analogInputIndices.InputIndexList[2].decimals = 1.0;
  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_RELEASE;
  ev.data.ptr.buttons = Ph_BUTTON_SELECT;
  ev.data.ptr.click_count = 1;
  PtCallbackInfo_t info{Pt_CB_RAW, 0, &ev, nullptr};
  // The first click takes blue and so slot 0. The gate and id are -1 there, and entry holds the
  // input number, 2.
  on_paneInputIndice(input, nullptr, &info);
  const TrendIndex& t = TrendIndexList[0];
  EXPECT_EQ(t.inUse, 1);
  EXPECT_EQ(t.num_spectre, -1);
  EXPECT_EQ(t.id, -1);
  EXPECT_EQ(t.entry, 2);
  EXPECT_STREQ(t.format, "%2.1");
  EXPECT_EQ(analogInputIndices.InputIndexList[2].word160, 1);
  EXPECT_EQ(analogInputIndices.InputIndexList[2].word0, 0);
}

// The index name and value on a pane coloured by its trend slot read at
// 4.5:1 at least, on every slot colour (white text on three of the four
// light slot colours read below 3.3:1).
TEST_F(TrendSelection, TextOnEverySlotColourReads) {
  PtWidget_t* pane = paneArray(0)[0];
  PtWidget_t* label = PtCreateWidget(PtLabel, pane, 0, nullptr);
  // The cast gives the white literal the type of the constants, since a braced list in a range for
  // needs one element type.
  for (uint32_t fill : {uint32_t(0xFFFFFF), Pg_blue, Pg_red, Pg_green, Pg_purple}) {
    SCOPED_TRACE(fill);
    setTextColorIndice(pane, fill);
    // The colour is set on the pane alone, yet the label inside it is checked too: the text colour
    // has to reach the pane's children.
    for (PtWidget_t* w : {pane, label}) {
      const uint32_t text = uint32_t(PtGetLong(w, Pt_ARG_COLOR)) & 0xFFFFFF;
      EXPECT_GE(contrastRatio(fill, text), 4.5) << std::hex << text;
    }
  }
}

}  // namespace
