// The export dialog over a program window: the medium at opening and its
// alerts, the kind toggles, the tree (Up, "..", new folder, delete), the
// name rules of OK, failed exports and a hung removable medium.
#include "common/export/export_dialog.h"

#include <cstring>
#include <vector>

#include "common/export/export_settings.h"
#include "devlib/media_device.h"
#include "devlib/tests/net_root.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/testing/screen_png.h"
#include "platform/media/media_hang.h"

namespace {

PtWidget_t* g_monitoring = nullptr;
std::vector<std::string> g_written;

int recordWriter(const char* path) {
  g_written.push_back(path);
  std::ofstream(platform::devicePath(path)) << "data\n";
  return 0;
}
int failingWriter(const char*) { return -1; }
int blockedWriter(const char*) { return -2; }
// Says done and writes nothing.
int silentWriter(const char*) { return 0; }
// Records its kind with the path.
template <int kind>
int kindWriter(const char* path) {
  g_written.push_back(std::to_string(kind) + ":" + path);
  std::ofstream(platform::devicePath(path)) << "data\n";
  return 0;
}

class ExportDialog : public NetRootTest {
 protected:
  void SetUp() override {
    NetRootTest::SetUp();
    registerExportDialogCallbacks();
    std::strcpy(pathname_archive, "/home/ArchiveExam");
    std::strcpy(pathname_device, "/fs/usb");
    makeFolder("/home/ArchiveExam/sub/deeper");
    writeFile("/home/ArchiveExam/old.txt", "x");
    exportProgram = ExportProgram{};
    for (int k = 1; k <= 8; ++k) exportProgram.writer[k] = recordWriter;
    g_monitoring = window_;
    exportProgram.overMonitoring = [](PtWidget_t* p) { return p == g_monitoring; };
    g_written.clear();
    typeExportMedia = 1;
    typeExportData = 1;
    setenv("TCD_DRIVER_TRACE", "1", 1);
  }
  void TearDown() override {
    if (PtWidget_t* d = ApWidget("dialog_export")) PtDestroyWidget(d);
    unsetenv("TCD_DRIVER_TRACE");
    NetRootTest::TearDown();
  }
  // Opens the dialog over `parent`; returns the console (alert titles too).
  std::string open(PtWidget_t* parent = nullptr) {
    if (!parent) parent = window_;
    PtWidget_t* dialog = ApCreateModule("dialog_export", parent, nullptr);
    EXPECT_NE(dialog, nullptr);
    return console([&] { initDialogExport(parent); });
  }
  static void settings(const std::string& dir, int medium, const std::string& filter, int kind) {
    writeFile("/home/config/fileDialog.cfg", "[FileDialog]\nrootdir = " + dir + "\ntypeConnection = " +
                                                 std::to_string(medium) + "\nfilter = " + filter +
                                                 "\ntypeExport = " + std::to_string(kind) + "\n");
  }
  static std::string treeDir() { return td::get("PtFileSelExport", "fs_root_dir"); }
  static std::string shownDir() {
    char buf[kExportDirSize];
    return getCurrentDir(buf);
  }
  static std::vector<std::string> treeItems() {
    std::vector<std::string> names;
    PtWidget_t* tree = ApWidget("PtFileSelExport");
    for (int pos = 1;; ++pos) {
      PtFSSelectPos(tree, pos);
      PtFileSelItem_t* it = PtFSGetCurrent(tree);
      if (!it || (!names.empty() && names.back() == it->fullpath)) break;
      names.push_back(it->fullpath);
    }
    return names;
  }
  static bool flagSet(const char* w, long flag) { return (PtWidgetFlags(ApWidget(w)) & flag) != 0; }
  static std::string ok(const std::string& name) {
    PtSetResource(ApWidget("PtTextNameExport"), Pt_ARG_TEXT_STRING, name.c_str(), 0);
    return console([] { on_ExportOk(ApWidget("PtButtonExportOk"), nullptr, nullptr); });
  }
  static bool dialogOpen() { return ApWidget("dialog_export") != nullptr; }
  // The settings file as the next opening reads it: "dir|medium|filter|kind".
  static std::string stored() {
    char dir[kExportDirSize], filter[kExportFilterSize];
    int medium = 0, kind = 0;
    if (readFileDialogCfg(dir, &medium, filter, &kind) != 0) return "unreadable";
    return std::string(dir) + "|" + std::to_string(medium) + "|" + filter + "|" + std::to_string(kind);
  }
};

// One opening with the stored medium `medium`: the medium and root it ends
// on, and the alert it showed (its title), if any.
struct Opening {
  int medium;
  const char* root;
  const char* alert;
};

// The connection made at opening, with the device's own bounds (5 s for a
// network access, 10 s for a USB mount): a connection that comes is the
// subject here, and a stand-in started on a loaded machine may take longer
// to answer than a shortened bound.
class ExportConnection : public ExportDialog {
 protected:
  void SetUp() override {
    ExportDialog::SetUp();
    setMediaTimeScale(1.0);
  }
  void expectOpening(int stored, const Opening& want) {
    settings("/nowhere", stored, "*", 1);
    const uint64_t dialogs = td::dialogs();
    // An alert that should not come is answered too, and fails the test
    // below instead of waiting for ever.
    td::answer("1");
    const std::string out = open();
    td::dropAnswers();
    EXPECT_EQ(typeExportMedia, want.medium);
    EXPECT_STREQ(pathname_root, want.root);
    EXPECT_EQ(shownDir(), want.root);  // "/nowhere" is unreachable: the root
    EXPECT_EQ(td::dialogs() - dialogs, want.alert ? 1u : 0u) << out;
    if (want.alert) {
      EXPECT_NE(out.find(want.alert), std::string::npos) << out;
    }
    const char* buttons[] = {"", "PtButtonExportOndix", "PtButtonExportZip", "PtButtonExportNetwork"};
    for (int m = 1; m <= 3; ++m) {
      EXPECT_EQ(td::get(buttons[m], "fill_color"), m == want.medium ? "#0080FF" : "#D9D9D9") << m;
      EXPECT_EQ(flagSet(buttons[m], Pt_BLOCKED), m == want.medium) << m;
    }
  }
};

TEST_F(ExportConnection, Local) { expectOpening(1, {1, "/home/ArchiveExam", nullptr}); }

TEST_F(ExportConnection, UnknownMediumIsLocal) { expectOpening(7, {1, "/home/ArchiveExam", nullptr}); }

TEST_F(ExportConnection, RemovableThatFailsAlertsAndOpensLocally) {
  std::strcpy(CurrentDevice.reference, "/dev/key0t6");
  expectOpening(2, {1, "/home/ArchiveExam", "Device Drive Error"});
}

TEST_F(ExportConnection, RemovableFolder) {
  std::strcpy(CurrentDevice.reference, "---");
  std::strcpy(CurrentDevice.pathname, "/fs/usb");
  makeFolder("/fs/usb");
  expectOpening(2, {2, "/fs/usb", nullptr});
}

// A stored folder that is not on the removable medium (the settings'
// "/home" default, or a folder of the local disk) opens the medium's root:
// the lit medium is where the file goes.
TEST_F(ExportDialog, RemovableMediumOpensOnItsOwnFolders) {
  std::strcpy(CurrentDevice.reference, "---");
  std::strcpy(CurrentDevice.pathname, "/fs/usb");
  makeFolder("/fs/usb/exams");
  makeFolder("/fs/usbother");
  for (const char* stored : {"/home", "/home/ArchiveExam/sub", "/fs/usbother"}) {
    settings(stored, 2, "*", 1);
    open();
    EXPECT_EQ(typeExportMedia, 2) << stored;
    EXPECT_EQ(shownDir(), "/fs/usb") << stored;
    PtDestroyWidget(ApWidget("dialog_export"));
  }
  settings("/fs/usb/exams", 2, "*", 1);
  open();
  EXPECT_EQ(shownDir(), "/fs/usb/exams");
}

TEST_F(ExportConnection, HostDownAlertsAndOpensLocally) {
  CurrentHostname.IP_num4 = 2;
  expectOpening(3, {1, "/home/ArchiveExam", "Alert network connection"});
}

TEST_F(ExportConnection, UnreachableExportFolderOpensLocallyWithoutAlert) {
  mountedShare();
  std::filesystem::remove_all(dev("/srv/share/export"));
  expectOpening(3, {1, "/home/ArchiveExam", nullptr});
}

TEST_F(ExportConnection, Share) {
  mountedShare();
  expectOpening(3, {3, "/network", nullptr});
}

TEST_F(ExportDialog, OpensOnTheStoredDirectoryAndFilter) {
  settings("/home/ArchiveExam/sub", 1, "*.txt", 2);
  open();
  EXPECT_EQ(shownDir(), "/home/ArchiveExam/sub");
  EXPECT_EQ(td::get("PtTextExportDir", "text_string"), "/home/ArchiveExam/sub");
  EXPECT_EQ(td::get("PtTextExportFilter", "text_string"), "*.txt");
  EXPECT_STREQ(filterFileDialog, "*.txt");
}

TEST_F(ExportDialog, MissingSettingsOpenOnHomeWithEveryFile) {
  typeExportMedia = 1;
  makeFolder("/home");
  open();
  EXPECT_EQ(shownDir(), "/home");
  EXPECT_STREQ(filterFileDialog, "*");
}

TEST_F(ExportDialog, KindTogglesFollowParentModeAndStoredKind) {
  PtWidget_t* preview = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PtRealizeWidget(preview);
  struct Case {
    bool monitoring;
    int fileMode, kind;
    int set;                 // the toggle set
    std::vector<int> blocked;  // blocked toggles
  };
  // The video and the sound only when the monitoring window's export
  // opened the dialog on them: anywhere else they would copy an earlier
  // recording's product.
  const Case cases[] = {
      {false, 0, 2, 2, {4, 6}},
      {false, 0, 0, 3, {4, 6}},
      {false, 0, 9, 3, {4, 6}},
      {false, 0, 4, 3, {4, 6}},
      {false, 0, 6, 3, {4, 6}},
      {true, 0, 1, 1, {3, 4, 6}},
      {true, 0, 3, 1, {3, 4, 6}},  // no preview page to export over the monitoring
      {true, 0, 4, 4, {1, 2, 3, 5, 6}},
      {true, 0, 6, 6, {1, 2, 3, 4, 5}},
      {false, 3, 1, 3, {1, 2, 4, 5, 6}},
      {true, 3, 7, 3, {1, 2, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.monitoring << " mode " << c.fileMode << " kind " << c.kind);
    exportProgram.fileMode = c.fileMode;
    settings("/home/ArchiveExam", 1, "*", c.kind);
    open(c.monitoring ? window_ : preview);
    for (int k = 1; k <= 6; ++k) {
      const char* toggle = exportKindToggle(k);
      const bool blocked = std::find(c.blocked.begin(), c.blocked.end(), k) != c.blocked.end();
      EXPECT_EQ(flagSet(toggle, Pt_BLOCKED), blocked) << toggle;
      EXPECT_EQ(flagSet(toggle, Pt_GHOST), blocked) << toggle;
      EXPECT_EQ(flagSet(toggle, Pt_SET), k == c.set) << toggle;
    }
    EXPECT_FALSE(flagSet("PtToggleButtonFCA", Pt_BLOCKED));
    EXPECT_FALSE(flagSet("PtToggleButtonFCR", Pt_BLOCKED));
    PtDestroyWidget(ApWidget("dialog_export"));
  }
  PtDestroyWidget(preview);
}

// One kind at a time: choosing a kind clears the one chosen before, and OK
// writes the kind shown chosen.
TEST_F(ExportDialog, ChoosingAKindClearsTheOtherKinds) {
  for (int k = 1; k <= 8; ++k) exportProgram.writer[k] = nullptr;
  exportProgram.writer[1] = kindWriter<1>;
  exportProgram.writer[3] = kindWriter<3>;
  exportProgram.writer[5] = kindWriter<5>;
  exportProgram.writer[8] = kindWriter<8>;
  PtWidget_t* preview = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PtRealizeWidget(preview);
  settings("/home/ArchiveExam", 1, "*", 1);
  open(preview);
  ASSERT_TRUE(flagSet("PtToggleButtonCourbes", Pt_SET));
  ASSERT_TRUE(td::click("PtToggleButtonPreview"));
  ASSERT_TRUE(td::click("PtToggleButtonBTB"));
  ASSERT_TRUE(td::click("PtToggleButtonBTB"));  // a second click keeps it chosen
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(flagSet(exportKindToggle(k), Pt_SET), k == 5) << exportKindToggle(k);
  // The kinds without a writer are not offered.
  for (int k : {2, 4, 6, 7}) EXPECT_TRUE(flagSet(exportKindToggle(k), Pt_BLOCKED | Pt_GHOST)) << k;
  ok("beats.txt");
  EXPECT_EQ(g_written, (std::vector<std::string>{"5:/home/ArchiveExam/beats.txt"}));
  EXPECT_EQ(stored(), "/home/ArchiveExam|1|*|5");
  PtDestroyWidget(preview);
}

// A folder chosen in the tree shows on the "Directory:" line without the
// tree moving into it: the file goes into that folder.
TEST_F(ExportDialog, ExportGoesIntoTheFolderShown) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  PtWidget_t* tree = ApWidget("PtFileSelExport");
  PtFSSelectPos(tree, 1);
  on_ExportselectFile(tree, nullptr, nullptr);
  ASSERT_EQ(td::get("PtTextExportDir", "text_string"), "/home/ArchiveExam/sub");
  ASSERT_EQ(treeDir(), "/home/ArchiveExam");
  ok("in_sub.txt");
  EXPECT_EQ(g_written, (std::vector<std::string>{"/home/ArchiveExam/sub/in_sub.txt"}));
  EXPECT_TRUE(exists("/home/ArchiveExam/sub/in_sub.txt"));
  EXPECT_EQ(stored(), "/home/ArchiveExam/sub|1|*|1");
}

// A writer that says done without leaving its file has not exported: the
// failure alert and the dialog stays.
TEST_F(ExportDialog, DoneWithoutAFileIsAFailure) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  exportProgram.writer[1] = silentWriter;
  td::answer("1");
  const uint64_t dialogs = td::dialogs();
  const std::string out = ok("ghost.txt");
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_NE(out.find("Error system !"), std::string::npos) << out;
  EXPECT_NE(out.find("/home/ArchiveExam/ghost.txt not written"), std::string::npos) << out;
  EXPECT_TRUE(dialogOpen());
  EXPECT_EQ(stored(), "/home/ArchiveExam|1|*|1");
}

TEST_F(ExportDialog, TreeHidesParentAndUpStopsAtTheRoot) {
  settings("/home/ArchiveExam/sub/deeper", 1, "*", 1);
  open();
  EXPECT_EQ(shownDir(), "/home/ArchiveExam/sub/deeper");
  on_ExportCollaspeDir(nullptr, nullptr, nullptr);
  EXPECT_EQ(shownDir(), "/home/ArchiveExam/sub");
  on_ExportCollaspeDir(nullptr, nullptr, nullptr);
  EXPECT_EQ(shownDir(), "/home/ArchiveExam");
  const auto items = treeItems();
  EXPECT_EQ(items, (std::vector<std::string>{"/home/ArchiveExam/sub", "/home/ArchiveExam/old.txt"}));
  on_ExportCollaspeDir(nullptr, nullptr, nullptr);
  EXPECT_EQ(shownDir(), "/home/ArchiveExam");
}

TEST_F(ExportDialog, SelectingAFileFillsFolderAndName) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  PtWidget_t* tree = ApWidget("PtFileSelExport");
  PtFSSelectPos(tree, 2);
  on_ExportselectFile(tree, nullptr, nullptr);
  EXPECT_EQ(td::get("PtTextExportDir", "text_string"), "/home/ArchiveExam");
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "old.txt");
  PtFSSelectPos(tree, 1);
  on_ExportselectFile(tree, nullptr, nullptr);
  EXPECT_EQ(td::get("PtTextExportDir", "text_string"), "/home/ArchiveExam/sub");
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "");
}

TEST_F(ExportDialog, NewFolderAndDelete) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  td::answer("1|made");
  on_ExportExpandDir(nullptr, nullptr, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(dev("/home/ArchiveExam/made")));
  EXPECT_EQ(std::filesystem::status(dev("/home/ArchiveExam/made")).permissions() & std::filesystem::perms::owner_all,
            std::filesystem::perms::owner_all);
  // A name leaving the folder is refused with the error alert.
  const uint64_t dialogs = td::dialogs();
  td::answer("1|../escape");
  td::answer("1");
  on_ExportExpandDir(nullptr, nullptr, nullptr);
  EXPECT_EQ(td::dialogs() - dialogs, 2u);
  EXPECT_FALSE(exists("/home/escape"));
  // Delete: the selected file goes without a question.
  PtWidget_t* tree = ApWidget("PtFileSelExport");
  const auto items = treeItems();
  const auto at = std::find(items.begin(), items.end(), "/home/ArchiveExam/old.txt");
  ASSERT_NE(at, items.end());
  PtFSSelectPos(tree, int(at - items.begin()) + 1);
  console([] { on_ExportDel(nullptr, nullptr, nullptr); });
  EXPECT_FALSE(exists("/home/ArchiveExam/old.txt"));
  EXPECT_EQ(treeItems().size(), items.size() - 1);
}

TEST_F(ExportDialog, NameRulesKeepTheDialogOpen) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  // A blank name and the others are each refused in an alert.
  for (const char* name : {"", "   ", "a/b", "..", ".", ".x", "../../home/config/x"}) {
    td::answer("1");
    const uint64_t dialogs = td::dialogs();
    ok(name);
    EXPECT_EQ(td::dialogs() - dialogs, 1u) << name;
    EXPECT_TRUE(dialogOpen()) << name;
  }
  EXPECT_TRUE(g_written.empty());
  // An existing final name asks; No keeps the dialog and the name.
  td::answer("2");
  const uint64_t dialogs = td::dialogs();
  ok("old.txt");
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_TRUE(dialogOpen());
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "old.txt");
  EXPECT_TRUE(g_written.empty());
}

// A name typed with a character no file name in the folder may hold: OK
// says which one in an alert; a blank name is refused as no name. The
// dialog stays with what was typed.
TEST_F(ExportDialog, ANameWithACharacterItCannotHoldIsRefusedNamingIt) {
  settings("/home/ArchiveExam", 1, "*", 1);
  const struct {
    const char* typed;
    char refused;  // '\0': a blank name, refused as no name
  } cases[] = {{"a/b", '/'}, {"../x", '/'}, {"exam/", '/'}, {".hidden", '.'}, {"   ", '\0'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    open();
    ASSERT_TRUE(td::click("PtTextNameExport"));
    ASSERT_TRUE(td::typeText(c.typed));
    ASSERT_EQ(td::get("PtTextNameExport", "text_string"), c.typed);
    td::answer("1");
    const uint64_t dialogs = td::dialogs();
    const std::string out = console([] { td::click("PtButtonExportOk"); });
    EXPECT_EQ(td::dialogs() - dialogs, 1u) << out;
    EXPECT_NE(out.find("dialog alert \"Be careful !!\""), std::string::npos) << out;
    if (c.refused)
      EXPECT_NE(out.find(std::string("character '") + c.refused + "'"), std::string::npos) << out;
    else
      EXPECT_NE(out.find("no name typed"), std::string::npos) << out;
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(td::get("PtTextNameExport", "text_string"), c.typed);
    EXPECT_FALSE(flagSet("PtButtonExportOk", Pt_BLOCKED | Pt_GHOST));
    PtDestroyWidget(ApWidget("dialog_export"));
  }
  EXPECT_TRUE(g_written.empty());
  // The alerts' texts name the character, or the field to type a name in.
  ApDBase_t* db = ApOpenDBase("export_dbase");
  ASSERT_NE(db, nullptr);
  EXPECT_NE(std::string(ApGetTextRes(db, "PtLabelNameSlash")).find("character \"/\""), std::string::npos);
  EXPECT_NE(std::string(ApGetTextRes(db, "PtLabelNameDot")).find("character \".\""), std::string::npos);
  EXPECT_NE(std::string(ApGetTextRes(db, "PtLabelNameEmpty")).find("\"Name:\""), std::string::npos);
  ApCloseDBase(db);
}

TEST_F(ExportDialog, OverwriteQuestionTestsTheFinalName) {
  writeFile("/home/ArchiveExam/page.jpg", "old");
  settings("/home/ArchiveExam", 1, "*", 3);
  PtWidget_t* preview = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PtRealizeWidget(preview);
  open(preview);
  td::answer("2");
  const uint64_t dialogs = td::dialogs();
  ok("page");
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_TRUE(dialogOpen());
  td::answer("1");
  ok("page.x");
  EXPECT_EQ(g_written, (std::vector<std::string>{"/home/ArchiveExam/page.jpg"}));
  EXPECT_FALSE(dialogOpen());
  PtDestroyWidget(preview);
}

TEST_F(ExportDialog, ExportWritesAndSavesTheSettings) {
  settings("/home/ArchiveExam/sub", 1, "*.txt", 1);
  open();
  PtSetResource(ApWidget("PtToggleButtonCourbes"), Pt_ARG_FLAGS, 0L, Pt_SET);
  PtSetResource(ApWidget("PtToggleButtonFCR"), Pt_ARG_FLAGS, Pt_SET, Pt_SET);
  const std::string out = ok("result");
  EXPECT_NE(out.find("export file : /home/ArchiveExam/sub/result"), std::string::npos) << out;
  EXPECT_EQ(g_written, (std::vector<std::string>{"/home/ArchiveExam/sub/result"}));
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(stored(), "/home/ArchiveExam/sub|1|*.txt|8");
}

TEST_F(ExportDialog, FailedOrBlockedExportAlertsAndStaysOpen) {
  for (auto writer : {failingWriter, blockedWriter}) {
    settings("/home/ArchiveExam", 1, "*", 1);
    open();
    exportProgram.writer[1] = writer;
    td::answer("1");
    const uint64_t dialogs = td::dialogs();
    const std::string out = ok("lost");
    EXPECT_EQ(td::dialogs() - dialogs, 1u);
    EXPECT_NE(out.find("Error system !"), std::string::npos) << out;
    EXPECT_TRUE(dialogOpen());
    EXPECT_FALSE(flagSet("PtButtonExportOk", Pt_BLOCKED | Pt_GHOST));
    EXPECT_FALSE(flagSet("PtButtonExportCancel", Pt_BLOCKED | Pt_GHOST));
    EXPECT_EQ(stored(), "/home/ArchiveExam|1|*|1");  // settings untouched
    PtDestroyWidget(ApWidget("dialog_export"));
  }
}

TEST_F(ExportDialog, CancelClosesWithoutWriting) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  on_ExportOk(ApWidget("PtButtonExportCancel"), nullptr, nullptr);
  EXPECT_FALSE(dialogOpen());
  EXPECT_TRUE(g_written.empty());
}

TEST_F(ExportDialog, HungRemovableMediumFallsBackToTheLocalRoot) {
  std::strcpy(CurrentDevice.reference, "---");
  std::strcpy(CurrentDevice.pathname, "/fs/usb");
  makeFolder("/fs/usb/exams");
  settings("/fs/usb", 2, "*", 1);
  open();
  ASSERT_EQ(typeExportMedia, 2);
  platform::hangMedium("usb", "/fs/usb/exams");
  char dir[kExportDirSize] = "/fs/usb/exams";
  console([&] { EXPECT_EQ(setCurrentDir(dir), -2); });
  EXPECT_EQ(shownDir(), "/home/ArchiveExam");
  EXPECT_STREQ(pathname_root, "/home/ArchiveExam");
  EXPECT_EQ(td::get("PtButtonExportOndix", "fill_color"), "#0080FF");
  on_ExportCollaspeDir(nullptr, nullptr, nullptr);
  EXPECT_EQ(shownDir(), "/home/ArchiveExam");
}

TEST_F(ExportDialog, RemovableButtonSelectsTheDeviceOrAlertsAndKeepsTheMedium) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  std::strcpy(CurrentDevice.reference, "/dev/key0t6");  // no such device: -1
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  const std::string out = console([] { on_ExportSelZip(nullptr, nullptr, nullptr); });
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_NE(out.find("Device Drive Error"), std::string::npos) << out;
  EXPECT_EQ(typeExportMedia, 1);
  EXPECT_EQ(shownDir(), "/home/ArchiveExam");

  std::strcpy(CurrentDevice.reference, "---");
  std::strcpy(CurrentDevice.pathname, "/fs/usb");
  makeFolder("/fs/usb/exams");
  on_ExportSelZip(nullptr, nullptr, nullptr);
  EXPECT_EQ(typeExportMedia, 2);
  EXPECT_STREQ(pathname_root, "/fs/usb");
  EXPECT_EQ(shownDir(), "/fs/usb");
  EXPECT_EQ(td::get("PtButtonExportZip", "fill_color"), "#0080FF");
  on_ExportCollaspeDir(nullptr, nullptr, nullptr);
  EXPECT_EQ(shownDir(), "/fs/usb");  // Up stays on the medium
}

TEST_F(ExportDialog, NetworkButtonSelectsTheShareOrChangesNothing) {
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  // The host does not answer: the host-down alert, the local medium kept.
  CurrentHostname.IP_num4 = 2;
  uint64_t dialogs = td::dialogs();
  td::answer("1");
  std::string out = console([] { on_ExportSelNet(nullptr, nullptr, nullptr); });
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_NE(out.find("Alert network connection"), std::string::npos) << out;
  EXPECT_EQ(typeExportMedia, 1);
  // The share is there but not its export folder (-3): nothing changes, silently.
  CurrentHostname = loopbackConnection();
  mountedShare();
  std::filesystem::remove_all(dev("/srv/share/export"));
  dialogs = td::dialogs();
  on_ExportSelNet(nullptr, nullptr, nullptr);
  EXPECT_EQ(td::dialogs(), dialogs);
  EXPECT_EQ(typeExportMedia, 1);
  EXPECT_EQ(shownDir(), "/home/ArchiveExam");
  // Reachable: the share becomes the medium.
  makeFolder("/srv/share/export");
  on_ExportSelNet(nullptr, nullptr, nullptr);
  EXPECT_EQ(typeExportMedia, 3);
  EXPECT_STREQ(pathname_root, "/network");
  EXPECT_EQ(shownDir(), "/network");
  EXPECT_EQ(td::get("PtButtonExportNetwork", "fill_color"), "#0080FF");
}

TEST_F(ExportDialog, FilterShowsTheMatchingFilesAndIsBounded) {
  writeFile("/home/ArchiveExam/exam.txt", "x");
  writeFile("/home/ArchiveExam/page.jpg", "x");
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  PtSetResource(ApWidget("PtTextExportFilter"), Pt_ARG_TEXT_STRING, "*.txt", 0);
  on_ExportFiltre(nullptr, nullptr, nullptr);
  EXPECT_STREQ(filterFileDialog, "*.txt");
  const auto items = treeItems();
  EXPECT_NE(std::find(items.begin(), items.end(), "/home/ArchiveExam/exam.txt"), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), "/home/ArchiveExam/old.txt"), items.end());
  EXPECT_EQ(std::find(items.begin(), items.end(), "/home/ArchiveExam/page.jpg"), items.end());
  // A longer filter is cut to what the settings hold.
  const std::string longer = "*" + std::string(40, 'x');
  PtSetResource(ApWidget("PtTextExportFilter"), Pt_ARG_TEXT_STRING, longer.c_str(), 0);
  on_ExportFiltre(nullptr, nullptr, nullptr);
  EXPECT_EQ(std::string(filterFileDialog), longer.substr(0, 29));
}

// The Config menu's set-up programs: the stand-in rewrites the set-up file
// (status 1) when settings were entered, else changes nothing (status 0).
class ExportConfig : public ExportDialog {
 protected:
  static void installSetUp(const char* name) {
    std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/setup_standin", dev(std::string("/home/") + name));
  }
  static std::string setupRuns() { return readFile("/tmp/setup.log"); }
};

TEST_F(ExportConfig, DeviceSetUpRereadsTheDeviceAndReselectsIt) {
  std::strcpy(CurrentDevice.reference, "---");
  std::strcpy(CurrentDevice.pathname, "/fs/usb");
  std::strcpy(CurrentDevice.name, "USB");
  makeFolder("/fs/usb");
  makeFolder("/fs/key2/exams");
  writeCurrentDeviceInFile(&CurrentDevice, 0);
  settings("/fs/usb", 2, "*.txt", 7);
  open();
  ASSERT_EQ(typeExportMedia, 2);
  EXPECT_EQ(td::get("PtButtonExportZip", "text_string"), "USB");

  // Not installed: a launch error, nothing changes.
  std::string out = console([] { on_ExportConfZip(nullptr, nullptr, nullptr); });
  EXPECT_NE(out.find("error launch win init_device"), std::string::npos) << out;
  // Installed, nothing entered: nothing changes.
  installSetUp("init_hardware");
  out = console([] { on_ExportConfZip(nullptr, nullptr, nullptr); });
  EXPECT_EQ(setupRuns(), "init_hardware\n");
  EXPECT_EQ(out.find("launch win init_device OK"), std::string::npos) << out;
  EXPECT_STREQ(pathname_device, "/fs/usb");
  // A new device entered: read again, shown, selected and remembered.
  MediaDevice key = CurrentDevice;
  std::strcpy(key.name, "KEY2");
  std::strcpy(key.pathname, "/fs/key2");
  writeCurrentDeviceInFile(&key, 0);
  std::filesystem::rename(dev("/home/config/device_current.cfg"), dev("/tmp/init_hardware.cfg"));
  out = console([] { on_ExportConfZip(nullptr, nullptr, nullptr); });
  EXPECT_NE(out.find("launch win init_device OK"), std::string::npos) << out;
  EXPECT_EQ(td::get("PtButtonExportZip", "text_string"), "KEY2");
  EXPECT_STREQ(pathname_device, "/fs/key2");
  EXPECT_STREQ(pathname_root, "/fs/key2");
  EXPECT_EQ(shownDir(), "/fs/key2");
  EXPECT_EQ(stored(), "/fs/key2|2|*.txt|7");
  EXPECT_EQ(PtWindowIsBlocked(window_), 0);  // the windows are usable again
}

TEST_F(ExportConfig, NetworkSetUpRereadsTheHostOnly) {
  writeCurrentNetInFile(&CurrentHostname, 0);
  settings("/home/ArchiveExam", 1, "*", 1);
  open();
  EXPECT_EQ(td::get("PtButtonExportNetwork", "text_string"), "archive-pc");
  installSetUp("init_network");
  NetConnection other = CurrentHostname;
  std::strcpy(other.hostname, "other-pc");
  writeCurrentNetInFile(&other, 0);
  std::filesystem::rename(dev("/home/config/netarchive.cfg"), dev("/tmp/init_network.cfg"));
  const std::string out = console([] { on_ExportConfNet(nullptr, nullptr, nullptr); });
  EXPECT_NE(out.find("launch win config_ondix OK"), std::string::npos) << out;
  EXPECT_EQ(td::get("PtButtonExportNetwork", "text_string"), "other-pc");
  // The local medium stays, and the settings file is not written.
  EXPECT_EQ(typeExportMedia, 1);
  EXPECT_EQ(shownDir(), "/home/ArchiveExam");
  EXPECT_EQ(stored(), "/home/ArchiveExam|1|*|1");
}

TEST_F(ExportDialog, ScreenshotShowsMediumTreeAndKinds) {
  settings("/home/ArchiveExam", 1, "*", 2);
  open();
  const std::string png = root_ + "/export_dialog.png";
  ASSERT_TRUE(td::saveWidget("dialog_export", png));
  if (const char* keep = getenv("EXPORT_DIALOG_SCREENSHOT")) std::filesystem::copy_file(png, keep,
      std::filesystem::copy_options::overwrite_existing);
  guitest::Screen shot(png);
  ASSERT_TRUE(shot.ok());
  // Selected medium blue, the tree white, the dialog grey.
  EXPECT_EQ(shot.at(14, 14), 0x0080FFu);
  EXPECT_EQ(shot.at(204, 14), 0xD9D9D9u);
  EXPECT_EQ(shot.at(400, 370), 0xFFFFFFu);
  EXPECT_EQ(shot.at(575, 490), 0xD9D9D9u);
}

}  // namespace
