// The Doppler window's command table run in-process on the simulated board:
// from a state (current vessel, live or frozen) a key or button leads to a
// vessel list, an acquisition state, the board's last start or stop, and
// whether the review window opened. Questions are answered from a script.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/display/spectre_image.h"
#include "common/processing/param_spectre.h"
#include "devlib/board_channel.h"
#include "devlib/tests/board_fixture.h"
#include "diag/acquisition/fft_control.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/dialogs/add_same_next_dialog.h"
#include "diag/dialogs/vessel_dialog.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/load_protocol.h"
#include "diag/files/settings.h"
#include "diag/flow/examination_flow.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/processing/column_processing.h"
#include "diag/review/review_keys.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/tests/answer_dialog.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_resources.h"

namespace {

// A test builds a small examination with loadExam, brings a vessel to a state with enter, sends
// commands through on_commandDopp with key, button or progress, and compares the text of
// vessels(), the acquisition flag and the board log. The program's state is global, so SetUp gives
// the parts used here known values.
class CommandTableTest : public testboard::BoardTest {
 protected:
  // The window and its resources are made once and shared by the tests, which is why TearDown
  // destroys the review and clears Pt_BLOCKED by hand.
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    ApClearResources();
    registerFlowCallbacks();
    registerVesselDialogCallbacks();
    registerAddSameNextCallbacks();
    registerReviewKeyCallbacks();
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag"), 0);
    ASSERT_NE(ApLinkWindow(nullptr, "doppler", nullptr), nullptr);
  }

  void SetUp() override {
    BoardTest::SetUp();
    std::filesystem::create_directories(root_ / "home/RestoreExam");
    std::filesystem::create_directories(root_ / "home/config");
    setWorkingSetDir(DIR_RESTORE_EXAM);
    // The length comes first, then the tables built for it, then the clearing of the columns.
    buff_spectre_length = BUFF_SPECTRE_SHORT;
    initRingTables();
    clearRings();
    initStructParamSpectre(CurrentParamSpectre);
    initCurrentPenRecords();
    initColumnProcessing();
    modeReadOnly = 0;
    mode_archive = 1;
    flag_archive = 0;
    modeProto = 1;
    addV_HP = 0;
    // -1 means that there is no vessel to go back to after an added one; addV_HP is 0 in the same
    // state.
    index_restoreHP = -1;
    token_end_job = 0;
    fftTimerStarted = 0;
    // A setting of the program: put aside here and put back in TearDown.
    kept_name_vessel_ = flag_name_vessel;
    flag_name_vessel = 0;
    // With these two values Save & Next goes on to the following vessel without a question; the
    // dialog test changes both.
    mode_next_vessel = 1;
    flag_ask_next_vessel = 0;
    // Added vessels get this name, so they appear as -/N in the expected lists.
    std::strcpy(label_no_name_vessel, "-");
  }

  void TearDown() override {
    // Acquisition stops before the examination it works on is freed.
    if (fftStarted.load() == 1) stopFFT();
    if (PtWidget_t* review = ApWidget("presentation")) PtDestroyWidget(review);
    PtSetResource(ApWidget("doppler"), Pt_ARG_FLAGS, 0L, Pt_BLOCKED);
    freeProto(proto_current);
    flag_name_vessel = kept_name_vessel_;
    BoardTest::TearDown();
  }
  int kept_name_vessel_ = 0;

  // MCA right and left, then the basilar artery without side.
  void loadExam(bool explorer = false, int unpaired = 0) {
    // Tests that loop over cases call this again, so the earlier examination is released before
    // the pointer is replaced.
    freeProto(proto_current);
    auto* exam = new Exam();
    std::strcpy(exam->head.name, "Table");
    exam->head.flag_explorer = explorer ? 1 : 0;
    std::vector<std::pair<const char*, int>> list{{"MCA", SIDE_RIGHT}, {"MCA", SIDE_LEFT}, {"BA", SIDE_NONE}};
    // Replaces the three vessels: 50 gives a list of fifty BA without side.
    if (unpaired) list.assign(static_cast<size_t>(unpaired), {"BA", SIDE_NONE});
    for (auto [name, side] : list) {
      Vessel* v = create_exam(name, side);
      v->param = CurrentPen2M;
      exam->vessels.emplace_back(v);
    }
    exam->head.nb_vaisseau = static_cast<uint32_t>(list.size());
    // Runs after the list is complete, since MCA right is added before its left partner exists.
    searchAllVisavis(exam);
    proto_current = exam;
    proto_Archive = nullptr;
  }

  // "live" or "frozen" on vessel k.
  void enter(const std::string& state, int k) {
    launchVessel(k);
    // A failure here leaves enter alone; the test that called it goes on.
    ASSERT_EQ(fftStarted.load(), 1);
    if (state == "frozen") stopAcquisition();
  }

  // Hands the handler a hotkey event of the kind a key press gives, and returns the handler's own
  // result. repeat stands for a key held down.
  static int key(uint32_t sym, bool repeat = false, uint32_t mods = 0) {
    PhEvent_t ev{};
    ev.type = Ph_EV_KEY;
    ev.data.key.key_sym = ev.data.key.key_cap = sym;
    ev.data.key.key_mods = mods;
    ev.data.key.key_flags = Pk_KF_Key_Down | Pk_KF_Sym_Valid | (repeat ? Pk_KF_Key_Repeat : 0);
    PtCallbackInfo_t cb{};
    cb.reason = Pt_CB_HOTKEY;
    cb.event = &ev;
    return on_commandDopp(ApWidget("doppler"), nullptr, &cb);
  }
  // Return on a frozen vessel: the rename dialog, cancelled.
  static int renameCancelled() {
    // The key is sent inside answerDialog, so its result is carried out through the captured r.
    int r = 0;
    answerDialog("editVaisseau", [&] { r = key(Pk_Return); }, [] { td::click("PtButtonCancelV"); }, "PtButtonCancelV");
    return r;
  }
  static int button(const char* name) {
    PtCallbackInfo_t cb{};
    cb.reason = Pt_CB_ACTIVATE;
    return on_commandDopp(ApWidget(name), nullptr, &cb);
  }
  // The gauge counts vessels from 1: progress(3) leads to index 2. The new value is set on the
  // widget before the handler is called.
  static int progress(int value) {
    PtWidget_t* bar = ApWidget("PtProgressProto");
    PtSetResource(bar, Pt_ARG_GAUGE_VALUE, static_cast<long>(value), 0);
    PtCallbackInfo_t cb{};
    cb.reason = Pt_CB_SLIDER_MOVED;
    cb.reason_subtype = 8;
    return on_commandDopp(bar, nullptr, &cb);
  }

  // "MCA/R*a": name, side, current, acquired.
  static std::string vessels() {
    std::ostringstream out;
    const Exam* exam = currentExam();
    for (size_t i = 0; i < exam->vessels.size(); ++i) {
      const Vaisseau& v = exam->vessels[i]->v;
      // sideOf picks a letter by position: 1 gives R, 2 gives L, 3 gives N.
      out << (i ? " " : "") << v.name << "/" << "?RLN"[sideOf(v)];
      if (static_cast<int>(i) == index_exam_current) out << "*";
      if (v.acquired) out << "a";
    }
    return out.str();
  }

  // The board's last start or stop of the Doppler since log entry `from`.
  std::string boardSince(size_t from) {
    // Stays "-" when no start or stop was sent. A later command overwrites an earlier one, so a
    // stop followed by a start reads as "start".
    std::string last = "-";
    const auto log = board().log().entries();
    for (size_t i = from; i < log.size(); ++i) {
      // Other kinds of entry are passed over, so b is compared for frames alone.
      if (log[i].kind != "frame") continue;
      if (log[i].b == CMD_START_FFT) last = "start";
      if (log[i].b == CMD_STOP_FFT) last = "stop";
    }
    return last;
  }

  static bool reviewOpen() {
    PtWidget_t* review = ApWidget("presentation");
    // A widget may exist without being realized, so both are asked; a missing one gives false
    // before the second call.
    return review && PtWidgetIsRealized(review);
  }
};

// In the rows below F25 acts as Save & Next, F26 acquires again and F30 leads to the review.
constexpr uint32_t F25 = 0xF0D6, F26 = 0xF0D7, F30 = 0xF0DB;

// Runs one command per row from a fresh examination. Three rules show in the rows: moving on from
// a frozen vessel stores it, moving on from a live one does not, and a repeated key changes
// nothing.
TEST_F(CommandTableTest, KeysAndButtonsFromEachState) {
  struct Row {
    const char* what;
    const char* state;
    int vessel;
    std::function<int()> trigger;
    const char* answer;  // the question's button, "" when none is expected
    const char* vessels;
    int live;
    const char* board;
    bool review;
  };
  // Reading one row: F6 on frozen vessel 0 stores it (a), moves the star to MCA/L and starts
  // acquisition, giving "MCA/Ra MCA/L* BA/N", live 1 and "start". At the end of the protocol the
  // question's buttons 1, 2 and 3 finish, return and add a vessel.
  const Row rows[] = {
      {"space freezes", "live", 0, [] { return key(' '); }, "", "MCA/R* MCA/L BA/N", 0, "stop", false},
      {"repeated space does not freeze", "live", 0, [] { return key(' ', true); }, "", "MCA/R* MCA/L BA/N", 1, "-", false},
      {"freeze button", "live", 1, [] { return button("PtButtonFreezeSaveDopp"); }, "", "MCA/R MCA/L* BA/N", 0, "stop", false},
      {"F25 saves and goes next", "frozen", 0, [] { return key(F25); }, "", "MCA/Ra MCA/L* BA/N", 1, "start", false},
      {"Save & Next button", "frozen", 1, [] { return button("PtButtonFreezeSaveDopp"); }, "", "MCA/R MCA/La BA/N*", 1, "start", false},
      {"F6 stores and goes next", "frozen", 0, [] { return key(Pk_F6); }, "", "MCA/Ra MCA/L* BA/N", 1, "start", false},
      {"F6 live goes next without storing", "live", 0, [] { return key(Pk_F6); }, "", "MCA/R MCA/L* BA/N", 1, "start", false},
      {"F5 stores and goes back", "frozen", 1, [] { return key(Pk_F5); }, "", "MCA/R* MCA/La BA/N", 1, "start", false},
      {"Previous on the first vessel", "live", 0, [] { return button("PtButtonPreviousDopp"); }, "1", "MCA/R* MCA/L BA/N", 1, "start", false},
      {"repeated F6 is ignored", "frozen", 0, [] { return key(Pk_F6, true); }, "", "MCA/R* MCA/L BA/N", 0, "-", false},
      {"end of protocol: finish", "frozen", 2, [] { return key(' '); }, "1", "MCA/R MCA/L BA/N*a", 0, "-", true},
      {"end of protocol: return", "frozen", 2, [] { return key(' '); }, "2", "MCA/R MCA/L BA/N*a", 0, "stop", false},
      {"end of protocol: add vessel", "frozen", 2, [] { return key(' '); }, "3", "MCA/R MCA/L BA/Na -/N*", 1, "start", false},
      {"end of protocol from Next while live", "live", 2, [] { return key(Pk_F6); }, "2", "MCA/R MCA/L BA/N*", 1, "start", false},
      {"Insert adds a same vessel", "frozen", 0, [] { return key(Pk_Insert); }, "", "MCA/Ra MCA+/R* MCA/L BA/N", 1, "start", false},
      {"Add same button", "frozen", 1, [] { return button("PtButtonAddSameVessel"); }, "", "MCA/R MCA/La MCA+/L* BA/N", 1, "start", false},
      {"Return adds outside the protocol", "live", 1, [] { return key(Pk_Return); }, "", "MCA/R MCA/L BA/N -/N*", 1, "start", false},
      {"Return on a frozen vessel renames", "frozen", 1, [] { return renameCancelled(); }, "", "MCA/R MCA/L* BA/N", 0, "-",
       false},
      {"F26 frozen acquires again", "frozen", 0, [] { return key(F26); }, "", "MCA/R* MCA/L BA/N", 1, "start", false},
      {"Redo button", "frozen", 1, [] { return button("PtButtonSigneDopp"); }, "", "MCA/R MCA/L* BA/N", 1, "start", false},
      {"F1 live is left to the settings keys", "live", 0, [] { return key(Pk_F1); }, "", "MCA/R* MCA/L BA/N", 1, "-", false},
      {"Escape frozen stores and reviews", "frozen", 1, [] { return key(Pk_Escape); }, "", "MCA/R MCA/L*a BA/N", 0, "-", true},
      {"F30 live reviews without storing", "live", 0, [] { return key(F30); }, "", "MCA/R* MCA/L BA/N", 0, "stop", true},
      {"Ctrl+P reviews", "frozen", 0, [] { return key('p', false, Pk_KM_Ctrl); }, "", "MCA/R*a MCA/L BA/N", 0, "-", true},
      {"progress bar stores and jumps", "frozen", 0, [] { return progress(3); }, "", "MCA/Ra MCA/L BA/N*", 1, "start", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    loadExam();
    enter(r.state, r.vessel);
    const uint64_t dialogs = td::dialogs();
    // Queued before the trigger, because the question comes up and is answered inside it.
    if (*r.answer) td::answer(r.answer);
    // Taken after enter, so that the start and stop it causes are not counted.
    const size_t from = board().log().entries().size();
    r.trigger();
    EXPECT_EQ(td::dialogs() - dialogs, *r.answer ? 1u : 0u);
    EXPECT_EQ(vessels(), r.vessels);
    EXPECT_EQ(fftStarted.load(), r.live);
    EXPECT_EQ(boardSince(from), r.board);
    EXPECT_EQ(reviewOpen(), r.review);
    // SetUp and TearDown run once for the whole test, so each row clears up for the next one
    // itself.
    if (fftStarted.load() == 1) stopFFT();
    if (PtWidget_t* review = ApWidget("presentation")) PtDestroyWidget(review);
    PtSetResource(ApWidget("doppler"), Pt_ARG_FLAGS, 0L, Pt_BLOCKED);
    token_end_job = 0;
  }
}

// Nothing stored: quitting leaves the program (in a child process).
TEST_F(CommandTableTest, QuitWithNothingStoredLeavesTheProgram) {
  // This style runs the test program anew for each child instead of continuing from a bare fork,
  // which suits a process with an acquisition thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  loadExam();
  enter("live", 0);
  // The exit happens in the child, so the second statement finds this process unchanged.
  EXPECT_EXIT(button("PtButtonQuit"), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(key(Pk_Escape), ::testing::ExitedWithCode(0), "");
}

// The add-same-or-next dialog: recorded in the settings when opened for the
// choice only, launched when opened by Save & Next.
TEST_F(CommandTableTest, AddSameOrNextDialog) {
  loadExam();
  enter("frozen", 0);
  // The menu key opens it for the choice only.
  answerDialog(
      "addSameNext", [] { key('c'); },
      [] {
        td::click("PtToggleButtonAddSame");
        td::click("PtToggleButtonAskNextVessel");
        td::click("PtButtonAddNextVesselOK");
      },
      "PtButtonAddNextVesselCancel");
  EXPECT_EQ(flag_add_vessel_real, 0);
  // Opens the dialog directly, sets both toggles to the given states and calls the handler as if
  // OK or Cancel had been pressed; the handler must also have closed the dialog.
  const auto choose = [](bool same, bool always, bool ok) {
    ASSERT_NE(ApCreateModule("addSameNext", ApWidget("doppler"), nullptr), nullptr);
    PtSetResource(ApWidget("PtToggleButtonAddSame"), Pt_ARG_FLAGS, same ? Pt_SET : 0L, Pt_SET);
    PtSetResource(ApWidget("PtToggleButtonAskNextVessel"), Pt_ARG_FLAGS, always ? Pt_SET : 0L, Pt_SET);
    on_launchNextVessel(ApWidget(ok ? "PtButtonAddNextVesselOK" : "PtButtonAddNextVesselCancel"), nullptr, nullptr);
    EXPECT_EQ(ApWidget("PtButtonAddNextVesselOK"), nullptr);
  };
  EXPECT_EQ(mode_next_vessel, 0);
  EXPECT_EQ(flag_ask_next_vessel, 1);
  // Set to the opposite values, so the 0 and 1 expected next must come from the file.
  mode_next_vessel = 1;
  flag_ask_next_vessel = 0;
  EXPECT_EQ(readModeNextVesselInFile(), 0);
  EXPECT_EQ(mode_next_vessel, 0);
  EXPECT_EQ(flag_ask_next_vessel, 1);
  // Making the choice alone neither stores the vessel nor starts acquisition.
  EXPECT_EQ(vessels(), "MCA/R* MCA/L BA/N");
  EXPECT_EQ(fftStarted.load(), 0);

  // Asked on Save & Next: the vessel is stored, the choice is launched.
  answerDialog(
      "addSameNext", [] { key(' '); }, [] { td::click("PtButtonAddNextVesselCancel"); },
      "PtButtonAddNextVesselCancel");
  EXPECT_EQ(flag_add_vessel_real, 1);
  EXPECT_EQ(vessels(), "MCA/R*a MCA/L BA/N");
  choose(true, true, true);
  EXPECT_EQ(vessels(), "MCA/Ra MCA+/R* MCA/L BA/N");
  EXPECT_EQ(fftStarted.load(), 1);
  // The launched choice holds for the examination, not in the settings.
  EXPECT_EQ(flag_ask_next_vessel, 0);
  // The file still holds the 1 saved by the first part of the test.
  EXPECT_EQ(readModeNextVesselInFile(), 0);
  EXPECT_EQ(flag_ask_next_vessel, 1);
}

// An unnamed vessel is named once stored when the settings ask for it; the
// progress bar stores without asking.
TEST_F(CommandTableTest, NamingAfterStore) {
  struct Case {
    const char* what;
    int ask;
    std::function<int()> trigger;
    int confirmed;  // 1: the naming dialog opens (its "Default" keeps the name)
  } cases[] = {
      {"Save & Next asks", 1, [] { return key(' '); }, 1},
      {"Next asks", 1, [] { return key(Pk_F6); }, 1},
      {"not asked when the settings say so", 0, [] { return key(' '); }, 0},
      {"progress bar never asks", 1, [] { return progress(2); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadExam();
    // An unconfirmed name is one condition for asking; flag_name_vessel is the other.
    currentExam()->vessels[0]->v.name_confirmed = 0;
    flag_name_vessel = c.ask;
    enter("frozen", 0);
    // answerDialog is used where a dialog is expected; elsewhere the trigger runs bare.
    if (c.confirmed)
      answerDialog("editVaisseau", [&] { c.trigger(); }, [] { td::click("PtButtonCancelV"); }, "PtButtonCancelV");
    else
      c.trigger();
    EXPECT_EQ(currentExam()->vessels[0]->v.acquired, 1);
    // Closing the dialog confirms the name, so without a dialog this stays 0.
    EXPECT_EQ(currentExam()->vessels[0]->v.name_confirmed, c.confirmed);
    EXPECT_EQ(flag_rename_vessel, 0);
    if (fftStarted.load() == 1) stopFFT();
  }
}

// An examination reopened with its vessel files: vessels without a spectrum
// are shown empty, nothing is acquired, added or stored.
TEST_F(CommandTableTest, ArchiveWithVesselFilesIsOnlyWalked) {
  loadExam();
  // The examination changes from current to archive, and back at the end so that TearDown frees it
  // through proto_current.
  proto_Archive = proto_current;
  proto_current = nullptr;
  flag_archive = 2;
  mode_archive = 2;
  // Taken before the first launch, so the whole walk must leave the board without a start or stop.
  const size_t from = board().log().entries().size();
  launchVessel(0);
  EXPECT_EQ(state_instrument, 2);
  EXPECT_EQ(td::get("PtButtonFreezeSaveDopp", "blocked"), "1");
  EXPECT_EQ(td::get("PtButtonSigneDopp", "text_string"), "Playback");
  EXPECT_EQ(td::get("PtButtonAddSameVessel", "blocked"), "1");
  key(' ');
  key(Pk_Insert);
  EXPECT_EQ(vessels(), "MCA/R* MCA/L BA/N");
  key(Pk_F6);
  key(Pk_F6);
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/N*");
  // Past the last vessel of an archive: a message, no question.
  const uint64_t dialogs = td::dialogs();
  // The message also counts as a dialog and takes a queued answer.
  td::answer("1");
  key(Pk_F6);
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/N*");
  EXPECT_EQ(boardSince(from), "-");
  EXPECT_EQ(fftStarted.load(), 0);
  EXPECT_FALSE(std::filesystem::exists(root_ / "home/RestoreExam/restoreExam.safe"));
  proto_current = proto_Archive;
  proto_Archive = nullptr;
}

// A stored vessel: quitting while acquiring goes to the review instead.
TEST_F(CommandTableTest, QuitWithAStoredVesselReviews) {
  loadExam();
  // Marked by hand; one stored vessel is what turns Quit from leaving into reviewing.
  currentExam()->vessels[0]->v.acquired = 1;
  enter("live", 1);
  button("PtButtonQuit");
  // Vessel 1 was live, so it is not stored on the way.
  EXPECT_EQ(vessels(), "MCA/Ra MCA/L* BA/N");
  EXPECT_EQ(fftStarted.load(), 0);
  EXPECT_TRUE(reviewOpen());
}

TEST_F(CommandTableTest, AddedVesselThenBackToWhereItWasAdded) {
  loadExam();
  enter("live", 1);
  key(Pk_Return);
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/N -/N*");
  EXPECT_EQ(addV_HP, 1);
  // The index of MCA/L, where the star returns after the added vessel is saved.
  EXPECT_EQ(index_restoreHP, 1);
  EXPECT_EQ(fftStarted.load(), 1);
  // No second vessel is added from the added one.
  EXPECT_EQ(td::get("PtButtonRenameDopp", "blocked"), "1");
  key(Pk_Return);
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/N -/N*");
  // Freeze, then Save & Next returns to the vessel it was added from.
  key(' ');
  key(' ');
  EXPECT_EQ(vessels(), "MCA/R MCA/L* BA/N -/Na");
  EXPECT_EQ(addV_HP, 0);
  EXPECT_EQ(index_restoreHP, -1);
  EXPECT_EQ(fftStarted.load(), 1);
}

TEST_F(CommandTableTest, ExplorerProtocolGrowsWithoutAsking) {
  loadExam(true);
  enter("live", 2);
  EXPECT_EQ(td::get("PtButtonNextDopp", "blocked"), "1");
  EXPECT_EQ(td::get("PtButtonRenameDopp", "blocked"), "1");
  // Compared at the end: the growth of the protocol must pass without a dialog.
  const uint64_t dialogs = td::dialogs();
  // Next while acquiring the last vessel acquires it again.
  key(Pk_F6);
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/N*");
  EXPECT_EQ(fftStarted.load(), 1);
  // Add is refused in an explorer protocol.
  key(Pk_Return);
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/N*");
  // Save & Next on the last vessel appends a new one.
  key(' ');
  // The space before froze the vessel; this one stores it and goes on.
  key(' ');
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/Na -/N*");
  EXPECT_EQ(fftStarted.load(), 1);
  // Next on the frozen last vessel appends one too.
  key(' ');
  key(Pk_F6);
  EXPECT_EQ(vessels(), "MCA/R MCA/L BA/Na -/Na -/N*");
  // Growth of the protocol is not an addition outside it, so there is no vessel to return to.
  EXPECT_EQ(addV_HP, 0);
  EXPECT_EQ(td::dialogs(), dialogs);
}

TEST_F(CommandTableTest, RefusedDuringHandOverAndReplay) {
  loadExam();
  enter("frozen", 0);
  const size_t from = board().log().entries().size();
  // On a frozen vessel F6 would store it and move on; while this flag or fftTimerStarted is set,
  // the handler gives Pt_CONTINUE and changes nothing.
  token_end_job = 1;
  EXPECT_EQ(key(Pk_F6), Pt_CONTINUE);
  EXPECT_EQ(button("PtButtonNextDopp"), Pt_CONTINUE);
  token_end_job = 0;
  fftTimerStarted = 1;
  EXPECT_EQ(key(Pk_F6), Pt_CONTINUE);
  EXPECT_EQ(key(Pk_Insert), Pt_CONTINUE);
  EXPECT_EQ(key(Pk_Escape), Pt_CONTINUE);
  fftTimerStarted = 0;
  EXPECT_EQ(vessels(), "MCA/R* MCA/L BA/N");
  EXPECT_EQ(fftStarted.load(), 0);
  EXPECT_EQ(boardSince(from), "-");
  EXPECT_FALSE(reviewOpen());
}

TEST_F(CommandTableTest, VesselLimitShowsItsMessage) {
  // Fifty unpaired vessels fill the review's rows.
  loadExam(false, 50);
  enter("live", 0);
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  key(Pk_Return);
  // The refusal is one message, and the current vessel keeps acquiring.
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_EQ(currentExam()->vessels.size(), 50u);
  EXPECT_EQ(index_exam_current, 0);
  EXPECT_EQ(addV_HP, 0);
  EXPECT_EQ(fftStarted.load(), 1);
  // Add same on a frozen vessel: refused, the vessel is shown stored.
  key(' ');
  td::answer("1");
  key(Pk_Insert);
  EXPECT_EQ(td::dialogs() - dialogs, 2u);
  EXPECT_EQ(currentExam()->vessels.size(), 50u);
  EXPECT_EQ(currentExam()->vessels[0]->v.acquired, 1);
  EXPECT_EQ(fftStarted.load(), 0);
}

// The same buttons carry different commands live and frozen, so their text and blocking must
// change with the state.
TEST_F(CommandTableTest, ButtonTextsFollowTheState) {
  loadExam();
  enter("live", 0);
  EXPECT_EQ(td::get("PtButtonFreezeSaveDopp", "text_string"), "Freeze");
  EXPECT_EQ(td::get("PtButtonSigneDopp", "text_string"), "+/-");
  EXPECT_EQ(td::get("PtButtonRenameDopp", "text_string"), "Add");
  EXPECT_EQ(td::get("PtButtonQuit", "text_string"), "Quit");
  EXPECT_EQ(td::get("PtButtonAddSameVessel", "blocked"), "1");
  EXPECT_EQ(td::get("PtButtonNextDopp", "blocked"), "0");
  // Counted from 1: index 0 of three vessels shows as 1 of 3.
  EXPECT_EQ(td::get("PtProgressProto", "gauge_value"), "1");
  EXPECT_EQ(td::get("PtProgressProto", "gauge_maximum"), "3");
  key(' ');
  EXPECT_EQ(td::get("PtButtonFreezeSaveDopp", "text_string"), "Save & Next");
  EXPECT_EQ(td::get("PtButtonSigneDopp", "text_string"), "Redo");
  EXPECT_EQ(td::get("PtButtonRenameDopp", "text_string"), "Re-name");
  EXPECT_EQ(td::get("PtButtonAddSameVessel", "blocked"), "0");
  // The second space stores vessel 0 and moves to index 1, which the gauge shows as 2.
  key(' ');
  EXPECT_EQ(td::get("PtProgressProto", "gauge_value"), "2");
}

}  // namespace
