// tcdmonitor on the simulated board with a scenario of emboli on both
// sides, driven as an operator would: the detection and recording
// settings, detection switched on, a recording with a labelled marker, the
// histogram read from its widgets and from the screen, stepping through the
// events, a reclassification, the emboli level, the save, and the redo of
// the detection on the reopened archive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;
using monitor_test::readFile;

// Steady flow in every gate; an embolus every second from 3 s on, in turn
// on the right (gate 0) and on the left (gate 2), each with its linked
// second gate a few columns later.
std::string scenario() {
  // The flow high enough in the display's scale for the emboli curve to rise above it.
  std::string s = "seed 5\ngate all model=steady baseline=32 level=80\n";
  for (int k = 0; k < 14; ++k) {
    const int ms = 3000 + 1000 * k;
    s += k % 2 == 0 ? "embolus at_ms=" + std::to_string(ms) + " gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=15\n"
                    : "embolus at_ms=" + std::to_string(ms) + " gate=2 energy_db=15 duration_ms=75 linked=3 lag_ms=15\n";
  }
  return s;
}

constexpr long kBarRight = 0xD01010, kBarLeft = 0x1030C0;

class EmboliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = monitor_test::freshRoot("tcd-emboli-prog-");
    ASSERT_NO_FATAL_FAILURE(monitor_test::writeBothSidesPreset(root_, "FourGates"));
    monitor_test::writeCards(root_);
    std::ofstream(root_ / "home/configOndix.cfg") << "[Ondix]\nType doppler = 0\nType ondix = 2TC\n"
                                                     "Mode record spectre = 1\n[Sondes]\nSonde 8M = off\n";
  }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  // Runs tcdmonitor with the arguments and the driver script to its end.
  int run(const std::vector<std::string>& args, const std::string& driver, int timeout_ms) {
    pid_ = monitor_test::startMonitorProgram(root_, args, driver, scenario());
    return monitor_test::waitChildExit(pid_, timeout_ms);
  }
  std::string out() { return readFile(root_ / "out.txt"); }
  // The value of the n-th (0-based) "get <what>" of the script.
  std::string got(const std::string& what, int n = 0) { return monitor_test::gotValue(out(), what, n); }
  int number(const std::string& what, int n = 0) {
    const std::string v = got(what, n);
    const size_t digit = v.find_first_of("0123456789");
    return digit == std::string::npos ? -1 : std::atoi(v.c_str() + digit);
  }
  // "x,y,w,h" of a widget's area.
  std::vector<int> area(const std::string& widget) {
    std::vector<int> a;
    std::string v = got(widget + " area");
    for (size_t p = 0; p < v.size();) {
      a.push_back(std::atoi(v.c_str() + p));
      p = v.find(',', p);
      if (p == std::string::npos) break;
      ++p;
    }
    return a;
  }
  std::string archiveName() {
    for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam"))
      if (e.path().filename().string().rfind("monit", 0) == 0 && e.is_regular_file()) return e.path().filename().string();
    return "";
  }

  fs::path root_;
  pid_t pid_ = -1;
};

TEST_F(EmboliProgram, DetectRecordLabelStepReclassifySaveAndRedo) {
  const std::vector<std::string> preset{"1", "FourGates"};
  // 1. The settings: two artefact switches on (the menu's "Set param
  // module") and results-only recording (a right double click on the global
  // trend), kept in the device file with its other sections.
  ASSERT_EQ(run(preset,
                "wait widget monitoring realized 1 30000\nwait pulse 50 30000\n"
                "click PtMenuButtonDialog\nclick PtLabelMenuDialogParamModule\nwait widget Set_Embole_Level realized 1 10000\n"
                "click PtToggleButtonDontScrollOnArtefact\nclick PtToggleButtonDontRecordArtefact\n"
                "click PtButtonOKEmboleLevel\n"
                "dclick PtTrendIndex0 menu\nwait widget ConfigRecordMonit realized 1 10000\n"
                "click PtToggleButtonRecordOnlyEnvelop\nclick PtButtonOKModeRecordSpectrum\nquit 0\n",
                60000),
            0)
      << out();
  const std::string cfg = readFile(root_ / "home/configOndix.cfg");
  EXPECT_NE(cfg.find("dontScrollOnArtefact = 1"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("dontRecordArtefact = 1"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("Mode record spectre = 0"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("Sonde 8M = off"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("Type ondix = 2TC"), std::string::npos) << cfg;

  // 2. The monitoring: the record mode read back and set to full spectra,
  // detection on, recording with a labelled marker, then the stop.
  const fs::path shot = root_ / "histogram.png";
  ASSERT_EQ(run(preset,
                "wait widget monitoring realized 1 30000\nwait pulse 50 30000\n"
                "dclick PtTrendIndex0 menu\nwait widget ConfigRecordMonit realized 1 10000\n"
                "get PtToggleButtonRecordOnlyEnvelop set\n"
                "click PtToggleButtonRecordFullSpectrum\nclick PtButtonOKModeRecordSpectrum\n"
                "click PtButtonStartDetection\nget PtButtonStartDetection text_string\n"
                "get PtPaneHisto fill_color\n"
                "click PtButtonStartMonitoring\nwait pulse 700 30000\n"
                "click PtButtonMarqueurEvt\nwait widget Label_Evt realized 1 10000\n"
                "select PtComboBoxLabelEvent 2\nclick PtButtonOKLabelEvent\n"
                "wait pulse 3400 60000\n"
                "click PtButtonStopMonitoring\nsleep 500\n"
                "get PtLabelNbEmboleTot text_string\nget PtLabelNbEmboleR text_string\n"
                "get PtLabelNbEmboleL text_string\nget PtLabelNbEmb2 text_string\nget PtLineIntensity area\n"
                "get PtRectD0 area\nget PtRectD1 area\nget PtRectD2 area\nget PtRectD3 area\n"
                "get PtRectD4 area\nget PtRectD5 area\nget PtRectD6 area\nget PtRectD7 area\n"
                "get PtRectG0 area\nget PtRectG1 area\nget PtRectG2 area\nget PtRectG3 area\n"
                "get PtRectG4 area\nget PtRectG5 area\nget PtRectG6 area\nget PtRectG7 area\n"
                "screenshot " + shot.string() + "\n"
                // Stepping: the first press shows the event nearest the end.
                "click PtButtonNext\nget PtLabelNbEvent text_string\nget PtLabelNameEvent text_string\n"
                "click PtButtonPrevious\nget PtLabelNbEvent text_string\n"
                "click PtButtonNext\nget PtLabelNbEvent text_string\n"
                // Reclassified by a double click on the caption.
                "dclick PtLabelNameEvent\nget PtLabelNameEvent text_string\nget PtLabelNbEmboleTot text_string\n"
                // A threshold above every embolus: Yes recounts to nothing; back to 6.
                "click PtMenuButtonDialog\nclick PtLabelMenuDialogParamModule\nwait widget Set_Embole_Level realized 1 10000\n"
                "set PtNumericIntegerMinIntensityThreshold numeric_value 60\nanswer 3\nclick PtButtonOKEmboleLevel\n"
                "get PtLabelNbEmboleTot text_string\nget PtLabelIntEmb0 text_string\nget PtLabelIntEmb1 text_string\n"
                "click PtMenuButtonDialog\nclick PtLabelMenuDialogParamModule\nwait widget Set_Embole_Level realized 1 10000\n"
                "set PtNumericIntegerMinIntensityThreshold numeric_value 6\nanswer 3\nclick PtButtonOKEmboleLevel\n"
                "get PtLabelNbEmboleTot text_string\n"
                // Saved, then left.
                "click PtButtonMarqueurEvt\nwait widget Save_monitoring realized 1 30000\n"
                "click PtButtonSaveMonitoringYes\nsleep 3000\nquit 0\n",
                180000),
            0)
      << out();
  EXPECT_EQ(got("PtToggleButtonRecordOnlyEnvelop set"), "1");
  EXPECT_EQ(got("PtButtonStartDetection text_string"), "Disable ED");
  EXPECT_EQ(got("PtPaneHisto fill_color"), "#FFDEBD");
  const int total = number("PtLabelNbEmboleTot text_string");
  const int right = number("PtLabelNbEmboleR text_string"), left = number("PtLabelNbEmboleL text_string");
  EXPECT_GE(right, 3) << out();
  EXPECT_GE(left, 3) << out();
  EXPECT_EQ(total, right + left);
  // The bars: each class count read back from its height at the scale, the
  // classes of a side adding up to its count.
  const int scale = number("PtLabelNbEmb2 text_string");
  const std::vector<int> line = area("PtLineIntensity");
  ASSERT_EQ(line.size(), 4u) << out();
  const int base = line[1] + 1;
  ASSERT_EQ(scale, 20);
  int sums[2] = {0, 0};
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 8; ++k) {
      const std::vector<int> bar = area(std::string(side == 0 ? "PtRectD" : "PtRectG") + std::to_string(k));
      ASSERT_EQ(bar.size(), 4u);
      EXPECT_EQ(bar[1] + bar[3], base) << side << " " << k;
      int count = 0;
      while (count * 142 / scale < bar[3]) ++count;
      EXPECT_EQ(count * 142 / scale, bar[3]) << side << " " << k;
      sums[side] += count;
    }
  EXPECT_EQ(sums[0], right);
  EXPECT_EQ(sums[1], left);
  // On the screen: the pane in the detection colour, a bar of each side's
  // colour for each embolus counted.
  guitest::Screen screen(shot.string());
  ASSERT_TRUE(screen.ok());
  int redPixels = 0, bluePixels = 0, panePixels = 0;
  for (int y = 432; y < 432 + 241; ++y)
    for (int x = 732; x < 732 + 289; ++x) {
      const uint32_t c = screen.at(x, y);
      redPixels += c == uint32_t(kBarRight);
      bluePixels += c == uint32_t(kBarLeft);
      panePixels += c == 0xFFDEBDu;
    }
  EXPECT_GE(redPixels, 48 + 9 * 7 * right);  // the legend mark, then the bars
  EXPECT_GE(bluePixels, 48 + 9 * 7 * left);
  EXPECT_GT(panePixels, 289 * 241 / 3);

  // Stepping: the event nearest the end, the one before, the last again.
  const std::string first = got("PtLabelNbEvent text_string");
  const int events = first.find('/') == std::string::npos ? -1 : std::atoi(first.c_str() + first.find('/') + 1);
  ASSERT_GT(events, 2) << out();
  EXPECT_EQ(number("PtLabelNbEvent text_string", 0), events);
  EXPECT_EQ(number("PtLabelNbEvent text_string", 1), events - 1);
  EXPECT_EQ(number("PtLabelNbEvent text_string", 2), events);
  const std::string caption = got("PtLabelNameEvent text_string", 0);
  if (caption.find("Embole") != std::string::npos) {
    // An embolus swapped by the double click: marked, and counted no more.
    EXPECT_NE(got("PtLabelNameEvent text_string", 1).find("*Artefact"), std::string::npos) << out();
    EXPECT_EQ(number("PtLabelNbEmboleTot text_string", 1), total - 1);
  } else {
    // The marker, with the label chosen while recording: a double click keeps it.
    EXPECT_NE(caption.find("Release artery"), std::string::npos) << out();
    EXPECT_EQ(got("PtLabelNameEvent text_string", 1), caption);
    EXPECT_EQ(number("PtLabelNbEmboleTot text_string", 1), total);
  }
  EXPECT_EQ(number("PtLabelNbEmboleTot text_string", 2), 0);
  EXPECT_EQ(got("PtLabelIntEmb0 text_string"), "60");
  EXPECT_EQ(got("PtLabelIntEmb1 text_string"), "66");
  EXPECT_EQ(number("PtLabelNbEmboleTot text_string", 3), total);

  // The saved archive holds the marker with its label (the second default).
  const std::string archive = archiveName();
  ASSERT_FALSE(archive.empty()) << out();
  const std::string bytes = readFile(root_ / "home/ArchiveExam" / archive);
  EXPECT_NE(bytes.find(std::string("Release artery\0", 15)), std::string::npos);

  // 3. The archive reopened: the switches read back, and the detection
  // redone over the stored spectra finds the live run's emboli.
  ASSERT_EQ(run({"2", archive},
                "wait widget monitoring realized 1 30000\nsleep 500\n"
                "get PtLabelNbEmboleTot text_string\n"
                "click PtMenuButtonDialog\nclick PtLabelMenuDialogParamModule\nwait widget Set_Embole_Level realized 1 10000\n"
                "get PtToggleButtonDontScrollOnArtefact set\nget PtToggleButtonDontRecordArtefact set\n"
                "get PtToggleButtonAutoGainEmb set\nclick PtButtonCancelEmboleLevel\n"
                "answer 1\nclick PtButtonStartDetection\n"
                "get PtLabelNbEmboleTot text_string\nget PtLabelNbEmboleR text_string\nquit 0\n",
                120000),
            0)
      << out();
  EXPECT_EQ(number("PtLabelNbEmboleTot text_string", 0), total);
  EXPECT_EQ(got("PtToggleButtonDontScrollOnArtefact set"), "1");
  EXPECT_EQ(got("PtToggleButtonDontRecordArtefact set"), "1");
  EXPECT_EQ(got("PtToggleButtonAutoGainEmb set"), "0");
  EXPECT_NE(out().find("Be careful!! Emboli detection already done..."), std::string::npos) << out();
  EXPECT_EQ(number("PtLabelNbEmboleTot text_string", 1), total) << out();
  EXPECT_EQ(number("PtLabelNbEmboleR text_string"), right);
}

}  // namespace
