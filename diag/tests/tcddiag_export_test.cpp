// Export and letter in the program itself, headless on the simulated board:
// a three-vessel examination walked to the review, the export dialog opened
// from the review's button with the kind the settings file leaves, the
// envelope and beat-to-beat files written to the local medium and read
// back; the letter saved and reopened as saved. Then the same examination
// saved with its vessel files and opened again as an archive: every kind
// with a writer (envelopes, page image, video, beat-to-beat, sound) exported
// from it and read back by independent tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

#include "common/export/testing/stream_seconds.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

class TcddiagExportTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    writeThreeVesselProtocol();
    std::filesystem::create_directories(dev("/home/ArchiveExam/export"));
    // The monitoring program left its Trend indices kind.
    writeFile("/home/config/fileDialog.cfg",
              "[FileDialog]\nrootdir = /home/ArchiveExam/export\ntypeConnection = 1\nfilter = *\ntypeExport = 2\n");
  }
  // One export through the dialog opened from the review's button: the
  // kind toggles clicked from the stored kind's to the one wanted, which
  // alone stays chosen.
  static void exportAs(Program& p, std::initializer_list<const char*> toggles, const char* name) {
    EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
    ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
    for (const char* toggle : toggles) EXPECT_EQ(p.driver(std::string("click ") + toggle), "ok");
    EXPECT_EQ(p.driver(std::string("set PtTextNameExport text_string ") + name), "ok");
    EXPECT_EQ(p.driver("click PtButtonExportOk"), "ok");
    EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();
  }
  static int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }
  // Frames of the video capture waiting in the scratch folder.
  int frames() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dev("/tmp")))
      n += e.path().filename().string().rfind("file", 0) == 0;
    return n;
  }
  // The export dialog the video set-up opens once its products exist: the
  // replay writes its frames, then the encoder runs under its wait dialog,
  // as long as the machine needs. The wait goes on while either moves and
  // fails only when neither did for 30 s.
  void waitOfferedDialog(Program& p) const {
    for (;;) {
      const int before = frames();
      const std::string gauge = p.driver("get PtProgressMenuWaitMPEG gauge_value");
      if (p.driver("wait widget dialog_export realized 1 30000") == "ok") return;
      const bool moved = frames() != before || p.driver("get PtProgressMenuWaitMPEG gauge_value") != gauge;
      ASSERT_TRUE(moved) << "neither the capture nor the encoder moved for 30 s\n" << p.output();
    }
  }
  // The kind the dialog offers, then the export under that name.
  void exportOffered(Program& p, const char* toggle, const char* name) const {
    waitOfferedDialog(p);
    ASSERT_EQ(p.driver("get dialog_export realized"), "ok 1") << p.output();
    EXPECT_EQ(p.driver(std::string("get ") + toggle + " set"), "ok 1");
    EXPECT_EQ(p.driver(std::string("set PtTextNameExport text_string ") + name), "ok");
    EXPECT_EQ(p.driver("click PtButtonExportOk"), "ok");
    EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();
  }
};

TEST_F(TcddiagExportTest, ReviewExportsTextFilesAndTheLetterKeepsItsSavedState) {
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  walkToReview(p);

  // F5 opens the dialog from the keyboard as the button does.
  EXPECT_EQ(p.driver("key F5"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtButtonExportCancel"), "ok");
  EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();

  // The stored Trend indices kind offers Preview over the review; Trend
  // indices itself is never offered here.
  EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtToggleButtonPreview set"), "ok 1");
  EXPECT_EQ(p.driver("get PtToggleButtonIndices set"), "ok 0");
  EXPECT_EQ(p.driver("get PtToggleButtonIndices blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonExportCancel"), "ok");
  EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();

  // The page image, the review scrolled to its end: the image is the whole
  // page, and the review stays where it was scrolled.
  EXPECT_EQ(p.driver("key End"), "ok");
  const std::string scrolled = p.driver("get PtScrollContainerPres scroll_area_pos");
  EXPECT_NE(scrolled, "ok 0,0");
  exportAs(p, {}, "page");
  EXPECT_TRUE(exists("/home/ArchiveExam/export/page.jpg")) << p.output();
  EXPECT_EQ(p.driver("get PtScrollContainerPres scroll_area_pos"), scrolled);

  exportAs(p, {"PtToggleButtonPreview", "PtToggleButtonCourbes"}, "exam1.txt");
  const std::string envelope = readFile("/home/ArchiveExam/export/exam1.txt");
  ASSERT_FALSE(envelope.empty()) << p.output();
  EXPECT_EQ(envelope.rfind("Valeurs courbes enveloppe sur 1mn :\ntime(s)\t", 0), 0u) << envelope.substr(0, 200);
  EXPECT_GT(lines(envelope), 100);
  EXPECT_NE(readFile("/home/config/fileDialog.cfg").find("typeExport = 1"), std::string::npos);

  EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtToggleButtonCourbes set"), "ok 1");  // the kind just exported
  EXPECT_EQ(p.driver("click PtButtonExportCancel"), "ok");
  EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();
  exportAs(p, {"PtToggleButtonCourbes", "PtToggleButtonBTB"}, "exam2.txt");
  const std::string btb = readFile("/home/ArchiveExam/export/exam2.txt");
  EXPECT_EQ(btb.rfind("Full monitoring data for indices calculation in Beat To Beat:\n\t\nFsonde\tangle\tdiametre\t", 0),
            0u)
      << btb.substr(0, 200) << p.output();

  // The letter: typed, saved (Save ghosted), closed and opened again saved.
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 0");
  EXPECT_EQ(p.driver("click PtMultiTextLetter"), "ok");
  EXPECT_EQ(p.driver("type Normal flow"), "ok");
  EXPECT_EQ(p.driver("click PtButtonOkLetter"), "ok");
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
  EXPECT_NE(p.driver("get dialog_letter realized"), "ok 1") << p.output();
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtMultiTextLetter text_string"), "ok Normal flow");
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
  EXPECT_NE(p.driver("get dialog_letter realized"), "ok 1") << p.output();
}

// OK with no name typed (or only blanks) says a name is needed; the dialog
// stays with nothing written, and the name then typed is exported.
TEST_F(TcddiagExportTest, AnEmptyNameIsRefusedInAnAlertAndTheDialogStays) {
  const char* trace = std::getenv("TCD_DRIVER_TRACE");
  const std::string kept = trace ? trace : "";
  setenv("TCD_DRIVER_TRACE", "1", 1);
  Program p(root_, {"1", "Three"});
  if (trace) setenv("TCD_DRIVER_TRACE", kept.c_str(), 1);
  else unsetenv("TCD_DRIVER_TRACE");
  ASSERT_GT(p.pid(), 0);
  walkToReview(p);
  EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtTextNameExport"), "ok");
  // Each refusal is an alert the driver answers (its trace names the title).
  const std::string refusal = "[gui] dialog alert \"Be careful !!\"";
  int refusals = 0;
  for (const char* typed : {"", "   "}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    if (*typed) EXPECT_EQ(p.driver(std::string("type ") + typed), "ok");
    EXPECT_EQ(p.driver("answer 1"), "ok");
    EXPECT_EQ(p.driver("click PtButtonExportOk"), "ok");
    const std::string out = p.output();
    int n = 0;
    for (size_t at = out.find(refusal); at != std::string::npos; at = out.find(refusal, at + 1)) ++n;
    EXPECT_EQ(n, ++refusals) << out;
    EXPECT_EQ(p.driver("get dialog_export realized"), "ok 1");
    EXPECT_EQ(p.driver("get PtButtonExportOk blocked"), "ok 0");
    EXPECT_TRUE(std::filesystem::is_empty(dev("/home/ArchiveExam/export")));
  }
  EXPECT_EQ(p.driver("set PtTextNameExport text_string page"), "ok");
  EXPECT_EQ(p.driver("click PtButtonExportOk"), "ok");
  EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();
  EXPECT_TRUE(exists("/home/ArchiveExam/export/page.jpg")) << p.output();
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

TEST_F(TcddiagExportTest, ArchiveExportsEveryKindWithAWriter) {
  // The protocol as the device's own writer makes it (the probe's envelope
  // and index settings); the first vessel held for five beats, what the
  // beat-to-beat check needs, and no longer: the video replays all of it.
  ASSERT_EQ(std::system((TCD_BINARY_DIR "/bin/make_protocol /home/listProto/three.pro Three MCA,R,2,50 MCA,L,2,50 "
                         "BA,N,2,80")),
            0);
  std::string name;
  {
    Program p(root_, {"1", "Three"});
    ASSERT_GT(p.pid(), 0);
    // The first vessel is taken whole: columns a starved host never
    // received would shorten or lengthen the beats they fall in.
    walkToReview(p, 1000);
    name = saveFullAndQuit(p);
  }
  ASSERT_FALSE(name.empty());

  Program p(root_, {"2", name});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  // The stored vessel's systolic velocity and heart rate as the window shows them.
  const std::string vsLabel = p.driver("get PtLabelValIndice0 text_string");
  const std::string hrLabel = p.driver("get PtLabelValIndice5 text_string");
  ASSERT_EQ(vsLabel.rfind("ok ", 0), 0u) << vsLabel;
  const int vs = std::atoi(vsLabel.c_str() + 3);
  const int heartRate = std::atoi(hrLabel.c_str() + 3);
  EXPECT_GT(vs, 20) << vsLabel;
  // The scenario's 72 beats a minute.
  EXPECT_NEAR(heartRate, 72, 5) << hrLabel;

  // Sound, then video, of the vessel shown; the set-up is the sound track's
  // button (its pane is kept off screen in this program).
  EXPECT_EQ(p.driver("call on_exportVideo"), "ok");
  ASSERT_EQ(p.driver("wait widget DialogSetUpVideo realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtToggleButtonGenerateSoundOnly"), "ok");
  EXPECT_EQ(p.driver("click PtButtonOkGenerateVideo"), "ok");
  exportOffered(p, "PtToggleButtonSound", "exam3.txt");
  const std::string wav = dev("/home/ArchiveExam/export/exam3.wav");
  ASSERT_TRUE(std::filesystem::exists(wav)) << p.output();
  EXPECT_EQ(shell("soxi -c '" + wav + "'"), "2\n");
  EXPECT_GT(std::atoi(shell("soxi -s '" + wav + "'").c_str()), 0);

  EXPECT_EQ(p.driver("call on_exportVideo"), "ok");
  ASSERT_EQ(p.driver("wait widget DialogSetUpVideo realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtToggleButtonGenerateVideo set"), "ok 1");
  EXPECT_EQ(p.driver("click PtToggleButtonSpectrumMpeg"), "ok");  // the smaller frames encode sooner
  EXPECT_EQ(p.driver("click PtButtonOkGenerateVideo"), "ok");
  // The replay captures its frames to the end of the buffer, then encodes.
  exportOffered(p, "PtToggleButtonVideo", "exam4");
  const std::string mpg = dev("/home/ArchiveExam/export/exam4.mpg");
  ASSERT_TRUE(std::filesystem::exists(mpg)) << p.output();
  EXPECT_EQ(shell("ffprobe -v error -show_entries format=format_name -of csv=p=0 '" + mpg + "'"), "mpeg\n");
  // A video and an audio stream, each as long as the stored page (below) by
  // the packets it holds.
  EXPECT_EQ(shell("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + mpg + "'"), "video\naudio\n");
  std::map<std::string, double> held = frametest::streamSeconds(mpg);
  const double videoStream = held["video"], audioStream = held["audio"];
  const double soundSeconds = std::atof(shell("soxi -D '" + wav + "'").c_str());
  const double videoSeconds =
      std::atof(shell("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + mpg + "'").c_str());

  // The review of the archive: its page image, envelopes and beat-to-beat.
  EXPECT_EQ(p.driver("click PtButtonPreviewDopp"), "ok");
  ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  // The page image is the review's whole page as the window lays it out
  // (1010 x 1340, as the README says), not the window showing its top.
  const std::string page = p.driver("get PtPaneFrameP dim");
  EXPECT_EQ(page, "ok 1010,1340");
  int pageW = 0, pageH = 0;
  ASSERT_EQ(std::sscanf(page.c_str(), "ok %d,%d", &pageW, &pageH), 2) << page;
  EXPECT_GT(pageH, 768);
  exportAs(p, {"PtToggleButtonCourbes", "PtToggleButtonPreview"}, "exam5");
  const std::string jpg = dev("/home/ArchiveExam/export/exam5.jpg");
  EXPECT_EQ(shell("djpeg -pnm '" + jpg + "' | head -c 16").rfind(
                "P6\n" + std::to_string(pageW) + " " + std::to_string(pageH) + "\n", 0),
            0u)
      << shell("djpeg -pnm '" + jpg + "' | head -c 16") << p.output();

  exportAs(p, {"PtToggleButtonPreview", "PtToggleButtonCourbes"}, "exam6.txt");
  // One row every other column of the stored page; its peak is the systolic velocity shown.
  const std::string envelope = readFile("/home/ArchiveExam/export/exam6.txt");
  EXPECT_EQ(envelope.rfind("Valeurs courbes enveloppe sur 1mn :\ntime(s)\tVmax0\t\n", 0), 0u)
      << envelope.substr(0, 200);
  EXPECT_GT(lines(envelope), 400);
  // Sound and video last as long as the stored page: a row every other column.
  const double recorded = (lines(envelope) - 2) * 0.010;
  EXPECT_NEAR(soundSeconds, recorded, 0.05);
  EXPECT_NEAR(videoSeconds, recorded, 0.2);
  EXPECT_NEAR(videoStream, recorded, recorded * 0.02);
  EXPECT_NEAR(audioStream, recorded, recorded * 0.02);
  {
    std::istringstream rows(envelope);
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);
    int peak = 0;
    double time = 0, velocity = 0;
    while (std::getline(rows, row))
      if (std::sscanf(row.c_str(), "%lf %lf", &time, &velocity) == 2) peak = std::max(peak, int(velocity));
    EXPECT_NEAR(peak, vs, vs / 10.0) << envelope.substr(0, 400);
  }

  exportAs(p, {"PtToggleButtonCourbes", "PtToggleButtonBTB"}, "exam7.txt");
  const std::string btb = readFile("/home/ArchiveExam/export/exam7.txt");
  EXPECT_EQ(btb.rfind("Full monitoring data for indices calculation in Beat To Beat:\n", 0), 0u)
      << btb.substr(0, 200) << p.output();
  {
    // A row a beat; after the first, the beat period (columns of 5 ms) gives
    // the heart rate shown.
    std::istringstream rows(btb);
    std::string row;
    for (int k = 0; k < 6; ++k) std::getline(rows, row);
    int beats = 0;
    double time = 0;
    int period = 0;
    while (std::getline(rows, row))
      if (std::sscanf(row.c_str(), "%lf %d", &time, &period) == 2 && period > 0) {
        ++beats;
        EXPECT_NEAR(60.0 / (period * 0.005), heartRate, 5) << row << "\n" << btb;
      }
    EXPECT_GE(beats, 4) << btb;
  }
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace
