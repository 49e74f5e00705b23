/*
 * Checks the menu at two levels: first the item lists as plain functions of a MenuState, then the
 * real menus and dialogs driven through simulated clicks and keys. The widget tests share a
 * fixture that links a fresh window and zeroes the global flags before each test, and destroys
 * dialogs and window afterwards. Inside a test the flags must be set before the menu button is
 * clicked, because the menu reads them while it is being built. Outcomes are read back as widget
 * resources, together with flag_window and list_blocked, which show whether the window was
 * released.
 */
#include "monitor/state/replay_state.h"
#include "monitor/menu/monitor_menu.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/tests/temp_root.h"
#include "monitor/archive/config_preset.h"
#include "monitor/config/config_callbacks.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/pane_widgets.h"
#include "common/processing/param_to.h"
#include "monitor/menu/param_to_dialog.h"
#include "common/records/vessel_list.h"
#include "common/vessels/vessel_editor.h"
#include "monitor/menu/vessel_dialog.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/tests/stand_in_modules.h"
#include "monitor/window/optional_module.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

// Top-level labels in menu order; the labels inside submenus are not included.
std::vector<std::string> labels(const MenuState& s) {
  std::vector<std::string> out;
  for (const MonitorMenuItem& item : monitorMenuItems(s)) out.push_back(item.label);
  return out;
}

bool has(const std::vector<std::string>& v, const char* label) {
  for (const std::string& l : v)
    if (l == label) return true;
  return false;
}

// Items that cannot act are greyed: the probe and display set-up while
// recording live or during a replay (the probe only on a gate that owns
// one), the vessel editor in an archive under review or a replay.
TEST(MonitorMenuItems, IdleItemsByState) {
  // Fields left out keep their MenuState defaults; probeGate defaults to true, so the probe item
  // turns idle through it just in the last case, which clears it.
  struct Case {
    MenuState state;
    std::vector<std::string> idle;
  } cases[] = {
      {{.recording = false, .live = true}, {}},
      {{.recording = true, .live = false}, {}},
      {{.recording = true, .live = true},
       {"PtLabelMenuDialogSonde", "PtLabelMenuDialogSpectrum", "PtLabelMenuDialogScaleEnv",
        "PtLabelMenuDialogSaveConfiguration"}},
      {{.recording = true, .replay = true},
       {"PtLabelMenuDialogSonde", "PtLabelMenuDialogSpectrum", "PtLabelMenuDialogParamModule",
        "PtLabelMenuDialogVessel"}},
      {{.recording = true, .archiveReview = true}, {"PtLabelMenuDialogVessel"}},
      {{.live = true, .probeGate = false}, {"PtLabelMenuDialogSonde"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> idle;
    for (const char* l : idleMenuItems(c.state)) idle.push_back(l);
    // Order counts in this comparison. On failure the four flags print as digits: recording live
    // gives 1100.
    EXPECT_EQ(idle, c.idle) << c.state.recording << c.state.live << c.state.replay << c.state.archiveReview;
  }
}

TEST(MonitorMenuItems, OfferedByCondition) {
  struct Case {
    MenuState state;
    bool scaleEnv, soundTrack, audiogram;
  } cases[] = {
      {{}, false, false, false},
      {{.analogOption = true}, true, false, false},
      {{.videoOption = true}, false, true, false},
      // The audiogram only while a recording with detection is frozen.
      {{.recording = true, .live = false, .emboli = true}, false, false, true},
      {{.recording = true, .live = true, .emboli = true}, false, false, false},
      {{.recording = false, .live = false, .emboli = true}, false, false, false},
      {{.recording = true, .live = false, .emboli = false}, false, false, false},
  };
  for (const Case& c : cases) {
    auto v = labels(c.state);
    EXPECT_EQ(has(v, "PtLabelMenuDialogScaleEnv"), c.scaleEnv);
    EXPECT_EQ(has(v, "PtLabelMenuDialogSoundTrack"), c.soundTrack);
    EXPECT_EQ(has(v, "PtLabelMenuDialogAudiogramme"), c.audiogram);
    // The bools add as 0 or 1 to the nine fixed items: the analog option alone gives 9 + 1 = 10.
    EXPECT_EQ(v.size(), 9u + c.scaleEnv + c.soundTrack + c.audiogram);
  }
  // All twelve in their order.
  const std::vector<std::string> all = {
      "PtLabelMenuDialogSonde",       "PtLabelMenuDialogTrendIndex",  "PtLabelMenuDialogTrendAlarm",
      "PtLabelMenuDialogSpectrum",    "PtLabelMenuDialogScaleEnv",    "PtLabelMenuDialogSelectModule",
      "PtLabelMenuDialogParamModule", "PtLabelMenuDialogSoundTrack",  "PtLabelMenuDialogAudiogramme",
      "PtLabelMenuDialogVessel",      "PtLabelMenuDialogShortcuts",   "PtLabelMenuDialogSaveConfiguration"};
  // live has to be false here, or the audiogram item would drop out and leave eleven.
  EXPECT_EQ(labels({.recording = true, .live = false, .emboli = true, .analogOption = true, .videoOption = true}),
            all);
  // Every item's text is in the message database and the submenus hold two items.
  ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
  ApDBase_t* db = ApOpenDBase("msgdbase");
  ASSERT_NE(db, nullptr);
  for (const MonitorMenuItem& item :
       monitorMenuItems({.recording = true, .emboli = true, .analogOption = true, .videoOption = true})) {
    EXPECT_STRNE(ApGetTextRes(db, item.label), "") << item.label;
    // The two sides are equal when the item has exactly one of action and submenu; an item with
    // both or with neither fails.
    EXPECT_EQ(item.action == nullptr, !item.submenu.empty()) << item.label;
    if (!item.submenu.empty()) EXPECT_EQ(item.submenu.size(), 2u) << item.label;
    for (const MonitorMenuItem& sub : item.submenu) EXPECT_STRNE(ApGetTextRes(db, sub.label), "") << sub.label;
  }
  ApCloseDBase(db);
}

class MonitorMenu : public TempRootTest {
 protected:
  // The environment is set before PtInit so that the GUI starts with it, and the callbacks are
  // registered before SetUp links the window. The English locale matters: tests compare item texts
  // such as "Set probe parameters" literally.
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    setenv("ABLANG", "en_US", 1);
    PtInit(nullptr);
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/config_dialogs.json");
    registerMenuCallbacks();
    registerConfigCallbacks();
  }
  void SetUp() override {
    TempRootTest::SetUp();
    // Empty dialogs stand in for the two module dialogs.
    standIns_.load(TCD_SOURCE_DIR "/monitor/tests/resources/menu_test.json",
                   {TCD_SOURCE_DIR "/resources/tcdmonitor/event_dialogs.json",
                    TCD_SOURCE_DIR "/resources/tcdmonitor/trend_dialogs.json"});
    // Panes of an earlier test's window are gone: no label of theirs is drawn.
    clearSpectrePaneArrays();
    window_ = ApLinkWindow(nullptr, "menu_test_window");
    ASSERT_NE(window_, nullptr);
    saved_.keep(mode_module_Q7, num_spectre_actif, file_mode, VesselList_tab, CurrentParamSpectre);
    // All zero is the idle state: no dialog open, no replay, no acquisition, no recording,
    // detection off and no device options. A test then raises just the flags it is about.
    saved_.set(flag_window, 0);
    saved_.set(fftTimerStarted, 0);
    saved_.set(fftStarted, 0);
    saved_.set(flag_monitoring, 0);
    saved_.set(flag_embole, 0);
    saved_.set(flag_analog_IO, 0);
    saved_.set(flag_video_ok, 0);
  }
  // Also has to clean up after a test that stopped at a failed ASSERT with a dialog still open.
  // Dialogs go before the window they were opened on, and the background handler then runs so that
  // deferred work is done before the globals are reset.
  void TearDown() override {
    for (const char* d : {"Set_Embole_Level", "config_analog_IO", "Save_config", "editVaisseau", "Patient_TO", "dialog_spectre"})
      if (PtWidget_t* w = ApWidget(d)) PtDestroyWidget(w);
    PtDestroyWidget(window_);
    PtBkgdHandlerProcess();
    mode_module_Q7 = 0;
    fftTimerStarted = 0;
    // A block left over from an unfinished dialog is lifted here and the pointer cleared, because
    // later tests expect list_blocked to be null at their end.
    if (list_blocked) PtUnblockWindows(list_blocked);
    list_blocked = nullptr;
    flag_window = 0;
    TempRootTest::TearDown();
  }
  // Anything but "1" counts as not realized, so a dialog that was not created reads as closed.
  static bool realized(const char* name) { return td::get(name, "realized") == "1"; }
  // The open menu closed without a choice.
  static void closeMenu() {
    // The probe item is present in every state, so it serves to find the open menu; PtFindDisjoint
    // climbs from it to the popup, and unrealizing that closes the menu.
    if (PtWidget_t* item = ApWidget("PtLabelMenuDialogSonde")) PtUnrealizeWidget(PtFindDisjoint(item));
    PtBkgdHandlerProcess();
  }
  PtWidget_t* window_ = nullptr;
  monitor_test::StandInModules standIns_;
  monitor_test::SavedGlobals saved_;
};

TEST_F(MonitorMenu, OpensFromTheMenuButtonWithItsTexts) {
  // Set before the click, as the items are chosen while the menu is built; without it the ScaleEnv
  // item would be missing. flag_video_ok stays 0, which is why the sound track item is absent at
  // the end.
  flag_analog_IO = 1;
  ASSERT_TRUE(td::click("PtMenuButtonDialog"));
  ASSERT_TRUE(realized("PtLabelMenuDialogSonde"));
  EXPECT_EQ(td::get("PtLabelMenuDialogSonde", "text_string"), "Set probe parameters");
  EXPECT_EQ(td::get("PtLabelMenuDialogSaveConfiguration", "text_string"), "Save probe configuration");
  EXPECT_EQ(td::get("PtLabelMenuDialogScaleEnv", "text_string"), "Config analog output");
  EXPECT_EQ(td::get("PtLabelMenuDialogSonde", "fill_color"), "#C0C0C0");
  EXPECT_EQ(td::get("PtLabelMenuDialogSonde", "text_font"), "TextFont9");
  // Opens upwards: the last item ends 20 pixels below the button's top.
  PtWidget_t* menu = PtFindDisjoint(ApWidget("PtLabelMenuDialogSonde"));
  PhArea_t a{};
  PtWidgetArea(menu, &a);
  EXPECT_EQ(a.pos.x, 500);
  EXPECT_EQ(a.pos.y + a.size.h, 714 + 20);
  EXPECT_FALSE(realized("PtLabelMenuDialogSoundTrack"));
}

// Runs each module with and without a replay and requires that exactly the expected dialog is
// open, or none.
TEST_F(MonitorMenu, ParamModuleOpensTheShownModulesDialog) {
  struct Case {
    int module, replay;
    const char* opened;
  } cases[] = {{0, 0, "Set_Embole_Level"}, {1, 0, "config_analog_IO"}, {0, 1, nullptr}, {1, 1, nullptr}};
  for (const Case& c : cases) {
    // The trace number reads as module then replay: module 1 during a replay shows 11.
    SCOPED_TRACE(c.module * 10 + c.replay);
    mode_module_Q7 = c.module;
    fftTimerStarted = c.replay;
    ASSERT_TRUE(td::click("PtMenuButtonDialog"));
    if (c.opened) {
      ASSERT_TRUE(td::click("PtLabelMenuDialogParamModule"));
    } else {
      // During a replay the item is greyed: choosing it does nothing.
      EXPECT_EQ(td::get("PtLabelMenuDialogParamModule", "blocked"), "1");
      EXPECT_FALSE(td::click("PtLabelMenuDialogParamModule"));
      // The refused click leaves the menu open, so it is closed by hand before the next case
      // clicks the button again.
      closeMenu();
    }
    // The chosen item closed the menu.
    EXPECT_FALSE(realized("PtLabelMenuDialogSonde"));
    for (const char* d : {"Set_Embole_Level", "config_analog_IO", "Save_config", "editVaisseau", "Patient_TO", "dialog_spectre"}) {
      const bool open = c.opened && std::string(c.opened) == d;
      EXPECT_EQ(realized(d), open) << d;
      if (PtWidget_t* w = ApWidget(d)) PtDestroyWidget(w);
    }
    PtBkgdHandlerProcess();
  }
}

TEST_F(MonitorMenu, SaveConfigurationSavesAPresetUnderTheTypedName) {
  std::filesystem::create_directories(dev(CONFIG_PRESET_DIR));
  transfertDefaultDopp();
  loadDefaultParameters(1);
  // Not while recording live.
  flag_monitoring = 1;
  fftStarted = 1;
  ASSERT_TRUE(td::click("PtMenuButtonDialog"));
  EXPECT_EQ(td::get("PtLabelMenuDialogSaveConfiguration", "blocked"), "1");
  EXPECT_FALSE(td::click("PtLabelMenuDialogSaveConfiguration"));
  closeMenu();
  EXPECT_FALSE(realized("Save_config"));
  // fftStarted is still 1: acquisition without recording is enough to make the item available
  // again.
  flag_monitoring = 0;
  std::snprintf(name_config, sizeof name_config, "%s", "Bilateral");
  ASSERT_TRUE(td::click("PtMenuButtonDialog"));
  ASSERT_TRUE(td::click("PtLabelMenuDialogSaveConfiguration"));
  ASSERT_TRUE(realized("Save_config"));
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(td::get("PtTextNameConfig", "text_string"), "Bilateral");
  // Enter with an empty name keeps it open and says why; with a name it
  // saves and closes.
  ASSERT_TRUE(td::set("PtTextNameConfig", "text_string", ""));
  // The alert count is taken before the key press, and the answer is given first because the alert
  // is raised inside pressKey. The count then has to grow by exactly one.
  const uint64_t alerts = td::dialogs();
  td::answer("1");
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_TRUE(realized("Save_config"));
  ASSERT_TRUE(td::set("PtTextNameConfig", "text_string", "Night shift"));
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_FALSE(realized("Save_config"));
  EXPECT_TRUE(std::filesystem::exists(dev("/home/listConfig/Night shift")));
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(list_blocked, nullptr);
}

TEST_F(MonitorMenu, VesselEditorNamesTheActiveGateFromTheTerritoryLists) {
  transfertDefaultDopp();
  loadDefaultParameters(1);
  num_spectre_actif = 0;
  for (auto& t : VesselList_tab) t = VesselTerritory{};
  // Gives territory g one vessel. count and the vector's size are set together, as both describe
  // the same list.
  auto group = [](int g, const char* name) {
    VesselList_tab[g].count = 1;
    VesselList_tab[g].vessels.assign(1, {});
    std::snprintf(VesselList_tab[g].vessels[0].data(), kVesselNameSize, "%s", name);
  };
  group(0, "MCA");
  group(1, "CCA");
  group(3, "Femoral");
  ASSERT_TRUE(td::click("PtMenuButtonDialog"));
  ASSERT_TRUE(td::click("PtLabelMenuDialogVessel"));
  ASSERT_TRUE(realized("editVaisseau"));
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(td::get("listVaisseau", "items"), "MCA|-");
  EXPECT_EQ(td::get("PtToggleTcra", "set"), "1");
  // F2: the next territory alone; a second territory switched on replaces the list.
  ASSERT_TRUE(td::pressKey(Pk_F2));
  EXPECT_EQ(td::get("listVaisseau", "items"), "CCA|-");
  EXPECT_EQ(territoire, kCervical);
  // Territory 1 is still on when this one is clicked; the list shows territory 3's name alone, and
  // the second click brings territory 1 back.
  ASSERT_TRUE(td::click("PtToggleAMInf"));
  EXPECT_EQ(td::get("listVaisseau", "items"), "Femoral|-");
  // Switched off again: the territories still on.
  ASSERT_TRUE(td::click("PtToggleAMInf"));
  EXPECT_EQ(td::get("listVaisseau", "items"), "CCA|-");
  // F1 cycles the side; the toggle follows.
  const int side = pCurrentDopp[0]->side >= 1 && pCurrentDopp[0]->side <= 3 ? pCurrentDopp[0]->side : 3;
  ASSERT_TRUE(td::pressKey(Pk_F1));
  // Steps through 1, 2, 3 and round again: 1 gives 2, 2 gives 3, and 3 gives 3 % 3 + 1 = 1. A
  // stored side outside that range was taken as 3 above.
  const int next = side % 3 + 1;
  EXPECT_EQ(td::get("PtComboBoxSide", "selected"), std::to_string(next));
  EXPECT_EQ(td::get("PtComboBoxSide", "text_string"), td::get("PtComboBoxSide", "selected_text"));
  EXPECT_NE(td::get("PtComboBoxSide", "text_string"), "");
  EXPECT_EQ(td::get(next == 1 ? "PtToggleDroite" : next == 2 ? "PtToggleGauche" : "PtToggleSans", "set"), "1");
  // An empty name keeps the editor open.
  ASSERT_TRUE(td::set("EditVaisseau", "text_string", ""));
  ASSERT_TRUE(td::click("PtButtonEditOk"));
  EXPECT_TRUE(realized("editVaisseau"));
  // A list entry into the name field, then Enter.
  ASSERT_TRUE(td::select("listVaisseau", 1));
  // Selection counts from 1: entry 1 of "CCA|-" is CCA.
  EXPECT_EQ(td::get("EditVaisseau", "text_string"), "CCA");
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_FALSE(realized("editVaisseau"));
  EXPECT_STREQ(pCurrentDopp[0]->vesselName, "CCA");
  // The side cycled with F1 is stored along with the name when Enter accepts.
  EXPECT_EQ(pCurrentDopp[0]->side, next);
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(list_blocked, nullptr);
  for (auto& t : VesselList_tab) t = VesselTerritory{};
}

// Every name of the shipped vessel lists, in each language, is shown whole
// by the editor's list: its text and the list's margins fit the widget.
TEST_F(MonitorMenu, VesselEditorListShowsWholeNames) {
  ASSERT_TRUE(td::click("PtMenuButtonDialog"));
  ASSERT_TRUE(td::click("PtLabelMenuDialogVessel"));
  ASSERT_TRUE(realized("editVaisseau"));
  PtWidget_t* list = ApWidget("listVaisseau");
  ASSERT_NE(list, nullptr);
  const std::string font = td::get("listVaisseau", "text_font");
  PhArea_t area{};
  PtWidgetArea(list, &area);
  // Taken off twice below, once for each side: a list 200 pixels wide with a bevel of 2 leaves 200
  // - 4 - 6 = 190 for the text.
  const long bevel = PtGetLong(list, Pt_ARG_BEVEL_WIDTH);
  // Rows are drawn 3 pixels in from the bevel; as much is left on the right.
  const int room = area.size.w - 2 * int(bevel) - 6;
  int names = 0;
  for (const char* language : {"en", "fr"}) {
    std::ifstream in(std::string(TCD_SOURCE_DIR "/resources/demo-root/home/config/translation/vessel_list.") +
                     language);
    ASSERT_TRUE(in) << language;
    std::string line;
    while (std::getline(in, line)) {
      // Skips blank lines, # comments and lines made of digits alone. The carriage return is in
      // the digit set so that a number line with a DOS ending, or a bare carriage return, is
      // skipped too; what remains is measured as a vessel name.
      if (line.empty() || line[0] == '#' || line.find_first_not_of("0123456789\r") == std::string::npos) continue;
      if (line.back() == '\r') line.pop_back();
      PhRect_t ext{};
      ASSERT_NE(PfExtentText(&ext, nullptr, font.c_str(), line.c_str(), 0), nullptr);
      // Both corners are inside the extent, hence the + 1: from 0 to 99 is 100 pixels.
      EXPECT_LE(ext.lr.x - ext.ul.x + 1, room) << line;
      ++names;
    }
  }
  // Guards against files that yield few or no names, with which the loop would pass without
  // checking much.
  EXPECT_GT(names, 50);
}

// Calls for the dialog four times: refused while recording, then validated with the pressure
// untouched, validated with a new pressure, and cancelled.
TEST_F(MonitorMenu, TOParametersKeepThePressureTimeUnlessThePressureChanged) {
  transfertDefaultDopp();
  loadDefaultParameters(1);
  initParamTO(CurrentParamTO);
  setParamTO(50, 70, 170, 80, "08:00:00 AM");
  file_mode = 0;
  fftStarted = 1;
  // Not while recording.
  flag_monitoring = 1;
  on_dialogParamTO(nullptr, nullptr, nullptr);
  EXPECT_FALSE(realized("Patient_TO"));
  flag_monitoring = 0;
  on_dialogParamTO(nullptr, nullptr, nullptr);
  ASSERT_TRUE(realized("Patient_TO"));
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(td::get("PtNumericIntegerPressurePatient", "numeric_value"), "80");
  EXPECT_EQ(td::get("PtLabelPressureTimeBox", "text_string"), "(time: 08:00:00 AM)");
  // The age changes while the pressure stays 80, so the stored time has to survive the validation.
  ASSERT_TRUE(td::set("PtNumericIntegerAgePatient", "numeric_value", "61"));
  ASSERT_TRUE(td::click("PtButtonValidTO"));
  EXPECT_FALSE(realized("Patient_TO"));
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(getAgeTO(), 61);
  char time[52];
  getTimePressureTO(time, sizeof time);
  EXPECT_STREQ(time, "08:00:00 AM");
  // A new pressure takes the time it was entered.
  on_dialogParamTO(nullptr, nullptr, nullptr);
  ASSERT_TRUE(td::set("PtNumericIntegerPressurePatient", "numeric_value", "95"));
  ASSERT_TRUE(td::click("PtButtonValidTO"));
  EXPECT_EQ(getPressureTO(), 95);
  getTimePressureTO(time, sizeof time);
  EXPECT_STRNE(time, "08:00:00 AM");
  EXPECT_LE(std::strlen(time), 20u);
  // Cancel keeps the stored values.
  on_dialogParamTO(nullptr, nullptr, nullptr);
  ASSERT_TRUE(td::set("PtNumericIntegerPressurePatient", "numeric_value", "120"));
  ASSERT_TRUE(td::click("PtButtonCancelTO"));
  EXPECT_EQ(getPressureTO(), 95);
  EXPECT_EQ(list_blocked, nullptr);
}

// The module is created directly, without the menu. The three coefficients start at distinct
// values, so one shown or stored in another's place would be noticed.
TEST_F(MonitorMenu, EnvelopeCoefficientsStoredByValidateOnly) {
  CurrentParamSpectre.coefA = 1.5f;
  CurrentParamSpectre.coefX = 2.5f;
  CurrentParamSpectre.coefS = 3.5f;
  ASSERT_NE(ApCreateModule("dialog_spectre", window_, nullptr), nullptr);
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(std::stod(td::get("PtNumericFloatCoeffX", "numeric_value")), 2.5);
  ASSERT_TRUE(td::set("PtNumericFloatCoeffA", "numeric_value", "4.25"));
  ASSERT_TRUE(td::click("PtButtonCancelCoefSpectre"));
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefA, 1.5f);
  EXPECT_EQ(flag_window, 0);
  // Cancel closed the dialog, so the same edit is made again in a new one; this time it has to
  // reach coefA and leave coefS alone.
  ASSERT_NE(ApCreateModule("dialog_spectre", window_, nullptr), nullptr);
  ASSERT_TRUE(td::set("PtNumericFloatCoeffA", "numeric_value", "4.25"));
  ASSERT_TRUE(td::click("PtButtonValidCoefSpectre"));
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefA, 4.25f);
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefS, 3.5f);
  EXPECT_FALSE(realized("dialog_spectre"));
}

TEST_F(MonitorMenu, KeyboardShortcutsWithoutTheViewerLeaveNothingBlocked) {
  // Capture starts before the click, since both messages are printed while the item's action runs.
  // One carries this process's id, the other reports that the viewer did not open.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(td::click("PtMenuButtonDialog"));
  ASSERT_TRUE(td::click("PtLabelMenuDialogShortcuts"));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("arg = " + std::to_string(getpid())), std::string::npos) << out;
  EXPECT_NE(out.find("Error open keyboard_shortcut!!!"), std::string::npos) << out;
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(td::get("PtMenuButtonDialog", "blocked"), "0");
}

}  // namespace

namespace {

TEST_F(MonitorMenu, ModuleButtonBlocksTheWindowWhileItsMenuIsOpen) {
  flag_monitoring = 1;  // the module stays as it is: only the menu's way in and out is checked
  flag_analog_IO = 1;   // a device with the analog inputs: both modules offered
  ASSERT_TRUE(td::click("PtButtonSelectModule"));
  ASSERT_TRUE(realized("PtLabelMenuDialogSelectModuleED"));
  EXPECT_EQ(td::get("PtLabelMenuDialogSelectModuleAnalogIO", "text_string"), "Analog I/O");
  EXPECT_EQ(td::get("PtLabelMenuDialogSelectModuleED", "fill_color"), "#C0C0C0");
  EXPECT_EQ(flag_window, 1);
  // A second press while it is open opens nothing more.
  EXPECT_EQ(fillSelectModuleMenu(ApWidget("PtButtonSelectModule"), nullptr, nullptr), Pt_CONSUME);
  ASSERT_TRUE(td::click("PtLabelMenuDialogSelectModuleAnalogIO"));
  // Pending close work is let run before the lock is checked; both flag_window and list_blocked
  // have to be back to their idle values.
  PtBkgdHandlerProcess();
  EXPECT_FALSE(realized("PtLabelMenuDialogSelectModuleED"));
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(list_blocked, nullptr);
}

}  // namespace
