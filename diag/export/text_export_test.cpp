// tcddiag's text exports from a small synthetic ring of 4000 columns (the
// short-buffer mode): the envelope file against a golden file worked out by
// hand, its curve choice and the velocity edge cases, and the beat-to-beat
// file of synthetic beats against its golden file.
#include "diag/export/text_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/processing/testing/beat_generator.h"
#include "diag/tests/acquisition_fixture.h"
#include "platform/devroot.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string golden(const char* name) { return slurp(std::string(TCD_SOURCE_DIR "/diag/export/testdata/") + name); }

class DiagTextExport : public AcquisitionFixture {
 protected:
  void SetUp() override {
    AcquisitionFixture::SetUp();
    char tmpl[] = "/tmp/tcddiag_export_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(platform::devicePath("/home/export"));
    fftStarted = 0;
    CurrentParamSpectre.showForward = 1;
    CurrentParamSpectre.showReverse = 1;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    AcquisitionFixture::TearDown();
  }
  // Column c: the five envelope words and the resolution code.
  static void envelope(int c, int vmax, int vmaxN, int vmoy, int vmoyN, int vdir, int code) {
    ColonneSpectre& col = fft(c);
    col.w(colw::kFwdHeight) = uint16_t(vmax);
    col.w(colw::kRevHeight) = uint16_t(vmaxN);
    col.w(colw::kFwdMean) = uint16_t(vmoy);
    col.w(colw::kRevMean) = uint16_t(vmoyN);
    col.w(colw::kDirEnvelope) = uint16_t(int16_t(vdir));
    col.w(colw::kResolution) = uint16_t(code);
  }
  // The last six columns of the ring: three rows at resolution codes 4, 9
  // and 0, odd columns holding other values that must not show.
  void smallRing() {
    num_last_colonne = 3994;
    const int codes[3] = {4, 9, 0};
    for (int r = 0; r < 3; ++r) {
      envelope(3994 + 2 * r, 40, 20, 30, 10, -25, codes[r]);
      envelope(3995 + 2 * r, 99, 99, 99, 99, 99, 4);
    }
  }
  std::string exported(int (*writer)(const char*)) {
    EXPECT_EQ(writer("/home/export/exam1.txt"), 0);
    return slurp(platform::devicePath("/home/export/exam1.txt"));
  }
  std::string root_;
};

TEST_F(DiagTextExport, EnvelopeFileOfTheLastColumnsMatchesItsGoldenFile) {
  smallRing();
  param().courbe_aff = 7;
  param().probefrequency = 2;
  param().angle = 60;
  EXPECT_EQ(exported(exportDataBuffer), golden("envelope_angle60.txt"));
}

TEST_F(DiagTextExport, CurveBitFourOnlyGivesTimeAndDirectionalVelocity) {
  smallRing();
  param().courbe_aff = 4;
  param().probefrequency = 2;
  param().angle = 0;
  EXPECT_EQ(exported(exportDataBuffer),
            "Valeurs courbes enveloppe sur 1mn :\ntime(s)\tVdir0\t\n0.00\t-18\t\t\n0.01\t-58\t\t\n0.02\t-7\t\t\n");
}

TEST_F(DiagTextExport, DisplayDirectionsChooseTheForwardAndReverseCurves) {
  smallRing();
  param().courbe_aff = 3;
  param().probefrequency = 2;
  CurrentParamSpectre.showReverse = 0;
  const std::string text = exported(exportDataBuffer);
  EXPECT_NE(text.find("time(s)\tVmax0\tVmoy0\t\n"), std::string::npos) << text;
}

// The angle correction and the probe frequency: 0 and 90 degrees give the
// uncorrected velocity, a probe frequency code 0 gives 0.
TEST_F(DiagTextExport, VelocityEdgeCases) {
  struct Case {
    int freqCode, angle, r, code, want;
  } cases[] = {
      {2, 0, 40, 4, 30},  {2, 60, 40, 4, 60},   {2, 90, 40, 4, 30}, {2, -60, 40, 4, 60},
      {2, 0, -25, 4, -18}, {0, 60, 40, 4, 0},   {0, 0, 40, 4, 0},   {1, 0, 40, 4, 37},  // 1.6 MHz
      {2, 0, 40, 99, 0},  // a code outside the table
  };
  for (const Case& c : cases)
    EXPECT_EQ(envelopeVelocity(c.r, c.code, c.freqCode, c.angle), c.want)
        << "f" << c.freqCode << " a" << c.angle << " r" << c.r << " q" << c.code;
}

TEST_F(DiagTextExport, ProbeFrequencyZeroExportsZeroEverywhere) {
  smallRing();
  param().courbe_aff = 4;
  param().probefrequency = 0;
  EXPECT_EQ(exported(exportDataBuffer),
            "Valeurs courbes enveloppe sur 1mn :\ntime(s)\tVdir0\t\n0.00\t0\t\t\n0.01\t0\t\t\n0.02\t0\t\t\n");
}

TEST_F(DiagTextExport, EnvelopeRowsStopAtTheEndOfTheShortRing) {
  num_last_colonne = 0;
  param().courbe_aff = 4;
  const std::string text = exported(exportDataBuffer);
  EXPECT_NE(text.find("\n19.98\t"), std::string::npos);  // column 3996
  EXPECT_EQ(text.find("\n20.00\t"), std::string::npos);  // column 4000 does not exist
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 2000);
}

// Whatever the parity of the vessel's first column, a row every other
// column from that one, its time 10 ms after the row before from 0.00.
TEST_F(DiagTextExport, EnvelopeTimesStepBy10msFromTheVesselsFirstColumn) {
  param().courbe_aff = 4;
  param().probefrequency = 2;
  param().angle = 0;
  for (int c = 0; c < BUFF_SPECTRE_SHORT; ++c) envelope(c, 0, 0, 0, 0, c % 1000, 4);
  for (const int first : {1, 2, 3093, 3994, 3995}) {
    num_last_colonne = first;
    std::istringstream in(exported(exportDataBuffer));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    int row = 0;
    for (; std::getline(in, line); ++row) {
      const int c = first + 2 * row;
      char want[64];
      std::snprintf(want, sizeof want, "%d.%02d\t%d\t\t", row / 100, row % 100,
                    envelopeVelocity(c % 1000, 4, 2, 0));
      ASSERT_EQ(line, want) << "first column " << first << ", row " << row;
    }
    EXPECT_EQ(row, (BUFF_SPECTRE_SHORT - first + 1) / 2) << "first column " << first;
  }
}

TEST_F(DiagTextExport, BeatToBeatFileOfSyntheticBeatsMatchesItsGoldenFile) {
  SyntheticFlow f;
  f.period = 80;
  BeatGenerator gen(f);
  fftStarted = 1;
  for (int c = 0; c < BUFF_SPECTRE_SHORT; ++c) {
    gen.next(raw(c));
    process(c);
  }
  fftStarted = 0;
  num_last_colonne = 3200;
  param().probefrequency = 2;
  param().angle = 30;
  param().diameter = 5;
  // The export leaves the live indices as they were.
  const float hr = TabIndice()[0].value;
  const std::string text = exported(exportDataMonitoringBTB);
  EXPECT_EQ(TabIndice()[0].value, hr);
  EXPECT_EQ(text, golden("btb_period80.txt"));
  // The beats of the last 800 columns; from the third on, each 80 columns
  // after the one before (the first two have no full beat before them).
  int rows = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) && line.find("\t80\t") != std::string::npos) ++rows;
  EXPECT_EQ(rows, 8);
}

TEST_F(DiagTextExport, FileThatCannotBeCreatedFailsAndLeavesNothing) {
  smallRing();
  EXPECT_EQ(exportDataBuffer("/home/missing/exam1.txt"), -1);
  EXPECT_EQ(exportDataMonitoringBTB("/home/missing/exam1.txt"), -1);
  EXPECT_FALSE(std::filesystem::exists(platform::devicePath("/home/missing")));
}

}  // namespace
