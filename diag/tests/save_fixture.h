// A live examination ready to be saved: a device root of its own, the save
// dialogs loaded (headless), a patient, a user, three vessels of which two
// are stored with their vessel files.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/records/fiche_patient.h"
#include "diag/exam/current_cards.h"
#include "diag/exam/proto_model.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/save/leave_question.h"
#include "diag/save/save_callbacks.h"
#include "diag/save/save_names.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/stored_exam.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

// Gives each test the same never-saved live session, held partly in process-wide globals and
// partly in files. The suite set-up starts the toolkit and loads the dialogs once; SetUp then
// resets the globals, hands the examination from makeExam to proto_current and writes two files
// under the names its first two vessels carry. TearDown frees whatever the examination globals
// point to by then. The static helpers turn results into strings and counts for assertions.
class SaveExamTest : public DiagRootTest {
 protected:
  static void SetUpTestSuite() {
    // Set before PtInit so that it is already in the environment when the toolkit starts; the last
    // argument replaces an inherited value.
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    registerSaveCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag/save_dialogs.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag/msgdbase.json");
  }

  void SetUp() override {
    DiagRootTest::SetUp();
    mode_archive = 1;
    flag_archive = 0;
    flag_snapshot = 0;
    modeReadOnly = 1;
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    setWorkingSetDir(DIR_RESTORE_EXAM);
    // State and name are kept per kind, so all three are reset, or a test would inherit them from
    // an earlier one.
    for (int kind : {KIND_EXAM, KIND_SNAPSHOT, KIND_FULL}) {
      setSavedState(kind, STATE_NEVER_SAVED);
      saveCurrentNameArchive(kind, "");
    }
    mode_save_exam = KIND_EXAM;
    flag_exit = flag_exam_not_saved = flag_exam_modified = flag_cancel_exit = 0;
    CurrentPatient = FichePatient{};
    CurrentUser = FicheUser{};
    std::strcpy(CurrentUser.Name, "Martin");
    std::strcpy(CurrentUser.FirstName, "Claire");
    // Ownership leaves the unique_ptr here; from now on only freeProto in TearDown releases the
    // examination.
    proto_current = makeExam().release();
    writeFile("/home/RestoreExam/file_vaisseau0", "vessel zero");
    writeFile("/home/RestoreExam/file_vaisseau1", "vessel one");
  }

  void TearDown() override {
    freeProto(proto_current);
    freeProto(proto_Archive);
    // A test may set these; left in place they would reach the next test in the process.
    unsetenv("TCD_CARD_CANCEL");
    unsetenv("TCD_CARD_PATIENT");
    DiagRootTest::TearDown();
  }

  // "Carotid": ICA right and ICA left stored, MCA not acquired.
  static std::unique_ptr<Exam> makeExam() {
    auto exam = std::make_unique<Exam>();
    std::strcpy(exam->head.name, "Carotid");
    exam->vessels.emplace_back(create_exam("ICA", SIDE_RIGHT));
    exam->vessels.emplace_back(create_exam("ICA", SIDE_LEFT));
    exam->vessels.emplace_back(create_exam("MCA", SIDE_NONE));
    for (int i = 0; i < 2; ++i) {
      Vessel& v = *exam->vessels[i];
      v.v.acquired = 1;
      std::snprintf(v.v.file_name, sizeof v.v.file_name, "file_vaisseau%d", i);
      v.blocks.resize(NB_BLOCKS_VESSEL);
      // Block 5 holds 5 in the first vessel and 1005 in the second, so mixed-up vessels show on
      // reading back.
      for (int b = 0; b < NB_BLOCKS_VESSEL; ++b) v.blocks[b].w[0] = static_cast<uint16_t>(b + 1000 * i);
      v.param.indice[0].value_p = 0.5f + i;
    }
    for (auto& v : exam->vessels) {
      v->param.version = 2;
      v->param.probefrequency = 2;
    }
    exam->head.nb_vaisseau = 3;
    auto patient = std::make_shared<FichePatient>();
    std::strcpy(patient->Name, "DURAND");
    std::strcpy(patient->FirstName, "Marie");
    patient->dateExam = 20200101;
    exam->patient = patient;
    exam->user = std::make_shared<FicheUser>();
    searchAllVisavis(exam.get());
    return exam;
  }

  // Stops at n bytes, so a field filled to its end without a terminator is not overrun.
  static std::string field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }
  static std::string nameOf(int kind) {
    char name[21] = {};
    getCurrentNameArchive(kind, name);
    return name;
  }
  static std::string archive(const std::string& name) { return "/home/ArchiveExam/" + name; }

  // Overlapping matches count, as the search moves on by one character: "aa" occurs twice in
  // "aaa".
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};
