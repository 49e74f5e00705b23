// Export over the review: the ring of the vessel selected in the review is
// loaded before the envelope and beat-to-beat files are written, so a
// vessel other than the last one shown exports its own columns with its own
// settings; a vessel never acquired fails the export.
#include "diag/export/export_binding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/export/export_dialog.h"
#include "common/processing/testing/beat_generator.h"
#include "diag/export/text_export.h"
#include "diag/files/vessel_file.h"
#include "diag/review/review_window.h"
#include "diag/tests/acquisition_fixture.h"
#include "platform/devroot.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ReviewExport : public AcquisitionFixture {
 protected:
  void SetUp() override {
    AcquisitionFixture::SetUp();
    char tmpl[] = "/tmp/tcddiag_export_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    for (const char* d : {"/home/RestoreExam", "/home/export"})
      std::filesystem::create_directories(platform::devicePath(d));
    registerDiagExportCallbacks();
    exam_->vessels.emplace_back(create_exam("ACA", SIDE_RIGHT));
    exam_->vessels.emplace_back(create_exam("PCA", SIDE_RIGHT));
    for (int k = 0; k < 3; ++k) {
      exam_->vessels[size_t(k)]->param = param();
      exam_->vessels[size_t(k)]->param.courbe_aff = 7;
    }
    exam_->vessels[0]->param.angle = 0;
    exam_->vessels[1]->param.angle = 60;
    acquire(0, 90);
    acquire(1, 140);
    fftStarted = 0;
    CurrentParamSpectre.showForward = 1;
    CurrentParamSpectre.showReverse = 1;
  }
  void TearDown() override {
    flag_preview = 0;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    AcquisitionFixture::TearDown();
  }
  // Vessel k acquired with beats of the given systolic height and stored.
  void acquire(int k, int systolic) {
    index_exam_current = k;
    SyntheticFlow f;
    f.period = 90;
    f.systolic = systolic;
    BeatGenerator gen(f);
    fftStarted = 1;
    for (int c = 0; c < BUFF_SPECTRE_SHORT; ++c) {
      gen.next(raw(c));
      process(c);
    }
    fftStarted = 0;
    num_last_colonne = 3000;
    num_col_aff = 3200;
    ASSERT_EQ(saveImageInFile(exam_->vessels[size_t(k)].get(), k), 0);
  }
  // The kind's writer as the dialog runs it.
  static int write(int kind) { return saveFileExport("/home/export/out.txt", kind); }
  static std::string written() { return slurp(platform::devicePath("/home/export/out.txt")); }
  std::string root_;
};

TEST_F(ReviewExport, SelectedVesselExportsItsOwnColumnsAndSettings) {
  // What vessel 0 exports when its ring is the one shown.
  index_exam_current = 0;
  ASSERT_EQ(loadImageInFile(exam_->vessels[0].get()), 0);
  ASSERT_EQ(exportDataBuffer("/home/export/own.txt"), 0);
  const std::string own = slurp(platform::devicePath("/home/export/own.txt"));
  ASSERT_EQ(exportDataMonitoringBTB("/home/export/own_btb.txt"), 0);
  const std::string ownBtb = slurp(platform::devicePath("/home/export/own_btb.txt"));

  // The Doppler window last showed vessel 1; the review selects vessel 0.
  index_exam_current = 1;
  ASSERT_EQ(loadImageInFile(exam_->vessels[1].get()), 0);
  ASSERT_EQ(exportDataBuffer("/home/export/other.txt"), 0);
  const std::string other = slurp(platform::devicePath("/home/export/other.txt"));
  ASSERT_NE(own, other);

  flag_preview = 1;
  index_exam_current = 0;
  ASSERT_EQ(write(1), 0);
  EXPECT_EQ(written(), own);
  ASSERT_EQ(write(5), 0);
  EXPECT_EQ(written(), ownBtb);
}

TEST_F(ReviewExport, VesselNeverAcquiredFailsTheExport) {
  flag_preview = 1;
  index_exam_current = 2;
  EXPECT_EQ(write(1), -1);
  EXPECT_EQ(write(5), -1);
  EXPECT_FALSE(std::filesystem::exists(platform::devicePath("/home/export/out.txt")));
}

TEST_F(ReviewExport, MissingVesselFileFailsTheExport) {
  flag_preview = 1;
  index_exam_current = 1;
  std::filesystem::remove(platform::devicePath("/home/RestoreExam/file_vaisseau1"));
  EXPECT_EQ(write(1), -1);
}

TEST_F(ReviewExport, OverTheDopplerWindowTheShownRingIsExportedAsItStands) {
  flag_preview = 0;
  index_exam_current = 2;  // the ring still holds vessel 1's columns: nothing is loaded
  EXPECT_EQ(write(1), 0);
}

}  // namespace
