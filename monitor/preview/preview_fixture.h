// Test fixture of the preview window: a patient, a user and a configuration
// for the page's header, the window resources with the preview's, the
// session's and the preview keys' callbacks, and a printer on demand.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/archive/letter.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "common/report/letter_window.h"
#include "common/tests/temp_root.h"
#include "monitor/display/presentation_return.h"
#include "monitor/keys/preview_keys.h"
#include "monitor/preview/preview_window.h"
#include "monitor/session/session_callbacks.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_text.h"

namespace preview_test {

// Each test starts with no preview open, known flags and no letter, and gives the globals back
// afterwards. Callbacks and resources are loaded once per process; the globals are set anew for
// every test. Tests usually open a window through openLetter or gotoPreview and inspect it with
// text and blocked.
class PreviewWindow : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    monitor_test::initHeadlessGui();
    // The static initialiser runs on the first SetUp only, so later tests reuse the registered
    // callbacks and loaded resources.
    static const bool loaded = [] {
      registerSessionCallbacks();
      registerPreviewCallbacks();
      registerPreviewKeyCallbacks();
      for (const char* f : {"msgdbase.json", "save_dialogs.json", "windows.json"})
        ApLoadResources((std::string(TCD_SOURCE_DIR "/resources/tcdmonitor/") + f).c_str());
      ApLoadResources(TCD_SOURCE_DIR "/resources/common/letter.json");
      return true;
    }();
    (void)loaded;
    // A fixed language keeps the message texts the same whatever the environment of the test run.
    setenv("ABLANG", "en_US", 1);
    // Has to come before the assignments below, or TearDown would restore the test's values
    // instead of the earlier ones. A global newly changed here needs adding to this list.
    saved_.keep(CurrentPatient, CurrentUser, name_config, file_mode, fftTimerStarted, flag_monitoring, fftStarted,
                flag_preview, flag_preview_saved, flag_monitoring_saved, flag_letter_saved, flag_exit, flag_redo);
    CurrentPatient = FichePatient{};
    std::strcpy(CurrentPatient.Name, "MARTIN");
    std::strcpy(CurrentPatient.FirstName, "Anne");
    std::strcpy(CurrentPatient.ReferedBy, "Dr Petit");
    CurrentPatient.BirthDay = 1;
    CurrentPatient.BirthMonth = 1;
    CurrentPatient.BirthYear = 1960;
    CurrentPatient.sexe = 1;
    CurrentPatient.dateExam = 20261212;
    CurrentUser = FicheUser{};
    std::strcpy(CurrentUser.Name, "Durand");
    std::strcpy(CurrentUser.FirstName, "Paul");
    std::strcpy(CurrentUser.AddressL1, "Clinique du Parc");
    std::strcpy(name_config, "Carotids");
    // Neither 2 nor 3, so the preview leaves both its user and return buttons usable; a test of an
    // archive changes it before opening the window.
    file_mode = 1;
    fftTimerStarted = 0;
    flag_monitoring = 0;
    fftStarted = 0;
    flag_preview = 0;
    // Zero differs from both 2, saved, and 1, changed since, so a test must set 2 itself to
    // observe that transition.
    flag_preview_saved = flag_monitoring_saved = 0;
    flag_letter_saved = 0;
    flag_exit = flag_redo = 0;
    freeLetter();
  }
  void TearDown() override {
    // The windows go first, while the image and letter behind them still exist; those not opened
    // by the test are skipped.
    for (const char* m : {"save_letter", "dialog_letter", "Save_preview", "presentation"})
      if (PtWidget_t* w = ApWidget(m)) PtDestroyWidget(w);
    dialogBlock().end();
    freeBufferImage();
    freeLetter();
    // Comes after the window and letter cleanup, so flags changed by that cleanup are restored as
    // well.
    saved_.restore();
    TempRootTest::TearDown();
  }
  // The marker tells a missing widget apart from one with empty text.
  static std::string text(const char* widget) {
    PtWidget_t* w = ApWidget(widget);
    return w ? PtGetString(w, Pt_ARG_TEXT_STRING) : "<none>";
  }
  // False also for a missing widget, so it can't prove on its own that a button exists and is
  // usable.
  static bool blocked(const char* widget) {
    PtWidget_t* w = ApWidget(widget);
    return w && (PtWidgetFlags(w) & Pt_BLOCKED);
  }
  // A printer the print job finds ready.
  void printerReady() {
    // Plain directories under the test's own device root stand in for the printer's device
    // entries.
    for (const char* d : {"/dev/usb", "/dev/usbpar0", "/dev/printers"}) std::filesystem::create_directories(dev(d));
  }
  // The lone dash sends the extracted text to standard output; error messages are discarded.
  std::string pdfText(const std::string& pdf) { return run("pdftotext '" + pdf + "' - 2>/dev/null"); }
  int pdfPages(const std::string& pdf) {
    const std::string info = run("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; atoi then passes over the padding, so "Pages:   2"
    // gives 2. Without that line the result is -1.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  // Goes through the preview first, as the letter is opened from there; returns null when the text
  // widget doesn't exist.
  PtWidget_t* openLetter() {
    gotoPreview();
    on_letter(nullptr, nullptr, nullptr);
    return ApWidget("PtMultiTextLetter");
  }
  monitor_test::SavedGlobals saved_;
};

}  // namespace preview_test
