// The emboli level and record-mode dialogs: which fields each state lets the
// operator change, what OK and Enter take and keep, and the device file
// they write without losing its other sections.
#include "monitor/emboli/emboli_level.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/emboli/param_emb.h"
#include "common/records/device_options.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/state/event_list.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "platform/devroot.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

// ApLinkWindow is given a setup function that does nothing, as the tests need the window only as a
// parent for the dialogs.
int noSetup(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

const char* const kFields[] = {"PtNumericIntegerMinIntensityThreshold", "PtNumericIntegerMinEnergyThreshold",
                               "PtNumericFloatCorrelFactor", "PtNumericIntegerEmboliScaleValue",
                               "PtNumericIntegerLevelIncrement"};

// Gives each test its own temporary device root, a monitoring window, an empty event list and
// default settings, with acquisition and monitoring off. The tests then open a dialog, drive its
// widgets by name through td and check the globals and the device file.
class EmboliLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tcd_level_XXXXXX";
    root_ = mkdtemp(tmpl);
    // The device file path is resolved under this root, so the dialogs write into the temporary
    // directory. The home directory has to exist there for the file to be created.
    setenv("TCD_ROOT", root_.c_str(), 1);
    ::mkdir((root_ + "/home").c_str(), 0700);
    // The static initializer runs once per process, so the resources and callbacks are shared by
    // all the tests while the window is made anew for each.
    static const bool loaded = [] {
      monitor_test::initHeadlessGui();
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/emboli_module.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/event_dialogs.json");
      ApRegisterCallback("fillEmboleLevel", fillEmboleLevel);
      ApRegisterCallback("on_setLevelOK", on_setLevelOK);
      ApRegisterCallback("hotkeyEmboleLevel", hotkeyEmboleLevel);
      ApRegisterCallback("fillModeRecordMonit", fillModeRecordMonit);
      ApRegisterCallback("on_validModeRecordSpectrum", on_validModeRecordSpectrum);
      return true;
    }();
    (void)loaded;
    window_ = ApLinkWindow(nullptr, "monitoring", noSetup);
    // The globals are recorded before the defaults below overwrite them; a global that a test
    // newly changes belongs in this list.
    saved_.keep(CurrentParamEmb, monitorEmboli.counts, val_max_scale_embole, flagDontRecordArtefact,
                flagDontScrollOnArtefact, flagAutoGainEmb, flag_record_full_spectre, flag_monitoring, flag_embole,
                fftStarted, flag_window, flag_monitoring_saved);
    setHistogramPres();
    CurrentParamEmb = kDefaultParamEmb;
    td::dropAnswers();  // this test's alerts take this test's answers
    val_max_scale_embole = 200;
    flagDontRecordArtefact = flagDontScrollOnArtefact = flagAutoGainEmb = 0;
    flag_record_full_spectre = 1;
    flag_monitoring = 0;
    flag_embole = 0;
    fftStarted = 0;
    flag_monitoring_saved = 0;
    clearEventList();
  }
  void TearDown() override {
    // A test that stopped early can leave a dialog open, so both are destroyed here before their
    // parent window.
    for (const char* d : {"Set_Embole_Level", "ConfigRecordMonit"})
      if (PtWidget_t* w = ApWidget(d)) PtDestroyWidget(w);
    PtDestroyWidget(window_);
    clearEventList();
    monitorEmboli.counts = EmboliCounts{};
    CurrentParamEmb = kDefaultParamEmb;
    flagDontRecordArtefact = flagDontScrollOnArtefact = flagAutoGainEmb = 0;
    flag_record_full_spectre = 1;
    flag_monitoring = 0;
    flag_embole = 0;
    fftStarted = 0;
    flag_window = 0;
    flag_monitoring_saved = 0;
    // Comes after the assignments above, so the values from before the test win over the defaults.
    saved_.restore();
    std::system(("rm -rf " + root_).c_str());
  }
  monitor_test::SavedGlobals saved_;
  void open() { ASSERT_NE(ApCreateModule("Set_Embole_Level", window_, nullptr), nullptr); }
  // Reads the blocked flag alone, which is enough because the dialog sets it together with the
  // grey one.
  bool ghosted(const char* name) { return td::get(name, "blocked") == "1"; }
  std::string deviceFile() {
    std::ifstream in(platform::devicePath(kDeviceConfigFile));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool deviceFileExists() {
    struct stat st;
    return ::stat(platform::devicePath(kDeviceConfigFile).c_str(), &st) == 0;
  }
  // Appends an event to the list. The fixed energy of 500 passes the default energy threshold, so
  // in these tests the peak decides whether an event counts as an embolus.
  void addEvent(int peak, bool embolus) {
    EventRecord* r = createNewEvent();
    EventDetail* d = allocEventDetail();
    d->embole.peakDb = uint32_t(peak);
    d->embole.energy = 500;
    d->embole.embolus = embolus ? 1 : 0;
    r->type = embolus ? EVENT_EMBOLE : EVENT_ARTEFACT;
    // Times grow with the position: 100 for the first event, 200 for the second.
    r->time = 100 * (nb_event + 1);
    r->number = uint32_t(nb_event);
    r->detail = d;
    // The index is raised last, because the time and number above are derived from its old value.
    tab_event[nb_event++] = r;
  }
  std::string root_;
  PtWidget_t* window_ = nullptr;
};

TEST_F(EmboliLevel, FieldsAreGhostedByTheStateOfTheMonitoring) {
  struct Case {
    int monitoring, fft, embole;
    // The flag detection expects the numeric fields to be ghosted, which takes all three inputs at
    // 1; recordFields follows monitoring alone.
    bool detection, recordFields;
  } cases[] = {{0, 1, 1, false, false}, {1, 1, 1, true, true}, {1, 1, 0, false, true}, {1, 0, 1, false, true},
               {0, 0, 0, false, false}};
  for (const Case& c : cases) {
    flag_monitoring = c.monitoring;
    fftStarted = c.fft;
    flag_embole = c.embole;
    open();
    // Names the failing case by its three inputs, for example 101 for a stopped monitoring with
    // detection on.
    SCOPED_TRACE(std::to_string(c.monitoring) + std::to_string(c.fft) + std::to_string(c.embole));
    EXPECT_EQ(flag_window, 1);
    EXPECT_EQ(ghosted("PtNumericIntegerMinIntensityThreshold"), c.detection);
    EXPECT_EQ(ghosted("PtNumericIntegerLevelIncrement"), c.detection);
    EXPECT_EQ(ghosted("PtNumericIntegerEmboliScaleValue"), c.detection);
    // This field is ghosted for either reason: the case 1, 0, 1 has no live detection, yet the
    // monitoring alone blocks it.
    EXPECT_EQ(ghosted("PtNumericFloatCorrelFactor"), c.detection || c.recordFields);
    EXPECT_EQ(ghosted("PtToggleButtonAutoGainEmb"), c.recordFields);
    EXPECT_EQ(ghosted("PtToggleButtonDontRecordArtefact"), c.recordFields);
    EXPECT_FALSE(ghosted("PtToggleButtonDontScrollOnArtefact"));
    // The default artefactLow of 0.5 is shown as (1 - 0.5) * 100.
    EXPECT_EQ(td::get("PtNumericFloatCorrelFactor", "numeric_value"), "50");
    // Closing the dialog makes the next case open a new one, filled from its own state.
    ASSERT_TRUE(td::click("PtButtonCancelEmboleLevel"));
    EXPECT_EQ(flag_window, 0);
  }
}

TEST_F(EmboliLevel, OkTakesTheValuesAndWritesTheSwitchesKeepingTheFile) {
  // The file starts with keys that the emboli dialog does not write, to show below that they
  // survive the update.
  std::ofstream(platform::devicePath(kDeviceConfigFile))
      << "[Ondix]\nType doppler = 3\nMode record spectre = 1\n[Sondes]\nSonde 4M = off\n";
  open();
  // 100 is the edge value: the lower bound becomes 0 and the upper one takes the fixed 100 instead
  // of a reciprocal.
  ASSERT_TRUE(td::set("PtNumericFloatCorrelFactor", "numeric_value", "100"));
  ASSERT_TRUE(td::set("PtNumericIntegerEmboliScaleValue", "numeric_value", "350"));
  ASSERT_TRUE(td::set("PtNumericIntegerLevelIncrement", "numeric_value", "4"));
  ASSERT_TRUE(td::click("PtToggleButtonDontScrollOnArtefact"));
  ASSERT_TRUE(td::click("PtToggleButtonAutoGainEmb"));
  ASSERT_TRUE(td::click("PtButtonOKEmboleLevel"));
  // The unary plus yields a plain value, so the macro binds no reference to the struct's field.
  EXPECT_EQ(+CurrentParamEmb.artefactLow, 0.0);
  EXPECT_EQ(+CurrentParamEmb.artefactHigh, 100.0);
  EXPECT_EQ(+CurrentParamEmb.classWidth, 4);
  EXPECT_EQ(val_max_scale_embole, 350);
  EXPECT_EQ(td::get("PtTrendEmbole", "trend_max"), "350");
  EXPECT_EQ(flagDontScrollOnArtefact, 1);
  EXPECT_EQ(flagAutoGainEmb, 1);
  EXPECT_EQ(td::get("PtLabelIntEmb2", "text_string"), "14");  // the third class from 6 dB in steps of 4
  // The keys are read back; the other sections stay.
  resetConfigOndix();
  ASSERT_EQ(readConfigOndixInFile(), 1);
  EXPECT_EQ(flagDontScrollOnArtefact, 1);
  EXPECT_EQ(flagAutoGainEmb, 1);
  EXPECT_EQ(flagDontRecordArtefact, 0);
  // This value and flag_4M below come from the lines written at the start of the test, so the save
  // kept both sections.
  EXPECT_EQ(type_doppler, 3);
  EXPECT_EQ(flag_4M, 0);
  EXPECT_EQ(flag_record_full_spectre, 1);
}

TEST_F(EmboliLevel, OkWhileRecordingLiveChangesNothing) {
  flag_monitoring = 1;
  fftStarted = 1;
  open();
  // With flag_embole at 0 this field is not ghosted even though the recording is live, so the new
  // value does reach the widget and it is the OK handler that has to ignore it.
  ASSERT_TRUE(td::set("PtNumericIntegerMinIntensityThreshold", "numeric_value", "15"));
  ASSERT_TRUE(td::click("PtToggleButtonDontScrollOnArtefact"));
  ASSERT_TRUE(td::click("PtButtonOKEmboleLevel"));
  EXPECT_EQ(+CurrentParamEmb.threshold, 6);
  EXPECT_EQ(flagDontScrollOnArtefact, 0);
  EXPECT_FALSE(deviceFileExists());
  EXPECT_EQ(flag_window, 0);
  // Enter neither: the counts of the interrupt thread are left alone.
  monitorEmboli.counts.nb_tot_embole = 7;
  open();
  ASSERT_TRUE(td::set("PtNumericIntegerMinIntensityThreshold", "numeric_value", "15"));
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(ApWidget("Set_Embole_Level"), nullptr);
  EXPECT_EQ(+CurrentParamEmb.threshold, 6);
  // A recount starts by clearing the counts and the event list is empty, so the 7 survives only if
  // Enter skipped the recount.
  EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, 7);
}

TEST_F(EmboliLevel, RaisedThresholdOnAStoppedRecordingAsksAndRecounts) {
  flag_monitoring = 1;
  flag_monitoring_saved = 2;
  addEvent(10, true);
  addEvent(30, true);
  // At the default threshold of 6 both peaks, 10 and 30, count.
  redrawHistogram();
  ASSERT_EQ(monitorEmboli.counts.nb_tot_embole, 2);
  struct Answer {
    const char* button;
    int counted;
  } answers[] = {{"1", 2}, {"2", 2}, {"3", 1}};  // Cancel, No, Yes
  // Takes the values 12, 13 and 14 over the three passes. Each differs from the 6 restored at the
  // end of a pass, so each OK sees a change and asks.
  int threshold = 12;
  for (const Answer& a : answers) {
    redrawHistogram();
    open();
    ASSERT_TRUE(td::set("PtNumericIntegerMinIntensityThreshold", "numeric_value", std::to_string(threshold++)));
    const uint64_t alerts = td::dialogs();
    // The answer is queued before the click because the alert is modal and needs it while the
    // click is still being handled.
    td::answer(a.button);
    ASSERT_TRUE(td::click("PtButtonOKEmboleLevel"));
    EXPECT_EQ(td::dialogs(), alerts + 1) << a.button;
    // Cancel and No keep the old count of 2 although the new threshold is stored; Yes recounts at
    // 14, where the peak of 10 drops out and only 30 remains.
    EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, a.counted) << a.button;
    CurrentParamEmb.threshold = 6;
  }
  EXPECT_EQ(static_cast<EventDetail*>(tab_event[0]->detail)->embole.embolus, 0);  // below: not valid
  // The first OK took the saved state from 2 to 1, and the later ones leave it there.
  EXPECT_EQ(flag_monitoring_saved, 1);
  // Only the energy threshold changed: asked as well.
  open();
  // The intensity field still holds the current 6, so the energy field alone has to raise the
  // question. That works only because the recording is stopped.
  ASSERT_TRUE(td::set("PtNumericIntegerMinEnergyThreshold", "numeric_value", "400"));
  const uint64_t alerts = td::dialogs();
  td::answer("2");
  ASSERT_TRUE(td::click("PtButtonOKEmboleLevel"));
  EXPECT_EQ(td::dialogs(), alerts + 1);
}

TEST_F(EmboliLevel, EnterRecountsWithoutAskingAndWritesNoFile) {
  flag_monitoring = 1;
  addEvent(10, true);
  addEvent(30, true);
  redrawHistogram();
  open();
  // 20 lies between the two peaks, so the recount keeps the event of 30 and drops the one of 10.
  ASSERT_TRUE(td::set("PtNumericIntegerMinIntensityThreshold", "numeric_value", "20"));
  ASSERT_TRUE(td::click("PtToggleButtonDontScrollOnArtefact"));
  const uint64_t alerts = td::dialogs();
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(td::dialogs(), alerts);
  EXPECT_EQ(ApWidget("Set_Embole_Level"), nullptr);
  EXPECT_EQ(+CurrentParamEmb.threshold, 20);
  EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, 1);
  // Enter reads the numeric fields but not the switches, so the clicked toggle is lost when the
  // dialog closes.
  EXPECT_EQ(flagDontScrollOnArtefact, 0);
  EXPECT_FALSE(deviceFileExists());
}

TEST_F(EmboliLevel, RecordModeRoundTrip) {
  std::ofstream(platform::devicePath(kDeviceConfigFile)) << "[Emboli]\nautoGainEmb = 1\n";
  for (int full : {0, 1}) {
    ASSERT_NE(ApCreateModule("ConfigRecordMonit", window_, nullptr), nullptr);
    // The first pass opens with the fixture's mode 1, the second with the 0 stored by the first,
    // so both displays of the toggle are checked.
    EXPECT_EQ(td::get("PtToggleButtonRecordFullSpectrum", "set"), flag_record_full_spectre == 1 ? "1" : "0");
    EXPECT_EQ(flag_window, 1);
    ASSERT_TRUE(td::click(full ? "PtToggleButtonRecordFullSpectrum" : "PtToggleButtonRecordOnlyEnvelop"));
    ASSERT_TRUE(td::click("PtButtonOKModeRecordSpectrum"));
    EXPECT_EQ(flag_window, 0);
    EXPECT_EQ(flag_record_full_spectre, full);
    // 7 is neither mode, so the value checked next can only have come from the file.
    flag_record_full_spectre = 7;
    ASSERT_EQ(readConfigOndixInFile(), 1);
    EXPECT_EQ(flag_record_full_spectre, full);
    // The emboli key written before the loop is still there after each save of the record mode.
    EXPECT_EQ(flagAutoGainEmb, 1);
  }
  // Cancel keeps the mode.
  ASSERT_NE(ApCreateModule("ConfigRecordMonit", window_, nullptr), nullptr);
  ASSERT_TRUE(td::click("PtToggleButtonRecordOnlyEnvelop"));
  ASSERT_TRUE(td::click("PtButtonCancelModeRecordSpectrum"));
  // The loop ended with mode 1; the click changed only the widget, and closing without OK never
  // reads it.
  EXPECT_EQ(flag_record_full_spectre, 1);
  flagAutoGainEmb = 0;
}

TEST_F(EmboliLevel, UnwritableDeviceFileKeepsTheSettingsForThisRun) {
  ::rmdir((root_ + "/home").c_str());  // nowhere to create it
  flagDontScrollOnArtefact = 1;
  // With the directory gone, opening for update and creating the file both fail, which is the case
  // that returns false.
  EXPECT_FALSE(writeEmboleSettingsInFile());
  flag_record_full_spectre = 0;
  EXPECT_FALSE(writeModeRecordSpectrumInFile());
  // A failed save does not roll the setting back; the new mode stays in memory.
  EXPECT_EQ(flag_record_full_spectre, 0);
  flagDontScrollOnArtefact = 0;
}

}  // namespace
