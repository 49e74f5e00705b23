// The monitoring window's live spectra drawn for real: synthetic board
// columns of four gates go through the column processing into the rings and
// through the pulse's damage and the spectrum widgets' draw function onto
// the screen; the screenshot is checked region by region against the
// colours the input gives (the gate's transfer table and the palette).
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/display/envelope_trace.h"
#include "common/display/palette.h"
#include "common/display/recording_sink.h"
#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/gate_binding.h"
#include "common/processing/testing/beat_generator.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/display/page_display.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/display/spectre_panes.h"
#include "monitor/state/gate_globals.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/event_list.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/gui/testing/screen_png.h"
#include "platform/gui/display.h"
#include "platform/gui/gui_driver.h"

namespace {

// A screenshot file of this process: the same test runs headless and under
// Xvfb at once, and a shared file would be read while the other writes it.
// Once checked it takes the common name, where a person can look at it.
class Shot {
 public:
  explicit Shot(const std::string& name)
      : kept_(std::filesystem::temp_directory_path() / (name + ".png")),
        own_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".png")) {}
  ~Shot() {
    std::error_code ec;
    std::filesystem::rename(own_, kept_, ec);
  }
  std::string path() const { return own_.string(); }

 private:
  std::filesystem::path kept_, own_;
};

constexpr int kColumns = 750;  // 3.75 s: the sweep stops a quarter of the way at 3 columns a pixel

using guitest::Screen;

// The colours of palette entries t[lo] .. t[hi] of a transfer table, widened by `slack` entries.
std::set<uint32_t> coloursOf(const uint8_t* t, int lo, int hi, int slack) {
  std::set<uint32_t> out;
  for (int v = lo; v <= hi; ++v)
    for (int k = std::max(0, t[v] - slack); k <= std::min(254, t[v] + slack); ++k) out.insert(mypal[k]);
  return out;
}

class SpectreScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    window = monitor_test::openTestMonitoringWindow();
    ASSERT_NE(window, nullptr);
    for (int g = 0; g < 4; ++g) saved[g] = pCurrentDopp[g];
    layoutColumnRings();
    // Past the columns a test runs, the rings hold nothing an earlier test left.
    for (int i = 0; i < kNbGates * kRingLength; ++i) *tab_ech_FFT[i] = *tab_ech_brut[i] = ColonneSpectre{};
    transfertDefaultDopp();
    loadDefaultParameters(8);  // four gates in the 2 x 2 layout
    getModeConfig(8);
    setWidgetDim(mode_widget);
    createBuffImageDraw(raw_w);
    initStructParamSpectre(CurrentParamSpectre);
    CurrentParamSpectre.showForward = 1;
    CurrentParamSpectre.showReverse = 1;
    courbeAff = 1;
    speedDopp = 3;
    pos_col_aff = 0;
    flag_resol_monit_OK = 1;
    setWidgetPresentation(8, mode_widget);
    for (int g = 0; g < 4; ++g) {
      DoppGate& d = *pCurrentDopp[g];
      d.modeEmbole = 0;
      resol_M1[g] = d.resolution;
      setParamAffineSpectre(g, d.gain, CurrentParamSpectre.threshold);
      setIndices(g, 2);
      initTraitementSpectre(g);
    }
  }
  void TearDown() override {
    fftStarted = 0;
    PtDestroyWidget(window);
    PtFlush();
    clearSpectrePaneArrays();
    destroyBuffImageDraw();
    for (int g = 0; g < 4; ++g) pCurrentDopp[g] = saved[g];
  }

  // The flows of the four gates: forward at three heart rates, and bidirectional.
  SyntheticFlow flowOf(int g) const {
    const DoppGate& d = *pCurrentDopp[g];
    SyntheticFlow f;
    f.kind = g == 3 ? SyntheticFlow::Bidirectional : SyntheticFlow::Forward;
    f.period = 80 + 30 * g;
    f.systolic = 110;
    f.diastolic = 50;
    f.baseline = int8_t(d.baseline);
    f.invert = gateSettingsOf(d, g, nullptr).invert;
    f.resolutionCode = d.resolution;
    f.seed = uint32_t(g + 1);
    return f;
  }

  // Every pulse as the input procedure gives it: the column is processed,
  // becomes the column to draw, the widgets are damaged and drawn.
  void runLive(int columns) {
    fftStarted = 1;
    BeatGenerator gens[4] = {BeatGenerator(flowOf(0)), BeatGenerator(flowOf(1)), BeatGenerator(flowOf(2)),
                             BeatGenerator(flowOf(3))};
    for (int c = 0; c < columns; ++c) {
      for (int g = 0; g < 4; ++g) {
        gens[g].next(*tab_ech_brut[g * kRingLength + c]);
        processColumnOfGate(g, c);
      }
      num_col_aff_acq = c;
      drawSpectreAcq();
      PtFlush();
    }
  }

  PhPoint_t rawOrigin(int g) {
    short x, y;
    PtGetAbsPosition(ptRawSpectre[g], &x, &y);
    return {x, y};
  }
  // Screen row of a processed bin in the half-height image.
  int rowOfBin(int g, int bin) { return rawOrigin(g).y + (255 - bin) / 2; }

  PtWidget_t* window = nullptr;
  DoppGate* saved[4];
};

TEST_F(SpectreScreenshot, LiveSweepingSpectraOfFourGates) {
  // Under Xvfb the frames go to a real window as well.
  const char* real = getenv("TCD_TEST_DISPLAY");
  if (real != nullptr && real[0] == '1') {
    EXPECT_STREQ(gui::display().name(), "sdl");
  }
  runLive(kColumns);
  const Shot shot("tcd_monitor_live");
  const std::string png = shot.path();
  ASSERT_TRUE(td::saveScreen(png));
  Screen screen(png);
  ASSERT_TRUE(screen.ok());

  const int sweep = kColumns / speedDopp;  // pixel columns drawn
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE("gate " + std::to_string(g));
    const DoppGate& d = *pCurrentDopp[g];
    const SyntheticFlow f = flowOf(g);
    const uint8_t* table = tableaffine + 256 * g;
    const int zero = 2 * d.baseline;  // bin of the zero line
    const PhPoint_t o = rawOrigin(g);
    // Inside the flow at every column (below the end-diastolic height): the
    // flow's level through the gate's table; above the systolic peak: the
    // noise floor through the same table.
    const auto flowColours = coloursOf(table, f.level - f.levelJitter, f.level + f.levelJitter, 24);
    const auto noiseColours = coloursOf(table, 0, f.noise, 8);
    int flowOk = 0, flowN = 0, noiseOk = 0, noiseN = 0, white = 0, fillRight = 0, rightN = 0;
    for (int x = 4; x < sweep - 4; x += 3) {
      for (int bin = zero + 12; bin < zero + f.diastolic - 12; bin += 4, ++flowN)
        flowOk += flowColours.count(screen.at(o.x + x, rowOfBin(g, bin)));
      for (int bin = zero + f.systolic + 24; bin < std::min(250, zero + 230); bin += 6, ++noiseN)
        noiseOk += noiseColours.count(screen.at(o.x + x, rowOfBin(g, bin)));
      for (int bin = zero + f.diastolic - 10; bin < zero + f.systolic + 10; bin += 2)
        white += screen.at(o.x + x, rowOfBin(g, bin)) == kColorEnvelope;
    }
    // Right of the sweep the widget still shows its cleared background.
    for (int x = sweep + 3; x < raw_w; x += 5, ++rightN)
      fillRight += screen.at(o.x + x, rowOfBin(g, zero + 30)) == 0x00003C;
    EXPECT_GT(flowN, 100);
    EXPECT_GE(flowOk * 100, flowN * 95) << flowOk << " / " << flowN;
    EXPECT_GE(noiseOk * 100, noiseN * 95) << noiseOk << " / " << noiseN;
    EXPECT_GT(white, sweep / 6);  // the forward envelope crosses the pulsatile band
    EXPECT_EQ(fillRight, rightN);
    // The zero line is white on every drawn column.
    int line = 0;
    for (int x = 4; x < sweep - 4; ++x) line += screen.at(o.x + x, rowOfBin(g, zero)) == 0xFEFEFE;
    EXPECT_GE(line * 100, (sweep - 8) * 90);
  }
}

TEST_F(SpectreScreenshot, FrozenPageAndEventWindow) {
  runLive(kColumns);
  const int n = speedDopp;
  const int drawn = kColumns / n;

  // Stopped: every pane shows the page of the ordered ring from column 0,
  // pixel x showing column x * n, with no sweep offset between the gates.
  fftStarted = 0;
  num_col_aff = 0;
  for (int g = 0; g < 4; ++g) damageSpectreWidget(g);
  PtFlush();
  const Shot frozen("tcd_monitor_frozen"), event_shot("tcd_monitor_event");
  std::string png = frozen.path();
  ASSERT_TRUE(td::saveScreen(png));
  {
    Screen screen(png);
    ASSERT_TRUE(screen.ok());
    for (int g = 0; g < 4; ++g) {
      SCOPED_TRACE("gate " + std::to_string(g));
      const PhPoint_t o = rawOrigin(g);
      const int zero = 2 * pCurrentDopp[g]->baseline;
      // Pixel by pixel the colour of the column's bin through the palette
      // (curves, markers and the velocity cursor line lie over a few).
      int same = 0, count = 0;
      for (int x = 0; x < drawn; x += 7)
        for (int bin = zero + 4; bin < zero + 120; bin += 10, ++count)
          same += screen.at(o.x + x, rowOfBin(g, bin)) ==
                  mypal[tab_ech_FFT[g * kRingLength + x * n]->bins[bin - (bin & 1) + 1]];
      EXPECT_GE(same * 100, count * 85) << same << " / " << count;
      // Past the recorded columns the page shows empty bins.
      EXPECT_EQ(screen.at(o.x + drawn + 20, rowOfBin(g, zero + 20)), mypal[0]);
    }
  }

  // An embolus of the right side (gate 0) shown from its stored window, one
  // column a pixel, with its arrow at the window's centre.
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kEventWindowLength; ++k)
      *pTab_event[g * kEventWindowLength + k] = *tab_ech_FFT[g * kRingLength + k];
  EmboleEvent embolus{};
  embolus.side = 0;
  embolus.openedAt = uint32_t(raw_w);  // past the centre column: the arrow stays there
  embolus.columnsFollowed = 10;
  EventRecord event{1, 5000, 0, &embolus};
  tab_event[0] = &event;
  nb_event = 1;
  num_current_event = 0;
  mode_record_event = 1;
  nb_col_env = 100000;
  const int savedFull = flag_record_full_spectre;
  flag_record_full_spectre = 0;
  flag_event = 1;
  for (int g = 0; g < 4; ++g) damageSpectreWidget(g);
  PtFlush();
  png = event_shot.path();
  ASSERT_TRUE(td::saveScreen(png));
  flag_event = 0;
  flag_record_full_spectre = savedFull;
  tab_event[0] = nullptr;
  nb_event = 0;
  Screen screen(png);
  ASSERT_TRUE(screen.ok());
  EXPECT_EQ(speedDopp, n);  // drawing the event window changes no setting
  // One column a pixel whatever the sweep speed: pixel x shows event column x.
  const PhPoint_t o0 = rawOrigin(0);
  const int zero0 = 2 * pCurrentDopp[0]->baseline;
  int same = 0, count = 0;
  for (int x = 0; x < raw_w; x += 5, ++count)
    same += screen.at(o0.x + x, rowOfBin(0, zero0 + 30)) == mypal[pTab_event[x]->bins[zero0 + 31]];
  EXPECT_GE(same * 100, count * 90) << same << " / " << count;
  // The yellow arrow stands at the centre column of gate 0's window, 18
  // pixels above the bottom, and only there.
  const int cx = raw_w / 2, ay = 128 - 18 + 4;
  EXPECT_EQ(screen.at(o0.x + cx, o0.y + ay), 0xFFFF00u);
  const PhPoint_t o2 = rawOrigin(2);
  EXPECT_NE(screen.at(o2.x + cx, o2.y + ay), 0xFFFF00u);
}

TEST_F(SpectreScreenshot, PagingClampsThePageAndShowsItsIndices) {
  runLive(kColumns);
  fftStarted = 0;
  num_last_colonne = 0;
  const int last = kRingLength - speedDopp * raw_w;
  struct Case {
    int asked, shown;
  } cases[] = {{-1, last}, {20000, last}, {last + 1, last}, {100, 100}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(affSpectre(c.asked, 1), c.shown) << c.asked;
    EXPECT_EQ(num_col_aff, c.shown);
  }
  // The page from column 0 covers the recorded beats: gate 1's indices are
  // computed from them, shown in its index slots and kept in its record.
  DoppGate& d = *pCurrentDopp[1];
  for (int k = 0; k < 4; ++k) d.indexChoice[6 * k + 3] = 0;
  affSpectre(0, 1);
  int shown = 0;
  for (PtWidget_t* w : {ptLabelIndexValue0[1], ptLabelIndexValue1[1], ptLabelIndexValue2[1], ptLabelIndexValue3[1]})
    shown += std::string(PtGetString(w, Pt_ARG_TEXT_STRING)) != "-----";
  EXPECT_GT(shown, 0);
  int valid = 0;
  for (int k = 0; k < 4; ++k) valid += d.indexChoice[6 * k + 3] != 0;
  EXPECT_EQ(valid, shown);
  // The pane draws that page at the next flush.
  display::RecordingSink sink;
  {
    display::ScopedDrawSink scoped(sink);
    PtFlush();
  }
  const auto images = sink.images();
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images.back().x2, raw_w);
}

}  // namespace
