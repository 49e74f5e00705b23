// The probe parameter file: round trip of a probe section, defaults and
// fix-ups, the section of odd frequencies, the TO probe's shared section,
// and the explorer vessel's probe without the file.
#include "diag/files/probe_file.h"

#include <gtest/gtest.h>

#include "diag/acquisition/vessel_acquisition.h"
#include "diag/exam/probe_records.h"
#include "diag/files/load_protocol.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"

namespace {

class ProbeFileTest : public DiagRootTest {
 protected:
  void SetUp() override {
    DiagRootTest::SetUp();
    initStructParamSpectre(CurrentParamSpectre);
    initCurrentPenRecords();
  }
};

TEST_F(ProbeFileTest, RoundTripOfASection) {
  writeFile(FILE_PARAM_SONDE, "");
  ParamDop r = DefaultPen8M;
  r.depth = 40;
  r.gain = 20;
  r.signe = 1;
  r.angle = -30;
  r.courbe_aff = 4;
  r.spectre.smoothing = 1;
  r.indice[3].id = 7;
  CurrentParamSpectre.showReverse = 1;
  CurrentParamSpectre.threshold = 9;
  saveParamCurrentProbe(&r);
  EXPECT_EQ(CurrentPen8M.gain, 20);

  initCurrentPenRecords();
  initStructParamSpectre(CurrentParamSpectre);
  ASSERT_EQ(readParamProbeInFile(), 1);
  EXPECT_EQ(CurrentPen8M.depth, 40);
  EXPECT_EQ(CurrentPen8M.gain, 20);
  EXPECT_EQ(CurrentPen8M.signe, 1);
  EXPECT_EQ(CurrentPen8M.angle, -30);
  EXPECT_EQ(CurrentPen8M.courbe_aff, 4);
  EXPECT_EQ(CurrentPen8M.spectre.smoothing, 1);
  EXPECT_EQ(CurrentPen8M.indice[3].id, 7u);
  EXPECT_EQ(CurrentPen8M.indiceN, 1);  // the shared display flags
  EXPECT_EQ(CurrentParamSpectre.threshold, 9);
  EXPECT_EQ(CurrentSpectre8M.smoothing, 1);
  EXPECT_NE(readFile(FILE_PARAM_SONDE).find("current_probefrequency = 8"), std::string::npos);
}

TEST_F(ProbeFileTest, DefaultsAndFixUps) {
  writeFile(FILE_PARAM_SONDE,
            "[Global]\n"
            "[Sonde 2M]\ndepth = 0\ngate = 0\nmodeSmoothing = 2\n"
            "[Sonde 4M]\ngate = 12\n");
  ASSERT_EQ(readParamProbeInFile(), 1);
  EXPECT_EQ(CurrentPen2M.depth, 25);
  EXPECT_EQ(CurrentPen2M.gate, 6);
  EXPECT_EQ(CurrentPen2M.spectre.smoothing, 0);
  EXPECT_EQ(CurrentPen1M.depth, 34);
  EXPECT_EQ(CurrentPen1M.probefrequency, 1);
  EXPECT_EQ(CurrentPen1M.gain, 12);
  EXPECT_EQ(CurrentPen1M.spectre.modeMGain[0], 6);
  EXPECT_EQ(CurrentPen4M.gate, 12);
  EXPECT_EQ(CurrentParamSpectre.paletteMax, 256);
  EXPECT_EQ(CurrentParamSpectre.affineCorrection, 1);
  // The TO record is not read from the file.
  EXPECT_EQ(CurrentPenTO.gate, DefaultPenTO.gate);
}

TEST_F(ProbeFileTest, OddFrequenciesAndTheTOProbe) {
  EXPECT_STREQ(sectionOfProbe(3), "Sonde 2M");
  EXPECT_STREQ(sectionOfProbe(32), "Sonde 2M");
  EXPECT_STREQ(sectionOfProbe(4), "Sonde 4M");
  writeFile(FILE_PARAM_SONDE, "");
  ParamDop odd = DefaultPen2M;
  odd.probefrequency = 3;
  odd.gain = 3;
  saveParamCurrentProbe(&odd);
  EXPECT_EQ(CurrentPen4M.gain, 3);  // kept as the 4 MHz record
  EXPECT_NE(readFile(FILE_PARAM_SONDE).find("[Sonde 2M]"), std::string::npos);

  ParamDop to = DefaultPenTO;
  to.gain = 17;
  saveParamCurrentProbe(&to);
  EXPECT_EQ(CurrentPenTO.gain, 17);
  initCurrentPenRecords();
  ASSERT_EQ(readParamProbeInFile(), 1);
  EXPECT_EQ(CurrentPen4M.gain, 17);  // the shared section fills the ordinary record
  EXPECT_EQ(CurrentPenTO.gain, DefaultPenTO.gain);
}

TEST_F(ProbeFileTest, MissingFile) {
  EXPECT_EQ(readParamProbeInFile(), -1);
  ParamDop r = DefaultPen2M;
  EXPECT_EQ(readGainValueInFile(&r), -1);
  // The explorer vessel takes the built-in 2 MHz record and the program goes on.
  Exam exam;
  exam.vessels.emplace_back(create_exam("-", SIDE_NONE));
  index_exam_current = 0;
  initCurrentProbe(&exam);
  EXPECT_EQ(exam.vessels[0]->param.probefrequency, 2);
  EXPECT_EQ(exam.vessels[0]->param.depth, DefaultPen2M.depth);
  EXPECT_EQ(gainValue, DefaultPen2M.gain);
}

// A device without the file, or even without its folder: the first save
// creates both, and the next start reads the settings back from there.
TEST_F(ProbeFileTest, FirstSaveCreatesTheFileTheReaderOpens) {
  for (bool withFolder : {true, false}) {
    SCOPED_TRACE(withFolder ? "folder present" : "no /home/config");
    std::filesystem::remove_all(dev("/home/config"));
    if (withFolder) std::filesystem::create_directories(dev("/home/config"));
    initCurrentPenRecords();
    ParamDop r = DefaultPen8M;
    r.gain = 23;
    saveParamCurrentProbe(&r);
    EXPECT_TRUE(exists(FILE_PARAM_SONDE));
    EXPECT_FALSE(exists("/home/paramSonde.cfg"));
    initCurrentPenRecords();
    ASSERT_EQ(readParamProbeInFile(), 1);
    EXPECT_EQ(CurrentPen8M.gain, 23);
  }
}

// An empty or malformed file: the defaults, a message for what is skipped,
// and the file left as it was.
TEST_F(ProbeFileTest, EmptyOrMalformedFileGivesTheDefaultsAndStaysAsItWas) {
  for (const std::string& text : {std::string(""), std::string("[Sonde 8M]\ngain = lots\nno key here\n[broken\n")}) {
    SCOPED_TRACE(text);
    writeFile(FILE_PARAM_SONDE, text);
    initCurrentPenRecords();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(readParamProbeInFile(), 1);
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(CurrentPen8M.gain, DefaultPen8M.gain);
    EXPECT_EQ(CurrentPen8M.depth, DefaultPen8M.depth);
    if (!text.empty()) {
      EXPECT_NE(said.find("paramSonde.cfg"), std::string::npos) << said;
    }
    EXPECT_EQ(readFile(FILE_PARAM_SONDE), text);
  }
}

// A file that cannot be written (here a folder in its place) is reported,
// nothing else is written, and the program goes on.
TEST_F(ProbeFileTest, UnwritableFileIsReportedAndNothingElseWritten) {
  std::filesystem::create_directories(dev(FILE_PARAM_SONDE));
  ParamDop r = DefaultPen2M;
  testing::internal::CaptureStderr();
  saveParamCurrentProbe(&r);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error write file '/home/config/paramSonde.cfg'"), std::string::npos) << err;
  EXPECT_FALSE(exists("/home/paramSonde.cfg"));
  EXPECT_TRUE(std::filesystem::is_directory(dev(FILE_PARAM_SONDE)));
}

TEST_F(ProbeFileTest, CurrentProbeAndPower) {
  writeFile(FILE_PARAM_SONDE, "[Global]\ncurrent_probefrequency = 8\ndefault_power8M = 3\n[Sonde 8M]\ngain = 21\n");
  ASSERT_EQ(readParamProbeInFile(), 1);
  Exam exam;
  exam.vessels.emplace_back(create_exam("-", SIDE_NONE));
  index_exam_current = 0;
  initCurrentProbe(&exam);
  EXPECT_EQ(exam.vessels[0]->param.probefrequency, 8);
  EXPECT_EQ(exam.vessels[0]->param.powerconsigne, 3);
  EXPECT_EQ(gainValue, 21);
}

}  // namespace
