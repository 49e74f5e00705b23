// The marker label list file and the label dialog: reading what the file
// holds (and what it does not), adding and deleting labels, and the marker
// stocked by the save key while recording.
#include "monitor/recording/event_labels.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/devroot.h"
#include "platform/files/testing/hang_guard.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_list.h"
#include "platform/kernel/channel.h"

namespace {

int noSetup(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

class EventLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tcd_labels_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    ::mkdir((root_ + "/home").c_str(), 0700);
    ::mkdir((root_ + "/home/config").c_str(), 0700);
    presetListLabel(listLabel);
    nb_label_event = 0;
  }
  void TearDown() override { std::system(("rm -rf " + root_).c_str()); }
  void writeFile(const std::string& body) { std::ofstream(platform::devicePath(kLabelFile)) << body; }
  std::string fileText() {
    std::ifstream in(platform::devicePath(kLabelFile));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string root_;
};

TEST_F(EventLabels, ReadsWhatTheFileHoldsAndPresetsTheRest) {
  const std::string e9 = "\xC3\xA9";  // two bytes
  std::string accents;
  for (int i = 0; i < 13; ++i) accents += e9;
  struct Case {
    std::string body;
    int count;
    std::vector<std::string> labels;
  } cases[] = {
      {"#3\n#Compress\n#Release\n", 3, {"Compress", "Release", "EVENT2"}},
      {"#12\n#a\n#b\n#c\n#d\n#e\n#f\n#g\n#h\n#i\n#j\n#k\n#l\n", 10, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
      {"3\n#a\n#b\n#c\n", 0, {}},
      {"#2\nstray line\n#first\n\nno\n#second\n#third\n", 2, {"first", "second"}},
      {"#2\n#abcdefghijklmnopqrstuvwxyz0123456789\n#a" + accents + "\n", 2,
       {"abcdefghijklmnopqrstuvwx", "a" + accents.substr(0, 22)}},
      {"#2\n#" + accents + "\n", 2, {accents.substr(0, 24), "EVENT1"}},
      {"#-4\n#a\n", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    writeFile(c.body);
    char list[kMaxLabels][kLabelSize];
    presetListLabel(list);
    SCOPED_TRACE(c.body);
    EXPECT_EQ(readListLabelEvent(kLabelFile, list), c.count);
    for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(std::string(list[i]), c.labels[i]) << i;
  }
  // A line far longer than any label does not spill into the next one.
  writeFile("#2\n#" + std::string(5000, 'x') + "\n#next\n");
  char list[kMaxLabels][kLabelSize];
  EXPECT_EQ(readListLabelEvent(kLabelFile, list), 2);
  EXPECT_EQ(std::string(list[0]), std::string(24, 'x'));
  EXPECT_EQ(std::string(list[1]), "next");
  ::unlink(platform::devicePath(kLabelFile).c_str());
  EXPECT_EQ(readListLabelEvent(kLabelFile, list), -1);
  // A FIFO in the file's place is refused at once, as a missing file.
  ASSERT_EQ(mkfifo(platform::devicePath(kLabelFile).c_str(), 0600), 0);
  {
    const filetest::HangGuard guard("the label list as a FIFO");
    EXPECT_EQ(readListLabelEvent(kLabelFile, list), -1);
  }
  ::unlink(platform::devicePath(kLabelFile).c_str());
  EXPECT_EQ(defaultListLabel(list), 4);
  EXPECT_STREQ(list[2], "Inject CO2");
}

TEST_F(EventLabels, AddAndDeleteRewriteTheWholeFile) {
  writeFile("#2\n#one\n#two\n");
  nb_label_event = readListLabelEvent(kLabelFile, listLabel);
  ASSERT_TRUE(writeNewLabelEvent(kLabelFile, "three", 3));
  EXPECT_EQ(nb_label_event, 3);
  EXPECT_EQ(fileText(), "#3\n#one\n#two\n#three\n");
  ASSERT_TRUE(deleteCurrentLabelEvent(kLabelFile, 1));  // the middle one
  EXPECT_EQ(nb_label_event, 2);
  EXPECT_EQ(fileText(), "#2\n#one\n#three\n");
  EXPECT_STREQ(listLabel[1], "three");
  ASSERT_TRUE(deleteCurrentLabelEvent(kLabelFile, 1));  // the last one
  ASSERT_TRUE(deleteCurrentLabelEvent(kLabelFile, 0));
  EXPECT_EQ(nb_label_event, 0);
  EXPECT_EQ(fileText(), "#0\n");
  EXPECT_FALSE(deleteCurrentLabelEvent(kLabelFile, 0));
}

TEST_F(EventLabels, AFailedWriteKeepsTheListAndTheFile) {
  writeFile("#1\n#kept\n");
  nb_label_event = readListLabelEvent(kLabelFile, listLabel);
  // The folder cannot take the temporary file: it is gone.
  ASSERT_EQ(std::system(("mv " + root_ + "/home/config " + root_ + "/home/away").c_str()), 0);
  EXPECT_FALSE(writeNewLabelEvent(kLabelFile, "new", 2));
  EXPECT_EQ(nb_label_event, 1);
  EXPECT_STREQ(listLabel[1], "EVENT1");
  EXPECT_FALSE(deleteCurrentLabelEvent(kLabelFile, 0));
  EXPECT_EQ(nb_label_event, 1);
  EXPECT_STREQ(listLabel[0], "kept");
}

// The dialog over the monitoring window, and the marker of the save key.
class LabelDialog : public EventLabels {
 protected:
  void SetUp() override {
    EventLabels::SetUp();
    static const bool loaded = [] {
      monitor_test::initHeadlessGui();
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/event_dialogs.json");
      ApRegisterCallback("fillLabelEvent", fillLabelEvent);
      ApRegisterCallback("on_LabelEvent", on_LabelEvent);
      ApRegisterCallback("hotkeyLabelEvent", hotkeyLabelEvent);
      ApRegisterCallback("on_addLabelEvent", on_addLabelEvent);
      ApRegisterCallback("on_deleteLabelEvent", on_deleteLabelEvent);
      ApRegisterCallback("on_changeLabelEvent", on_changeLabelEvent);
      return true;
    }();
    (void)loaded;
    window_ = ApLinkWindow(nullptr, "monitoring", noSetup);
    channel_ = ChannelCreate(0);
    savedCoid_ = coid;
    coid = ConnectAttach(ND_LOCAL_NODE, 0, channel_, _NTO_SIDE_CHANNEL, 0);
    clearStockEvents();
    recup_label = RecupLabel{};
    flag_monitoring = 1;
    fftStarted = 1;  // recording live: the marker key is the save key then
    file_mode = 0;
    val_time_current = 4321;
  }
  void TearDown() override {
    if (PtWidget_t* d = ApWidget("Label_Evt")) PtDestroyWidget(d);
    PtDestroyWidget(window_);
    clearStockEvents();
    recup_label = RecupLabel{};
    flag_monitoring = 0;
    fftStarted = 0;
    flag_window = 0;
    val_time_current = 0;
    ConnectDetach(coid);
    coid = savedCoid_;
    ChannelDestroy(channel_);
    EventLabels::TearDown();
  }
  bool dialogOpen() { return ApWidget("Label_Evt") != nullptr; }
  PtWidget_t* combo() { return ApWidget("PtComboBoxLabelEvent"); }
  std::string comboText() {
    const char* t = PtGetString(combo(), Pt_ARG_TEXT_STRING);
    return t ? t : "";
  }
  PtWidget_t* window_ = nullptr;
  int channel_ = -1, savedCoid_ = -1;
};

TEST_F(LabelDialog, MarkerIsStockedAndTheChosenLabelWaitsForIt) {
  writeFile("#2\n#Compress artery\n#Needle\n");
  saveMarkerEvent();
  ASSERT_TRUE(dialogOpen());
  EXPECT_EQ(flag_window, 1);
  // The marker: type 3, with the column of the key and "---".
  ASSERT_NE(p_stock_evt_fin, nullptr);
  EXPECT_EQ(p_stock_evt_fin->type, uint32_t(EVENT_MARKER));
  EXPECT_EQ(p_stock_evt_fin->payload->marker.column, 4321);
  EXPECT_STREQ(p_stock_evt_fin->payload->marker.label, "---");
  EXPECT_EQ(recup_label.marker, p_stock_evt_fin->payload);
  EXPECT_EQ(recup_label.numEvent, int(p_stock_evt_fin->sequence));
  Pulse p{};
  ASSERT_TRUE(platform::channelTryReceive(channel_, p));
  EXPECT_EQ(p.value, -4);
  // The list of the file in the combo box.
  EXPECT_EQ(PtListItemCount(combo()), 2);
  ASSERT_TRUE(td::select("PtComboBoxLabelEvent", 2));
  ASSERT_TRUE(td::click("PtButtonOKLabelEvent"));
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(recup_label.flag, 1);
  EXPECT_STREQ(recup_label.label, "Needle");

  // Pending: the key does nothing.
  saveMarkerEvent();
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(p_stock_evt_fin, p_stock_evt_debut);

  // The next pulse gives it to the marker, still queued with the list empty;
  // the key then marks again.
  setLabelMarkerEvent();
  EXPECT_EQ(recup_label.flag, 0);
  EXPECT_STREQ(p_stock_evt_fin->payload->marker.label, "Needle");
  saveMarkerEvent();
  EXPECT_TRUE(dialogOpen());
  EXPECT_NE(p_stock_evt_fin, p_stock_evt_debut);
}

// A recording limit may stop the acquisition while the dialog is open: no
// column pulse follows, and the label the dialog closes on goes to its
// marker at once.
TEST_F(LabelDialog, ALabelChosenOnceStoppedNamesItsMarkerAtOnce) {
  saveMarkerEvent();
  ASSERT_TRUE(dialogOpen());
  fftStarted = 0;
  ASSERT_TRUE(td::select("PtComboBoxLabelEvent", 2));
  ASSERT_TRUE(td::click("PtButtonOKLabelEvent"));
  EXPECT_EQ(recup_label.flag, 0);
  EXPECT_STREQ(p_stock_evt_fin->payload->marker.label, "Release artery");
}

TEST_F(LabelDialog, CancelLabelsTheMarkerWithDashesAndAnArchiveTakesNoMarker) {
  saveMarkerEvent();
  ASSERT_TRUE(dialogOpen());
  EXPECT_EQ(PtListItemCount(combo()), 4);  // no file: the four defaults
  EXPECT_EQ(comboText(), "Compress artery");  // the first one offered
  ASSERT_TRUE(td::click("PtButtonCancelLabelEvent"));
  EXPECT_EQ(recup_label.flag, 1);
  EXPECT_STREQ(recup_label.label, "---");

  recup_label = RecupLabel{};
  clearStockEvents();
  file_mode = 2;
  saveMarkerEvent();
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(p_stock_evt_fin, nullptr);
}

TEST_F(LabelDialog, EnterTakesTheTextCutOnACharacterBoundary) {
  saveMarkerEvent();
  ASSERT_TRUE(dialogOpen());
  std::string text = "x";
  for (int i = 0; i < 20; ++i) text += "\xC3\xA9";
  ASSERT_TRUE(td::set("PtComboBoxLabelEvent", "text_string", text));
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(std::string(recup_label.label), text.substr(0, 23));
}

TEST_F(LabelDialog, AddGrowsTheListOnlyOnceWrittenAndStopsAtTen) {
  writeFile("#9\n#a\n#b\n#c\n#d\n#e\n#f\n#g\n#h\n#i\n");
  saveMarkerEvent();
  ASSERT_TRUE(td::set("PtComboBoxLabelEvent", "text_string", "tenth"));
  ASSERT_TRUE(td::click("PtButtonAddLabelEvent"));
  EXPECT_EQ(nb_label_event, 10);
  EXPECT_EQ(PtListItemCount(combo()), 10);
  EXPECT_EQ(td::get("PtButtonAddLabelEvent", "blocked"), "1");
  on_changeLabelEvent(nullptr, nullptr, nullptr);
  EXPECT_EQ(td::get("PtButtonAddLabelEvent", "blocked"), "0");
  ASSERT_TRUE(td::set("PtComboBoxLabelEvent", "text_string", "eleventh"));
  ASSERT_TRUE(td::click("PtButtonAddLabelEvent"));
  EXPECT_EQ(nb_label_event, 10);
  EXPECT_EQ(fileText().find("eleventh"), std::string::npos);
  // Deleting the last one selects the one before; deleting all empties the text.
  ASSERT_TRUE(td::select("PtComboBoxLabelEvent", 10));
  ASSERT_TRUE(td::click("PtButtonDeleteLabelEvent"));
  EXPECT_EQ(nb_label_event, 9);
  EXPECT_EQ(comboText(), "i");
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(td::select("PtComboBoxLabelEvent", 1));
    ASSERT_TRUE(td::click("PtButtonDeleteLabelEvent"));
  }
  EXPECT_EQ(nb_label_event, 0);
  EXPECT_EQ(comboText(), "");
  EXPECT_EQ(fileText(), "#0\n");
}

TEST_F(LabelDialog, AddThatCannotWriteLeavesListAndComboAsTheyWere) {
  writeFile("#1\n#kept\n");
  saveMarkerEvent();
  ASSERT_EQ(std::system(("mv " + root_ + "/home/config " + root_ + "/home/away").c_str()), 0);
  ASSERT_TRUE(td::set("PtComboBoxLabelEvent", "text_string", "new"));
  ASSERT_TRUE(td::click("PtButtonAddLabelEvent"));
  EXPECT_EQ(nb_label_event, 1);
  EXPECT_EQ(PtListItemCount(combo()), 1);
  EXPECT_EQ(td::get("PtButtonAddLabelEvent", "blocked"), "0");
}

// As a person names a marker: the arrow opens the list and a click on a row
// chooses it; a click on the field and typed keys give a new label, which ADD
// keeps in the list and OK gives the marker.
TEST_F(LabelDialog, ArrowOpensTheListAndTheFieldTakesATypedLabel) {
  writeFile("#2\n#Compress artery\n#Needle\n");
  saveMarkerEvent();
  ASSERT_TRUE(dialogOpen());
  PtWidget_t* box = combo();
  const int width = box->area.size.w, height = box->area.size.h;
  ASSERT_TRUE(td::clickAt("PtComboBoxLabelEvent", width - 6, height / 2));
  EXPECT_EQ(comboText(), "Compress artery");  // opening chooses nothing
  ASSERT_EQ(td::get("PtComboBoxLabelEventList", "realized"), "1");
  const int row = gui::fontHeight("helv12") + 2;
  ASSERT_TRUE(td::clickAt("PtComboBoxLabelEventList", 20, 2 + row + row / 2));
  EXPECT_EQ(comboText(), "Needle");
  EXPECT_EQ(td::get("PtComboBoxLabelEventList", "realized"), "0");

  ASSERT_TRUE(td::clickAt("PtComboBoxLabelEvent", 20, height / 2));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(td::pressKey(Pk_BackSpace));
  ASSERT_TRUE(td::typeText("Doppler check"));
  EXPECT_EQ(comboText(), "Doppler check");
  EXPECT_EQ(td::get("PtButtonAddLabelEvent", "blocked"), "0");
  ASSERT_TRUE(td::click("PtButtonAddLabelEvent"));
  EXPECT_EQ(PtListItemCount(combo()), 3);
  EXPECT_NE(fileText().find("#Doppler check"), std::string::npos);
  ASSERT_TRUE(td::click("PtButtonOKLabelEvent"));
  EXPECT_STREQ(recup_label.label, "Doppler check");
}

}  // namespace
