// The Doppler window of the real tcddiag program on the simulated board: the
// live spectrum with its labels and indices, the frozen page, and the stored
// contralateral vessel in the lower pane, read back through the test driver
// and checked on screenshots region by region.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/records/fiche_patient.h"
#include "common/display/envelope_trace.h"
#include "common/display/stored_trace.h"
#include "diag/diag_globals.h"
#include "diag/doppler/visavis_pane.h"
#include "diag/probe_records.h"
#include "diag/proto_file.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"
#include "platform/gui/testing/screen_png.h"
#include "diag/working_set.h"

namespace {

using namespace std::chrono_literals;
using tcddiag_process::parseLog;
using tcddiag_process::Program;
using guitest::Screen;

class DopplerWindowProgram : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    // The protocol: the right and then the left middle cerebral artery.
    Exam e;
    std::strcpy(e.head.name, "Carotid");
    for (int s : {SIDE_RIGHT, SIDE_LEFT}) e.vessels.emplace_back(create_exam("MCA", s));
    // The 2 MHz probe's settings, with six indices of cm/s: Vs, Vd, Vm, RI, PI, H.R.
    const uint32_t ids[6] = {1, 3, 12, 9, 10, 0};
    for (auto& v : e.vessels) {
      v->param = DefaultPen2M;
      for (int k = 0; k < 6; ++k) v->param.indice[k].id = ids[k];
    }
    e.patient = std::make_shared<FichePatient>();
    e.user = std::make_shared<FicheUser>();
    FILE* out = std::fopen(dev("/home/listProto/carotid.pro").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(saveProto(&e, out), 0);
    std::fclose(out);
    writeFile("/home/config/listProto", "Carotid|/home/listProto/carotid.pro\n");
    // The 2 MHz probe remembers the same six indices.
    std::string probe = "[Sonde 2M]\n";
    for (int k = 0; k < 6; ++k) probe += "indice[" + std::to_string(k) + "] = " + std::to_string(ids[k]) + "\n";
    writeFile("/home/config/paramSonde.cfg", probe);
  }

  static int columns(Program& p) {
    int n = 0;
    for (const auto& l : parseLog(p.boardLog())) n += l.source == "board" && l.kind == "column";
    return n;
  }
  // Waits until the board has delivered n more columns than `from`.
  static void waitColumns(Program& p, int n) {
    const int from = columns(p);
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (columns(p) < from + n && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    ASSERT_GE(columns(p), from + n) << p.output();
  }
  static std::string shot(Program& p, const char* name) {
    const std::string png = (std::filesystem::temp_directory_path() / name).string();
    EXPECT_EQ(p.driver("screenshot " + png), "ok");
    return png;
  }
  static void end(Program& p) {
    ASSERT_EQ(kill(p.pid(), SIGTERM), 0);
    EXPECT_EQ(p.waitExit(), 255);
  }
};

// Pixels of a screen region (x, y, w, h) in a colour, and in any colour but one.
int count(const Screen& s, int x0, int y0, int w, int h, uint32_t colour, bool equal = true) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += (s.at(x, y) == colour) == equal;
  return n;
}

// Screen places of the window (resources/tcddiag/windows.json).
constexpr int kTopX = 60, kTopY = 50, kBotY = 364, kPaneW = 800, kPaneH = 256;
constexpr int kIndexX = 910, kIndexY = 50, kIndexVaVY = 364, kIndexH = 44;

// The six index panes from y0: a caption in the title strip and a value.
void expectIndexPanes(const Screen& s, int y0, const char* what) {
  for (int k = 0; k < 6; ++k) {
    const int y = y0 + k * kIndexH;
    const uint32_t fill = s.at(kIndexX + 104, y + 30);
    EXPECT_GT(count(s, kIndexX + 2, y + 1, 100, 14, fill, false), 20) << what << ": no caption in pane " << k;
    EXPECT_GT(count(s, kIndexX + 2, y + 20, 48, 18, fill, false), 10) << what << ": no value in pane " << k;
  }
}

TEST_F(DopplerWindowProgram, LiveFrozenAndContralateral) {
  {
    Program p(root_, {"1", "Carotid"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    waitColumns(p, 600);
    // The settings of the vessel and its index captions.
    EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Transcranial 2MHz");
    EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok MCA");
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Right");
    EXPECT_EQ(p.driver("get PtLabelUnitResolDopp text_string"), "ok cm/s");
    EXPECT_EQ(p.driver("get PtPaneIndice0 title"), "ok Vs (cm/s)");
    EXPECT_EQ(p.driver("get PtPaneIndice5 title"), "ok H.R (BPM)");
    // The partner is not acquired: its name shows, its values do not.
    EXPECT_EQ(p.driver("get PtLabelSideVaVDopp text_string"), "ok Left");
    EXPECT_EQ(p.driver("get PtGaugeGainVaVDopp realized"), "ok 0");
    Screen live(shot(p, "tcd_tcddiag_live.png"));
    ASSERT_TRUE(live.ok());
    // The sweep has drawn spectrum and envelope on the left; the lower pane is grey.
    EXPECT_GT(count(live, kTopX, kTopY, 200, kPaneH, kColorEnvelope), 100);
    EXPECT_EQ(count(live, kTopX, kBotY, kPaneW, kPaneH, kColorNoVisavis), kPaneW * kPaneH);
    expectIndexPanes(live, kIndexY, "live");
    // Hidden contralateral panes and labels leave the window's grey.
    EXPECT_EQ(count(live, kIndexX, kIndexVaVY, 108, 6 * kIndexH - 2, 0xC0C0C0), 108 * (6 * kIndexH - 2));

    // Freeze.
    EXPECT_EQ(p.driver("key space"), "ok");
    Screen frozen(shot(p, "tcd_tcddiag_frozen.png"));
    ASSERT_TRUE(frozen.ok());
    // The whole last page: envelope up to the right edge, indices over the page.
    EXPECT_GT(count(frozen, kTopX + kPaneW - 200, kTopY, 200, kPaneH, kColorEnvelope), 100);
    EXPECT_NE(p.driver("get PtLabelValIndice0 text_string"), "ok -----");
    EXPECT_EQ(p.driver("get PtLabelValIndiceN0 text_string"), "ok -----");  // reverse direction off

    // Save & Next: the right artery is stored, the left one acquired with
    // the right one as its stored partner in the lower pane.
    EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    waitColumns(p, 600);
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Left");
    EXPECT_EQ(p.driver("get PtPaneIndice2 title"), "ok Vm (cm/s)");
    EXPECT_EQ(p.driver("get PtLabelVisaVisDopp text_string"), "ok MCA");
    EXPECT_EQ(p.driver("get PtLabelSideVaVDopp text_string"), "ok Right");
    EXPECT_EQ(p.driver("get PtLabelInstruVaVDopp text_string"), "ok Transcranial 2MHz");
    EXPECT_EQ(p.driver("get PtPaneIndiceVaV0 title"), "ok Vs(cm/s)");
    EXPECT_NE(p.driver("get PtLabelValIndiceVaV0 text_string"), "ok ---");
    EXPECT_EQ(p.driver("get PtLabelValIndiceVaVN0 text_string"), "ok ---");
    EXPECT_EQ(p.driver("get PtGaugeGainVaVDopp realized"), "ok 1");
    Screen pair(shot(p, "tcd_tcddiag_live_contralateral.png"));
    ASSERT_TRUE(pair.ok());
    // The partner's stored page: its envelope in the right part of the lower
    // pane (its acquired columns end the page), and no resolution mark where
    // they begin.
    EXPECT_GT(count(pair, kTopX + kPaneW - 300, kBotY, 300, kPaneH, kColorEnvelopeDarkBg), 100);
    for (int x = kTopX; x < kTopX + kPaneW; ++x)
      EXPECT_LT(count(pair, x, kBotY, 1, kPaneH, 0xFEFEFE), kPaneH / 2) << "vertical line at x " << x;
    expectIndexPanes(pair, kIndexY, "live");
    expectIndexPanes(pair, kIndexVaVY, "contralateral");

    EXPECT_EQ(p.driver("key space"), "ok");
    Screen pairFrozen(shot(p, "tcd_tcddiag_frozen_contralateral.png"));
    ASSERT_TRUE(pairFrozen.ok());
    EXPECT_GT(count(pairFrozen, kTopX + kPaneW - 200, kTopY, 200, kPaneH, kColorEnvelope), 100);
    EXPECT_GT(count(pairFrozen, kTopX + kPaneW - 300, kBotY, 300, kPaneH, kColorEnvelopeDarkBg), 100);
    end(p);
  }
}

}  // namespace
