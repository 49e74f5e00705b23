// tcdmonitor on the simulated board with the analog and video options,
// driven as an operator drives it: the pop-up menu and every dialog it
// leads to open, apply and give the window back; the envelope output sends
// its words to the board; a configuration saved from the menu starts again
// by its name; the TO parameters' Cancel at start-up still starts the
// board. Checked in the board's log, the settings files, the labels and the
// screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartFFT = 17;

class DialogsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = monitor_test::freshRoot("tcd-dialogs-prog-");
    monitor_test::writeCards(root_);
    fs::create_directories(root_ / "home/config/translation");
    fs::copy_file(TCD_SOURCE_DIR "/resources/demo-root/home/config/translation/vessel_list.en",
                  root_ / "home/config/translation/vessel_list.en");
    std::ofstream(root_ / "home/configOndix.cfg") << "[Ondix]\nType doppler = 1\nType ondix = 2TC\n"
                                                     "[Analog I/O]\nmode_analog_IO = yes\n"
                                                     "[Video]\nflag_video_ok = yes\n";
  }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  // A preset of configuration `config`; `toGate` >= 0 puts a TO probe there.
  void writePreset(int config, const char* name, int toGate = -1) {
    fs::create_directories(root_ / "home/listConfig");
    setenv("TCD_ROOT", root_.c_str(), 1);
    const monitor_test::FreshPresetState fresh;
    transfertDefaultDopp();
    num_config = config;
    loadDefaultParameters(num_config);
    getModeConfig(num_config);
    if (toGate >= 0) pCurrentDopp[toGate]->probeType = 11;
    ASSERT_EQ(saveConfigurationPreset(name), 0);
    unsetenv("TCD_ROOT");
  }
  int run(const std::vector<std::string>& args, const std::string& driver, int timeout_ms = 120000) {
    pid_ = monitor_test::startMonitorProgram(root_, args, driver, "gate all hr=72\n");
    return monitor_test::waitChildExit(pid_, timeout_ms);
  }
  std::string out() { return monitor_test::readFile(root_ / "out.txt"); }
  std::string boardLog() { return monitor_test::readFile(root_ / "board.log"); }
  int frames(int code) {
    const std::vector<int> f = monitor_test::boardFrames(root_ / "board.log");
    return int(std::count(f.begin(), f.end(), code));
  }
  size_t logLines(const std::string& kind) {
    std::istringstream in(boardLog());
    size_t n = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream f(line);
      std::string source, pid, time, k;
      f >> source >> pid >> time >> k;
      n += k == kind;
    }
    return n;
  }
  // The value a driver "get" line printed last.
  std::string got(const std::string& widget, const std::string& resource) {
    const std::string key = "driver: get " + widget + " " + resource + " -> ok ";
    std::istringstream in(out());
    std::string value;
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) value = line.substr(key.size());
    return value;
  }
  // Every value a driver "get" line printed, in order.
  std::vector<std::string> gotAll(const std::string& widget, const std::string& resource) {
    const std::string key = "driver: get " + widget + " " + resource + " -> ok ";
    std::istringstream in(out());
    std::vector<std::string> values;
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) values.push_back(line.substr(key.size()));
    return values;
  }
  std::string shot(const std::string& name) { return (root_ / (name + ".png")).string(); }
  void keepShots(const std::vector<std::string>& names) {
    const char* keep = getenv("TCD_KEEP_SCREENSHOTS");
    if (!keep) return;
    for (const std::string& n : names)
      fs::copy_file(shot(n), fs::path(keep) / ("tcdmonitor_dialogs_" + n + ".png"),
                    fs::copy_options::overwrite_existing);
  }

  fs::path root_;
  pid_t pid_ = -1;
};

// Share of the pixels of a rectangle of the screenshot that differ from
// the colour at its top-left corner: a drawn dialog is not one flat colour.
double drawnShare(const std::string& png, int x0, int y0, int w, int h) {
  guitest::Screen s(png);
  if (!s.ok()) return -1;
  const uint32_t ground = s.at(x0, y0);
  int other = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) other += s.at(x, y) != ground;
  return double(other) / (w * h);
}

// Each menu entry opens its dialog over the blocked window; each applies
// what it shows and gives the window back.
TEST_F(DialogsProgram, EveryDialogOpensFromTheMenuAppliesAndCloses) {
  writePreset(1, "Dialogs");
  const std::string menu = "click PtMenuButtonDialog\n";
  const std::string released = "wait widget monitoring blocked 0 30000\n";
  const std::string script =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 200 30000\n" +
      // The menu, then the display parameters: Mean added to the envelope.
      menu + "wait widget PtLabelMenuDialogSpectrum realized 1 30000\n"
      "screenshot " + shot("menu") + "\n"
      "click PtLabelMenuDialogSpectrum\n"
      "wait widget PtButtonOKParamAff realized 1 30000\n"
      "expect monitoring blocked 1\n"
      "click PtToggleEnvMean\n"
      "screenshot " + shot("display") + "\n"
      "click PtButtonOKParamAff\n" + released +
      // The analog output calibration: the widest range.
      menu + "click PtLabelMenuDialogScaleEnv\n"
      "wait widget PtButtonOKCalibration realized 1 30000\n"
      "select PtComboBoxScaleEnv_kHz 10\n"
      "get PtLabelScaleEnv_calibration text_string\n"
      "screenshot " + shot("scale_env") + "\n"
      "click PtButtonOKCalibration\n" + released +
      // The envelope output switched on while live.
      "click PtButtonActivateIO\n"
      "wait pulse 200 30000\n"
      // The vessel editor from the menu: a list entry on the right side.
      + menu + "click PtLabelMenuDialogVessel\n"
      "wait widget PtButtonEditOk realized 1 30000\n"
      "select listVaisseau 2\n"
      "click PtToggleDroite\n"
      "screenshot " + shot("vessel") + "\n"
      "click PtButtonEditOk\n" + released +
      "get PtLabelVesselName_1 text_string\n"
      "get PtLabelSide_1 text_string\n"
      // ... and from the pane's name button, left by Escape.
      "click PtButtonNameVessel_1\n"
      "wait widget PtButtonEditOk realized 1 30000\n"
      "key Escape\n" + released +
      // The module parameters: emboli detection's dialog, cancelled.
      menu + "click PtLabelMenuDialogParamModule\n"
      "wait widget PtButtonCancelEmboleLevel realized 1 30000\n"
      "screenshot " + shot("emboli_level") + "\n"
      "click PtButtonCancelEmboleLevel\n" + released +
      // The module button: the analog inputs module, its dialog from an input.
      "click PtButtonSelectModule\n"
      "wait widget PtLabelMenuDialogSelectModuleAnalogIO realized 1 30000\n"
      "expect monitoring blocked 1\n"
      "screenshot " + shot("module_menu") + "\n"
      "click PtLabelMenuDialogSelectModuleAnalogIO\n" + released +
      "wait widget PtPaneInputIndex0 realized 1 30000\n"
      "wait pulse 20 30000\n"
      "dclick PtPaneInputIndex0\n"
      "wait widget PtButtonOKParamIO realized 1 30000\n"
      "set PtTextUnitInput0 text_string mmHg\n"
      "screenshot " + shot("analog_inputs") + "\n"
      "click PtButtonOKParamIO\n" + released +
      "wait pulse 20 30000\n"
      // The M-mode parameters from a press on the M-mode depth scale, left
      // by Escape; then back to the trends.
      "click PtButtonModeM\n"
      "wait widget PtButtonModeM text_string Trend 30000\n"
      "wait pulse 20 30000\n"
      "click PtLabelDepth0ModeM\n"
      "wait widget PtButtonOkDepthModeM realized 1 30000\n"
      "screenshot " + shot("modem") + "\n"
      "key Escape\n" + released +
      "click PtButtonModeM\n"
      "expect PtButtonModeM text_string Mode M\n"
      "wait pulse 20 30000\n" +
      // The probe dialog, applied live; the scale of the input trended by
      // the click above; the shortcut viewer, absent from this root.
      menu + "click PtLabelMenuDialogSonde\n"
      "wait widget PtButtonOKMenuSonde realized 1 30000\n"
      "screenshot " + shot("probe") + "\n"
      "click PtButtonOKMenuSonde\n" + released +
      "wait pulse 20 30000\n" +
      menu + "click PtLabelMenuDialogTrendIndex\n"
      "wait widget PtButtonValidScaleIndex realized 1 30000\n"
      "screenshot " + shot("index_scale") + "\n"
      "click PtButtonValidScaleIndex\n" + released +
      menu + "click PtLabelMenuDialogShortcuts\n" + released +
      // The configuration saved under a new name.
      menu + "click PtLabelMenuDialogSaveConfiguration\n"
      "wait widget PtTextNameConfig realized 1 30000\n"
      "set PtTextNameConfig text_string SavedMenu\n"
      "screenshot " + shot("save_config") + "\n"
      "key Return\n" + released +
      "wait pulse 100 30000\n"
      "quit 0\n";
  ASSERT_EQ(run({"1", "Dialogs"}, script), 0) << out();
  const std::string o = out();
  // The widest range chosen in the calibration dialog is kept.
  EXPECT_NE(o.find("WRITE ANALOG OUTPUT in file: code_scale_resol= 9"), std::string::npos) << o;
  EXPECT_EQ(got("PtLabelScaleEnv_calibration", "text_string").rfind("1V <-> ", 0), 0u) << o;
  const std::string analog = monitor_test::readFile(root_ / "home/config/analogOuput.cfg");
  EXPECT_NE(analog.find("Analog Ouput"), std::string::npos) << analog;
  EXPECT_NE(analog.find("code_scale_resol"), std::string::npos) << analog;
  EXPECT_NE(analog.find("mode_env_output"), std::string::npos) << analog;
  // Switched on while live, each column sent its envelope word.
  EXPECT_GT(logLines("analog"), 50u) << "no analog-output words in the board log";
  EXPECT_EQ(logLines("analog-missing"), 0u);
  EXPECT_NE(o.find("vessel name = "), std::string::npos) << o;
  EXPECT_NE(o.find(", side:1"), std::string::npos) << o;
  EXPECT_FALSE(got("PtLabelVesselName_1", "text_string").empty());
  EXPECT_EQ(got("PtLabelSide_1", "text_string"), "R");
  EXPECT_TRUE(fs::exists(root_ / "home/listConfig/SavedMenu")) << o;
  // Every screenshot shows a drawn dialog or menu in the middle of the screen.
  for (const char* n : {"display", "scale_env", "vessel", "emboli_level", "analog_inputs", "modem", "probe", "index_scale", "save_config"})
    EXPECT_GT(drawnShare(shot(n), 362, 250, 300, 200), 0.02) << n;
  keepShots({"menu", "display", "scale_env", "vessel", "emboli_level", "module_menu", "analog_inputs", "modem",
             "probe", "index_scale", "save_config"});
  EXPECT_NE(o.find("Error open keyboard_shortcut!!!"), std::string::npos) << o;

  // The saved configuration starts again by its name.
  ASSERT_EQ(run({"1", "SavedMenu"}, "wait widget monitoring realized 1 30000\nwait pulse 100 30000\n"
                                     "get monitoring window_title\nquit 0\n"),
            0)
      << out();
  EXPECT_NE(got("monitoring", "window_title").find("SavedMenu"), std::string::npos) << out();
}

// A configuration with a TO probe asks its parameters before starting:
// their Cancel keeps the stored values and starts the board all the same.
TEST_F(DialogsProgram, TOParametersCancelAtStartStillStartsTheBoard) {
  writePreset(3, "TO start", 2);
  ASSERT_EQ(run({"1", "TO start"}, "wait widget PtButtonValidTO realized 1 30000\n"
                                    "expect monitoring blocked 1\n"
                                    "screenshot " + shot("to") + "\n"
                                    "click PtButtonCancelTO\n"
                                    "wait widget monitoring blocked 0 30000\n"
                                    "wait pulse 200 30000\n"
                                    "quit 0\n"),
            0)
      << out();
  EXPECT_EQ(frames(kStartFFT), 1) << out();
  EXPECT_GT(logLines("column"), 100u);
  keepShots({"to"});
}

// Columns of the spectrum's image (configuration 1) with no pixel of a
// spectrum: neither its dark ground nor black. A live sweep leaves none but
// at its cursor.
int emptyColumns(const std::string& png) {
  guitest::Screen s(png);
  if (!s.ok()) return -1;
  int empty = 0;
  for (int x = 47; x < 843; ++x) {
    bool drawn = false;
    for (int y = 30; y < 280 && !drawn; ++y) {
      const uint32_t c = s.at(x, y);
      drawn = c != 0x00003Cu && c != 0u;
    }
    empty += !drawn;
  }
  return empty;
}

// Dialogs opened from the pop-up menu with the mouse leave the spectra their
// image while they are open, and the live sweep goes on after them with no
// black stretch. (On a display, TCD_TEST_DISPLAY=1, the wiped panes showed
// at once; headless they wait for a draw.)
TEST_F(DialogsProgram, SpectraKeepTheirImageUnderADialogOpenedFromTheMenu) {
  writePreset(1, "Spectra");
  const std::string openSave = "click PtMenuButtonDialog\n"
                               "wait widget PtLabelMenuDialogSaveConfiguration realized 1 30000\n"
                               "click PtLabelMenuDialogSaveConfiguration\n"
                               "wait widget PtTextNameConfig realized 1 30000\n";
  const std::string script =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 1200 60000\n"
      "screenshot " + shot("before") + "\n" + openSave +
      "key Escape\n"
      "wait widget monitoring blocked 0 30000\n"
      "wait pulse 200 30000\n" + openSave +
      "wait pulse 200 30000\n"
      "screenshot " + shot("during") + "\n"
      "key Escape\n"
      "wait widget monitoring blocked 0 30000\n"
      "wait pulse 400 30000\n"
      "screenshot " + shot("after") + "\n"
      "quit 0\n";
  ASSERT_EQ(run({"1", "Spectra"}, script), 0) << out();
  ASSERT_LT(emptyColumns(shot("before")), 10) << "no spectrum drawn before the menu";
  EXPECT_LT(emptyColumns(shot("during")), 10) << "the spectrum went dark under the dialog";
  EXPECT_LT(emptyColumns(shot("after")), 10) << "a black stretch after the dialog";
  keepShots({"before", "during", "after"});
}

// With a TO probe, a click on the TO strip opens its dialog; the age typed
// there is shown on the strip once OK is clicked.
TEST_F(DialogsProgram, ClickOnTheTOStripOpensItsDialogAndTheTypedAgeIsShown) {
  writePreset(3, "TO strip", 2);
  ASSERT_EQ(run({"1", "TO strip"}, "wait widget PtButtonValidTO realized 1 30000\n"
                                    "click PtButtonCancelTO\n"
                                    "wait widget monitoring blocked 0 30000\n"
                                    "wait pulse 200 30000\n"
                                    "click PtLabelAge_2\n"
                                    "wait widget PtButtonValidTO realized 1 30000\n"
                                    "click PtNumericIntegerAgePatient 10 10\n"
                                    "type 63\n"
                                    "click PtButtonValidTO\n"
                                    "wait widget monitoring blocked 0 30000\n"
                                    "get PtTextAge_2 text_string\n"
                                    "quit 0\n"),
            0)
      << out();
  EXPECT_EQ(got("PtTextAge_2", "text_string"), "63") << out();
}

// With a TO probe, the TO strip of each layout shows each of its labels
// whole: none reaches past the strip, its text ends inside its own area, and
// the strip lies within the window ("mmHg" was cut at the window's edge on
// the large pane).
TEST_F(DialogsProgram, TOStripShowsItsLabelsWholeInEveryLayout) {
  struct Layout {
    int config, toGate;
    std::string suffix;
  } layouts[] = {{1, 0, "_1"}, {3, 2, "_2"}, {8, 0, ""}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE("configuration " + std::to_string(l.config));
    const std::string preset = "TO " + std::to_string(l.config), strip = "PtPaneTO" + l.suffix;
    writePreset(l.config, preset.c_str(), l.toGate);
    const std::vector<std::string> labels = {"PtLabelAge", "PtLabelWeight", "PtLabelWeightUnit", "PtLabelHeight",
                                             "PtLabelHeightUnit", "PtLabelPressure", "PtLabelPressureUnit",
                                             "PtLabelPressureTime", "PtTextAge", "PtTextPressure"};
    std::string script = "wait widget PtButtonValidTO realized 1 30000\n"
                         "click PtButtonCancelTO\n"
                         "wait widget monitoring blocked 0 30000\n"
                         "wait pulse 20 30000\n"
                         "get monitoring area\n"
                         "get " + strip + " area\n"
                         "get " + strip + " bevel_width\n";
    for (const std::string& name : labels) script += "get " + name + l.suffix + " area\n";
    script += "snapshot " + strip + " " + shot("to_strip" + l.suffix) + "\nquit 0\n";
    ASSERT_EQ(run({"1", preset}, script), 0) << out();
    auto numbers = [&](const std::string& widget) {
      std::vector<int> v;
      std::istringstream in(got(widget, "area"));
      for (std::string n; std::getline(in, n, ',');) v.push_back(std::atoi(n.c_str()));
      return v;
    };
    const std::vector<int> window = numbers("monitoring"), pane = numbers(strip);
    ASSERT_EQ(pane.size(), 4u) << out();
    const int bevel = std::atoi(got(strip, "bevel_width").c_str());
    EXPECT_LE(pane[0] + pane[2], window[2]) << "the strip runs past the window";
    // The strip as drawn (on the large pane, the only one).
    guitest::Screen screen(shot("to_strip" + l.suffix));
    ASSERT_TRUE(screen.ok());
    for (const std::string& name : labels) {
      const std::vector<int> a = numbers(name + l.suffix);
      ASSERT_EQ(a.size(), 4u) << name;
      EXPECT_LE(a[0] + a[2], pane[2] - bevel) << name << " runs past the strip";
      EXPECT_LE(a[1] + a[3], pane[3] - bevel) << name << " runs past the strip";
      if (name.rfind("PtLabel", 0) != 0 || l.config != 1) continue;
      // Light text pixels in the label's last column: its text is cut there.
      const int x = std::min(a[0] + a[2], screen.width()) - 1;
      int lit = 0;
      for (int y = a[1]; y < std::min(a[1] + a[3], screen.height()); ++y) lit += (screen.at(x, y) & 0xFF) > 0xA0;
      EXPECT_EQ(lit, 0) << name << "'s text is cut at its right edge";
    }
    keepShots({"to_strip" + l.suffix});
  }
}

// An analog input's Min above its Max is refused with a word: the dialog
// stays open with what was typed and the input's scale is as it was; put
// right, OK takes it.
TEST_F(DialogsProgram, AnalogInputLimitsInTheWrongOrderAreRefusedWithAWord) {
  writePreset(1, "Limits");
  const std::string script =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 100 30000\n"
      "click PtButtonSelectModule\n"
      "wait widget PtLabelMenuDialogSelectModuleAnalogIO realized 1 30000\n"
      "click PtLabelMenuDialogSelectModuleAnalogIO\n"
      "wait widget monitoring blocked 0 30000\n"
      "wait widget PtPaneInputIndex0 realized 1 30000\n"
      "dclick PtPaneInputIndex0\n"
      "wait widget PtButtonOKParamIO realized 1 30000\n"
      "get PtLabelInputMin0 text_string\n"
      "get PtLabelInputMax0 text_string\n"
      "click PtNumericFloatInputMin0 10 10\n"
      "type 40\n"
      "click PtNumericFloatInputMax0 10 10\n"
      "type 30\n"
      "answer 1\n"
      "click PtButtonOKParamIO\n"
      "wait answered 30000\n"
      "expect PtButtonOKParamIO realized 1\n"
      "expect PtNumericFloatInputMin0 numeric_value 40\n"
      "get PtLabelInputMin0 text_string\n"
      "get PtLabelInputMax0 text_string\n"
      "click PtNumericFloatInputMax0 10 10\n"
      "type 400\n"
      "click PtButtonOKParamIO\n"
      "wait widget monitoring blocked 0 30000\n"
      "get PtLabelInputMin0 text_string\n"
      "get PtLabelInputMax0 text_string\n"
      "quit 0\n";
  ASSERT_EQ(run({"1", "Limits"}, script), 0) << out();
  // Before, after the refusal (as they were), after OK.
  const std::vector<std::string> lows = gotAll("PtLabelInputMin0", "text_string"),
                                 highs = gotAll("PtLabelInputMax0", "text_string");
  ASSERT_EQ(lows.size(), 3u) << out();
  ASSERT_EQ(highs.size(), 3u) << out();
  EXPECT_EQ(lows[1], lows[0]);
  EXPECT_EQ(highs[1], highs[0]);
  EXPECT_EQ(lows[2], "40");
  EXPECT_EQ(highs[2], "400");
}

// A configuration name holding '+' is refused with a word, the dialog open
// and nothing written; the name put right is saved.
TEST_F(DialogsProgram, ConfigurationNameWithARefusedCharacterIsToldAndKept) {
  writePreset(1, "Names");
  const std::string script =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 20 30000\n"
      "click PtMenuButtonDialog\n"
      "wait widget PtLabelMenuDialogSaveConfiguration realized 1 30000\n"
      "click PtLabelMenuDialogSaveConfiguration\n"
      "wait widget PtTextNameConfig realized 1 30000\n"
      "click PtTextNameConfig\n"
      "key End\n"
      "type +2\n"
      "expect PtTextNameConfig text_string Names+2\n"
      "answer 1\n"
      "key Return\n"
      "wait answered 30000\n"
      "expect PtTextNameConfig realized 1\n"
      "key BackSpace\n"
      "key BackSpace\n"
      "type 2\n"
      "key Return\n"
      "wait widget monitoring blocked 0 30000\n"
      "quit 0\n";
  ASSERT_EQ(run({"1", "Names"}, script), 0) << out();
  EXPECT_FALSE(fs::exists(root_ / "home/listConfig/Names+2"));
  EXPECT_TRUE(fs::exists(root_ / "home/listConfig/Names2")) << out();
}

// The dialog that asks for a configuration's name gives its field the keys
// with the name shown selected: a name typed at once replaces it and Return
// saves under it, the preset in use left as it was; Return on the name as
// shown still saves under that name.
TEST_F(DialogsProgram, ANameTypedAsTheSaveDialogOpensReplacesTheOneShown) {
  writePreset(1, "Cardiac surgery");
  const fs::path current = root_ / "home/listConfig/Cardiac surgery";
  const std::string bytes = monitor_test::readFile(current);
  auto inode = [&] {
    struct stat st{};
    return stat(current.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t written = inode();
  const std::string opening =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 20 30000\n"
      "click PtMenuButtonDialog\n"
      "wait widget PtLabelMenuDialogSaveConfiguration realized 1 30000\n"
      "click PtLabelMenuDialogSaveConfiguration\n"
      "wait widget PtTextNameConfig realized 1 30000\n";
  ASSERT_EQ(run({"1", "Cardiac surgery"}, opening + "screenshot " + shot("save_config_opened") + "\n"
                                           "type Night ICU\n"
                                           "screenshot " + shot("save_config_typed") + "\n"
                                           "key Return\n"
                                           "wait widget monitoring blocked 0 30000\n"
                                           "quit 0\n"),
            0)
      << out();
  EXPECT_TRUE(fs::exists(root_ / "home/listConfig/Night ICU")) << out();
  EXPECT_EQ(inode(), written) << "the preset in use was written again";
  EXPECT_TRUE(monitor_test::readFile(current) == bytes) << "the preset in use changed";
  // The name as the dialog opened: selected, on the selection colour; the
  // typed name that replaced it: plain.
  auto selectedPixels = [](const std::string& png) {
    guitest::Screen s(png);
    int n = 0;
    for (int y = 0; y < 768 && s.ok(); ++y)
      for (int x = 0; x < 1024; ++x) n += s.at(x, y) == 0x1F4F9Fu;
    return n;
  };
  EXPECT_GT(selectedPixels(shot("save_config_opened")), 200);
  EXPECT_EQ(selectedPixels(shot("save_config_typed")), 0);
  keepShots({"save_config_opened", "save_config_typed"});

  // Return on the name as shown saves under it.
  ASSERT_EQ(run({"1", "Cardiac surgery"}, opening + "get PtTextNameConfig text_string\n"
                                                    "key Return\n"
                                                    "wait widget monitoring blocked 0 30000\n"
                                                    "quit 0\n"),
            0)
      << out();
  EXPECT_EQ(got("PtTextNameConfig", "text_string"), "Cardiac surgery");
  EXPECT_NE(inode(), written) << "not saved under the name shown";
}

}  // namespace

