// The set-up of the home screen run in tcdhome's window: protocols made,
// edited and deleted, entries imported and exported through the export
// dialog, the set-up saved and restored, the set-up tools, About and the
// service access, the input-method label.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "common/archive/config_block.h"
#include "common/records/proto_records.h"
#include "common/tests/small_disk.h"
#include "home/about_dialog.h"
#include "home/home_alerts.h"
#include "home/proto_import.h"
#include "home/setup_export.h"
#include "home/setup_menu.h"
#include "home/tests/home_window.h"
#include "common/records/device_options.h"
#include "platform/gui/testing/screen_png.h"

namespace {

PtWidget_t* list() { return ApWidget("PtList_Protocol"); }

// A diagnostic protocol as tcddiag reads it: `vessels` vessels of a 2 MHz
// probe at 50 mm; `depth` changes the last one's.
std::string protocolBytes(const char* name, int vessels = 1, int depth = 50) {
  // Zero-initialised so that the bytes after the name and the fields not set here are the same on
  // each call. Tests compare whole files byte by byte, so the content must not vary.
  ProtoHeader head{};
  std::snprintf(head.name, sizeof head.name, "%s", name);
  // The count in the header has to match the number of records appended below, because the import
  // checks one against the other.
  head.nb_vaisseau = uint32_t(vessels);
  const uint32_t version = VERSION_PROTO;
  // The layout is a 4-byte version, the header, then one vessel record and one parameter record
  // for each vessel. The import cases below cut at 4 + 92 + 488, so the header takes 92 bytes and
  // one vessel with its parameters 488. Two vessels make 4 + 92 + 976 = 1072 bytes.
  std::string bytes(reinterpret_cast<const char*>(&version), 4);
  bytes.append(reinterpret_cast<const char*>(&head), sizeof head);
  for (int k = 0; k < vessels; ++k) {
    Vaisseau v{};
    // Names count from MCA0, so the last of two vessels is MCA1, the name a refusal is expected to
    // quote.
    std::snprintf(v.name, sizeof v.name, "MCA%d", k);
    v.side = SIDE_RIGHT;
    ParamDop p{};
    p.probefrequency = 2;
    // Only the last vessel takes `depth`: with 2 vessels and 255, MCA0 keeps 50 and MCA1 gets 255.
    // A check that stopped after the first vessel would therefore let the file through. The cast
    // to one byte limits useful values to 0 to 255.
    p.depth = uint8_t(k == vessels - 1 ? depth : 50);
    p.gate = 10;
    p.resolcode = 4;
    p.pulse = 1;
    p.version = 2;
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
  }
  return bytes;
}

// A monitoring configuration preset as tcdmonitor reads it: the mode word,
// then a block of gates without probes; `gap` the first gate's gap.
std::string presetBytes(uint32_t mode = CONFIG_MODE_MONITORING, uint8_t gap = 0) {
  // open_memstream allocates the buffer and owns these two variables until the stream is closed;
  // the caller then frees the buffer.
  char* data = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&data, &size);
  ConfigurationBlock block;
  // Index 0 here is the gate that messages call gate 1.
  block.gates[0].gap = gap;
  std::fwrite(&mode, 4, 1, out);
  // EXPECT is used because an ASSERT returns without a value, which does not compile in a function
  // that returns a string.
  EXPECT_EQ(writeConfigurationBlock(out, mode, block), 0);
  // The stream must be closed before `data` and `size` are read: until a flush or a close they
  // need not describe what was written.
  std::fclose(out);
  // Built with the explicit size, since the block contains zero bytes that would end a C string.
  std::string bytes(data, size);
  std::free(data);
  return bytes;
}

// The current list as the user sees it, top to bottom. List positions count from 1, and an empty
// list gives an empty vector.
std::vector<std::string> listItems() {
  std::vector<std::string> items;
  for (int i = 1; i <= PtListItemCount(list()); ++i) items.push_back(PtListItemText(list(), i));
  return items;
}

// Anything but "1" counts as not realized, so a closed dialog whose widget is gone gives false
// too.
bool realized(const char* widget) { return td::get(widget, "realized") == "1"; }

class HomeSetup : public HomeWindowTest {
 protected:
  void SetUp() override {
    // First, because writeFile() and dev() below need the root this call prepares.
    HomeWindowTest::SetUp();
    std::filesystem::create_directories(dev("/home/proto"));
    // The two files have different sizes, one vessel against three, so a mix-up between them shows
    // in a byte comparison.
    writeFile("/home/proto/carotid.pro", protocolBytes("carotid"));
    writeFile("/home/proto/tcd.pro", protocolBytes("tcd", 3));
    writeFile("/home/config/user.cfg", "[user1]\nName = Martin\n");
    // The dialog opens on the local medium, the archive folder.
    writeFile("/home/config/fileDialog.cfg",
              "[FileDialog]\nrootdir = /home/ArchiveExam\ntypeConnection = 1\nfilter = *\ntypeExport = 1\n");
    // Stands in for the service program that the password dialog starts; the tests then find its
    // name in children().
    installStandIn("config_ondix");
  }
  // Puts one of the built test programs at a device path, so that the code under test starts it
  // instead of the real tool. What was started is later read through children().
  void linkStandIn(const std::string& devPath, const char* program = "child_standin") {
    // A fresh root has no /usr/bin or /bin, and create_symlink makes no folders itself.
    std::filesystem::create_directories(std::filesystem::path(dev(devPath)).parent_path());
    // create_symlink throws when something already stands at the path, so a test links each path
    // once.
    std::filesystem::create_symlink(std::string(TCD_BINARY_DIR "/bin/") + program, dev(devPath));
  }
  // Follows links: a link whose target is missing counts as absent.
  static bool exists(const std::string& devPath) { return std::filesystem::exists(dev(devPath)); }
  // Works for two files as well as two folders. diff exits with 0 only when nothing differs, so an
  // entry found on one side only also gives false.
  static bool same(const std::string& a, const std::string& b) {
    return std::system(("diff -r '" + dev(a) + "' '" + dev(b) + "' >/dev/null").c_str()) == 0;
  }
  // Opens the set-up menu and chooses an entry of one of its submenus
  // ("PtLabelMenuDialogProtocols" or "PtLabelMenuDialogConfiguration").
  static bool chooseFromMenu(const std::string& submenu, const std::string& entry) {
    // Each click needs the menu opened by the one before it, and && stops at the first that fails.
    // The entry is named with its submenu because Load exists under both Protocols and
    // Configuration.
    return td::click("PtMenuButton_setup") && td::click(submenu) && td::click(submenu + "/" + entry);
  }
  // The 1-based row of a name in the export dialog's tree; 0 when absent.
  static int treeRow(const std::string& name) {
    PtWidget_t* tree = ApWidget("PtFileSelExport");
    // Walks the rows by selecting them until a position is refused, so the search itself moves the
    // tree's selection. Callers select the returned row again.
    for (int pos = 1; PtFSSelectPos(tree, pos) == 0; ++pos) {
      PtFileSelItem_t* it = PtFSGetCurrent(tree);
      const std::string full = it && it->fullpath ? it->fullpath : "";
      // The path must end in "/" plus the name: "Carotid" does not match ".../Carotid2". For
      // "other" the comparison starts 6 characters from the end. The size test comes first because
      // the subtraction is unsigned and would wrap on a shorter path.
      if (full.size() > name.size() && full.compare(full.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
        return pos;
    }
    return 0;
  }
};

TEST_F(HomeSetup, ProtocolsAreMadeEditedAndDeletedFromTheHomeScreen) {
  // Replaces the fixture's list before the window opens, adding a third line for the exploration
  // protocol, which Edit and Delete treat apart.
  writeFile("/home/config/listProto",
            "Carotid|/home/proto/carotid.pro\nTCD basic|/home/proto/tcd.pro\n"
            "**** MODE_EXPLORER ****|/home/proto/explorer.pro\n");
  writeFile("/home/proto/explorer.pro", "e");
  linkStandIn("/home/editProto2", "editProto2");
  setenv("TCD_EDITPROTO_NAME", "Vertebral", 1);
  openWindow();
  ASSERT_EQ(listItems().size(), 3u);

  // New: the editor adds a protocol, which becomes the current entry.
  td::click("PtButtonNewProto");
  // Removed at once, so that the Edit runs below do not add a protocol: the list must still count
  // 4 entries after them.
  unsetenv("TCD_EDITPROTO_NAME");
  // The new line goes to the end, after the exploration entry, which is why the selection expected
  // next is 4.
  EXPECT_EQ(listItems(), (std::vector<std::string>{"Carotid", "TCD basic", "**** MODE_EXPLORER ****", "Vertebral"}));
  EXPECT_EQ(PtListSelectedPos(list()), 4);
  EXPECT_TRUE(exists("/home/proto/Vertebral.pro"));
  // New starts the editor with no file argument; Edit below passes one.
  EXPECT_EQ(children().back(), "editProto2");

  // Edit: the selected line's file; the exploration protocol in its mode.
  td::select("PtList_Protocol", 1);
  td::pressKey('e', Pk_KM_Alt);
  // A recorded child is its program name and arguments joined with "|".
  EXPECT_EQ(children().back(), "editProto2|/home/proto/carotid.pro");
  // Coming back from the editor keeps the edited row selected instead of jumping to the last one,
  // as New does.
  EXPECT_EQ(PtListSelectedPos(list()), 1);
  td::select("PtList_Protocol", 3);
  td::click("PtButtonEditProto");
  // Same command line as for an ordinary protocol, with one more argument that puts the editor in
  // its exploration mode.
  EXPECT_EQ(children().back(), "editProto2|/home/proto/explorer.pro|mode_explorer");

  // Delete, answered No, then Yes.
  td::select("PtList_Protocol", 2);
  // Answers are queued before the action, since the dialog opens and closes inside the key press
  // and there is no later moment to reply.
  td::answer("No");
  td::pressKey(Pk_Delete);
  EXPECT_EQ(listItems().size(), 4u);
  td::answer("Yes");
  td::pressKey(Pk_Delete);
  // A delete takes both the line in the list and the protocol's file, as the next two checks show;
  // either one left behind would be a dead entry or an orphan file.
  EXPECT_EQ(listItems(), (std::vector<std::string>{"Carotid", "**** MODE_EXPLORER ****", "Vertebral"}));
  EXPECT_FALSE(exists("/home/proto/tcd.pro"));
  EXPECT_EQ(readFile("/home/config/listProto"),
            "Carotid|/home/proto/carotid.pro\n**** MODE_EXPLORER ****|/home/proto/explorer.pro\n"
            "Vertebral|/home/proto/Vertebral.pro\n");

  // The exploration protocol is never deleted.
  td::select("PtList_Protocol", 2);
  // Row 2 is the exploration entry by now, because deleting "TCD basic" moved it up from row 3.
  // Two answers are queued: Yes for the question, OK for the refusal that follows.
  td::answer("Yes");
  td::answer("OK");
  testing::internal::CaptureStdout();
  td::pressKey(Pk_Delete);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("unable to delete exam : mode_explorer"), std::string::npos);
  EXPECT_EQ(listItems().size(), 3u);
  EXPECT_TRUE(exists("/home/proto/explorer.pro"));

  // A monitoring configuration is deleted from its folder.
  td::pressKey(Pk_F2);
  td::select("PtList_Protocol", 1);
  td::answer("Yes");
  td::click("PtButtonDeleteProto");
  // Monitoring entries are files of a folder with no list file beside them, so removing the file
  // is the whole delete and the list ends up empty.
  EXPECT_FALSE(exists("/home/listConfig/Bilateral"));
  EXPECT_TRUE(listItems().empty());
}

// The window shows two rows while the file on disk has only one line left. Edit must look the row
// up in the file as it is now, report the missing line and start no editor.
TEST_F(HomeSetup, AnEditedLineMissingFromTheListIsReportedAndTheProgramGoesOn) {
  openWindow();
  td::select("PtList_Protocol", 2);
  // Another program shortened the list meanwhile.
  writeFile("/home/config/listProto", "Carotid|/home/proto/carotid.pro\n");
  // The editor is made startable on purpose: children() being empty at the end then proves that it
  // was not launched, rather than that it could not be.
  linkStandIn("/home/editProto2", "editProto2");
  td::answer("OK");
  testing::internal::CaptureStdout();
  uint64_t dialogs = td::dialogs();
  td::pressKey('e', Pk_KM_Alt);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("erreur nom de fichier introuvable"), std::string::npos);
  EXPECT_EQ(td::dialogs(), dialogs + 1);  // "No protocol is selected"
  // The window reloads the list after the failure, so the stale second row is gone.
  EXPECT_EQ(listItems(), std::vector<std::string>{"Carotid"});
  EXPECT_TRUE(children().empty());
}

// Once the selected row is deleted no row is selected: Delete, by the button
// or the key, then says so as Edit does and deletes nothing more.
TEST_F(HomeSetup, DeleteWithNoRowSelectedSaysNoProtocolIsSelected) {
  openWindow();
  td::select("PtList_Protocol", 2);
  td::answer("Yes");
  td::pressKey(Pk_Delete);
  ASSERT_EQ(listItems(), std::vector<std::string>{"Carotid"});
  // Position 0 means no row selected; deleting a row does not move the selection to a neighbour.
  // The loop below depends on this state.
  ASSERT_EQ(PtListSelectedPos(list()), 0);
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "Delete key" : "Delete button");
    const uint64_t dialogs = td::dialogs();
    td::answer("OK");
    // With this variable set, dialogs are written to stderr with their title, which lets the test
    // tell which alert appeared. It is set only around the action to keep the capture short.
    setenv("TCD_DRIVER_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    if (key)
      td::pressKey(Pk_Delete);
    else
      td::click("PtButtonDeleteProto");
    const std::string trace = testing::internal::GetCapturedStderr();
    unsetenv("TCD_DRIVER_TRACE");
    // Exactly one dialog: the alert, with no delete question before or after it.
    EXPECT_EQ(td::dialogs(), dialogs + 1);
    EXPECT_NE(trace.find("dialog alert \"" + homeText("PtLabelBeCareful") + "\""), std::string::npos) << trace;
    // An answer left unused would be taken by the next round's dialog and hide a failure there.
    td::dropAnswers();
    EXPECT_EQ(listItems(), std::vector<std::string>{"Carotid"});
    EXPECT_EQ(readFile("/home/config/listProto"), "Carotid|/home/proto/carotid.pro\n");
    EXPECT_TRUE(exists("/home/proto/carotid.pro"));
  }
}

// No editor is linked at its device path here, so the launch itself fails. The window must not
// stay blocked waiting for a child that never ran.
TEST_F(HomeSetup, AnEditorThatCannotStartLeavesTheWindowUsable) {
  openWindow();
  testing::internal::CaptureStdout();
  td::click("PtButtonNewProto");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("spawnv error"), std::string::npos);
  EXPECT_EQ(td::get("base1", "blocked"), "0");
  EXPECT_EQ(listItems().size(), 2u);
}

// The same archive files are tried in the three modes, because importProtocol() judges a file by
// the mode the window is in: "Bilateral" is refused under F1 and recognised under F2. The cases
// share one device and run in order, so a later one sees what earlier ones imported.
TEST_F(HomeSetup, ImportByModeAndKind) {
  // Has the name of a listed protocol but other content and two vessels, so a replacement can be
  // told from the original.
  writeFile("/home/ArchiveExam/Carotid", protocolBytes("new carotid", 2));
  writeFile("/home/ArchiveExam/Basilar", protocolBytes("basilar"));
  // Carries a second flag beside the monitoring one, so a test for equality with a single mode
  // value would not recognise it.
  writeFile("/home/ArchiveExam/Bilateral", presetBytes(CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_MONITORING));
  writeFile("/home/ArchiveExam/Unilateral", presetBytes(0x12));
  // The literal is split because "b" is a hexadecimal digit and would be read as part of the
  // escape before it. The length 10 is given since the zero bytes would otherwise end the string:
  // 4 for the kind word, 6 for the text.
  writeFile("/home/ArchiveExam/Breath", std::string("\x0a\x00\x00\x00" "breath", 10));
  // "|" separates label and path in the list file, so a name containing it would give a line that
  // reads back wrongly.
  writeFile("/home/ArchiveExam/a|b", protocolBytes("bar"));
  // Three bytes, one short of the 4-byte word that tells the kind of file.
  writeFile("/home/ArchiveExam/short", std::string("\x01\x00\x01", 3));
  openWindow();
  const std::string list0 = "Carotid|/home/proto/carotid.pro\nTCD basic|/home/proto/tcd.pro\n";
  struct Case {
    uint32_t modeKey;
    const char* file;
    const char* answer;  // to the replace question, "" when none is asked
    ImportResult result;
    const char* changed;  // device file that now holds the import, "" none
  } cases[] = {
      {Pk_F1, "Basilar", "", IMPORT_DONE, "/home/proto/Basilar"},
      {Pk_F1, "Carotid", "Cancel", IMPORT_DECLINED, ""},
      {Pk_F1, "Carotid", "OK", IMPORT_DONE, "/home/proto/carotid.pro"},
      {Pk_F1, "Bilateral", "", IMPORT_REFUSED, ""},  // a monitoring configuration
      {Pk_F1, "a|b", "", IMPORT_REFUSED, ""},
      {Pk_F1, "short", "", IMPORT_REFUSED, ""},
      {Pk_F2, "Bilateral", "Cancel", IMPORT_DECLINED, ""},
      {Pk_F2, "Unilateral", "", IMPORT_DONE, "/home/listConfig/Unilateral"},
      {Pk_F2, "Breath", "", IMPORT_REFUSED, ""},
      {Pk_F3, "Breath", "", IMPORT_DONE, "/home/listTestsPhysio/Breath"},
      {Pk_F3, "Basilar", "", IMPORT_REFUSED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " answered " + c.answer);
    td::pressKey(c.modeKey);
    // Taken afresh for each case, since earlier cases change these files.
    const std::string before = readFile("/home/config/listProto");
    const std::string bilateral = readFile("/home/listConfig/Bilateral");
    const std::string carotid = readFile("/home/proto/carotid.pro");
    uint64_t dialogs = td::dialogs();
    if (*c.answer) td::answer(c.answer);
    // A refusal is told in an alert.
    const bool told = c.result == IMPORT_REFUSED;
    if (told) td::answer("OK");
    EXPECT_EQ(importProtocol((std::string("/home/ArchiveExam/") + c.file).c_str()), c.result);
    // For example "Basilar" under F1 opens no dialog, "Carotid" answered Cancel opens one
    // question, and "Bilateral" under F1 opens one alert.
    EXPECT_EQ(td::dialogs(), dialogs + (*c.answer ? 1 : 0) + (told ? 1 : 0));
    // The import is a byte copy. For "Carotid" the target is the file the existing line names,
    // carotid.pro, so the list needs no new line.
    if (*c.changed) EXPECT_EQ(readFile(c.changed), readFile(std::string("/home/ArchiveExam/") + c.file));
    // A declined or refused import must leave the list and both existing entries exactly as they
    // were.
    if (c.result != IMPORT_DONE) {
      EXPECT_EQ(readFile("/home/config/listProto"), before);
      EXPECT_EQ(readFile("/home/listConfig/Bilateral"), bilateral);
      EXPECT_EQ(readFile("/home/proto/carotid.pro"), carotid);
    }
  }
  // Only the new protocol got a line, and the lists show the imports.
  EXPECT_EQ(readFile("/home/config/listProto"), list0 + "Basilar|/home/proto/Basilar\n");
  EXPECT_FALSE(exists("/home/proto/a|b"));
  auto tests = listItems();
  // Sorted so that the check does not depend on the order in which the folder's files are listed.
  std::sort(tests.begin(), tests.end());
  EXPECT_EQ(tests, (std::vector<std::string>{"Breath", "CO2 reactivity"}));
  // A device without the list folder gets it, the import inside.
  std::filesystem::remove_all(dev("/home/listTestsPhysio"));
  // The window is still in the physiological test mode from the last case, which is what sends the
  // file to this folder.
  EXPECT_EQ(importProtocol("/home/ArchiveExam/Breath"), IMPORT_DONE);
  EXPECT_TRUE(std::filesystem::is_regular_file(dev("/home/listTestsPhysio/Breath")));
  // A link standing under the imported name is never written through.
  writeFile("/outside.cfg", "outside");
  std::filesystem::create_symlink(dev("/outside.cfg"), dev("/home/listConfig/Linked"));
  writeFile("/home/ArchiveExam/Linked", presetBytes());
  td::pressKey(Pk_F2);
  td::answer("OK");  // replace it
  EXPECT_EQ(importProtocol("/home/ArchiveExam/Linked"), IMPORT_REFUSED);
  // The link's target lies outside the list folder; a copy that opened the existing name for
  // writing would have changed it.
  EXPECT_EQ(readFile("/outside.cfg"), "outside");
}

// An entry of the right kind is checked whole before anything is written,
// as its program would read it, and within the bound of a settings file
// (larger files are refused before a byte is read): a damaged or oversized
// one is refused in an alert that names the fault.
TEST_F(HomeSetup, AnEntryIsCheckedWholeAndWithinItsBoundBeforeItIsImported) {
  struct Case {
    uint32_t modeKey;
    const char* file;
    std::string bytes;
    off_t sparseSize;  // 0, or the size the file is stretched to (a hole, read as zeros)
    const char* why;   // part of the fault the alert names
  } cases[] = {
      {Pk_F1, "OneByteMore", protocolBytes("x", 2) + '\0', 0, "2 vessels announced in 977 bytes"},
      {Pk_F1, "Fewer", protocolBytes("x", 3).substr(0, 4 + 92 + 488), 0, "3 vessels announced in 488 bytes"},
      {Pk_F1, "HeaderCut", protocolBytes("x").substr(0, 50), 0, "ends inside the protocol's header"},
      {Pk_F1, "TooDeep", protocolBytes("x", 2, 255), 0, "vessel MCA1: depth out of range"},
      {Pk_F1, "Huge", protocolBytes("x"), 64 << 20, "more than the 16 MB"},
      {Pk_F2, "PresetCut", presetBytes().substr(0, 200), 0, "the file ends before the configuration is complete"},
      {Pk_F2, "PresetAndMore", presetBytes() + "xy", 0, "2 bytes follow the configuration"},
      {Pk_F2, "PresetGap", presetBytes(CONFIG_MODE_MONITORING, 40), 0, "gate 1: its gap is out of range"},
      {Pk_F3, "HugeTest", std::string("\x0a\x00\x00\x00", 4), 64 << 20, "more than the 16 MB"},
  };
  // How the expected texts come about: two vessels take 2 x 488 = 976 bytes after the version and
  // header, so one byte more is reported as 977. "Fewer" keeps one vessel's 488 bytes while its
  // header announces 3. "HeaderCut" stops at byte 50 of the 4 + 92 needed.
  openWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeFile(std::string("/home/ArchiveExam/") + c.file, c.bytes);
    if (c.sparseSize) {
      // Stretches the file to 64 x 1024 x 1024 = 67108864 bytes without writing them, well over
      // the 16 MB bound. Its first bytes stay valid, so only the size can be the reason for the
      // refusal.
      ASSERT_EQ(truncate(dev(std::string("/home/ArchiveExam/") + c.file).c_str(), c.sparseSize), 0);
    }
    td::pressKey(c.modeKey);
    const std::string list = readFile("/home/config/listProto");
    const uint64_t dialogs = td::dialogs();
    td::answer("OK");
    testing::internal::CaptureStdout();
    EXPECT_EQ(importProtocol((std::string("/home/ArchiveExam/") + c.file).c_str()), IMPORT_REFUSED);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(td::dialogs(), dialogs + 1);
    const size_t refused = out.find(std::string("selected file ") + c.file + " refused: ");
    EXPECT_NE(refused, std::string::npos) << out;
    // Searched from where the refusal of this file starts, so a reason printed earlier for
    // something else does not count. If the refusal is missing, the search starts at npos and
    // fails as well.
    EXPECT_NE(out.find(c.why, refused), std::string::npos) << out;
    EXPECT_EQ(readFile("/home/config/listProto"), list);
    for (const char* folder : {"/home/proto/", "/home/listConfig/", "/home/listTestsPhysio/"}) {
      // Looks in all three target folders, not only the one of the current mode, for the entry and
      // for the temporary file an import works on.
      EXPECT_FALSE(exists(folder + std::string(c.file)));
      EXPECT_FALSE(exists(folder + std::string(".import.tmp")));
    }
  }
}

// An import that replaces a listed protocol on a disk too full to take it
// leaves the listed one as it was and nothing half-written beside it.
TEST_F(HomeSetup, AnImportOnAFullDiskKeepsTheEntryItWouldReplace) {
  // From here on /home/proto is a disk of its own with little space. The protocol to be replaced
  // is written after this, so that it lies on that disk.
  SmallDisk disk(dev("/home/proto"));
  writeFile("/home/proto/carotid.pro", protocolBytes("carotid"));
  // 300 vessels make 4 + 92 + 300 x 488 = 146496 bytes: a valid protocol, far below the 16 MB
  // bound, so that it passes the checks and fails only in the copy.
  writeFile("/home/ArchiveExam/Carotid", protocolBytes("new carotid", 300));
  openWindow();
  td::pressKey(Pk_F1);
  disk.fill(16 * 1024);
  td::answer("OK");  // replace it
  testing::internal::CaptureStdout();
  EXPECT_EQ(importProtocol("/home/ArchiveExam/Carotid"), IMPORT_REFUSED);
  const std::string out = testing::internal::GetCapturedStdout();
  disk.makeRoom();
  EXPECT_NE(out.find("error copying protocol"), std::string::npos) << out;
  // Compared inside EXPECT_TRUE so that a failure prints the file's size instead of its binary
  // content.
  EXPECT_TRUE(readFile("/home/proto/carotid.pro") == protocolBytes("carotid"))
      << readFile("/home/proto/carotid.pro").size() << " bytes";
  EXPECT_FALSE(exists("/home/proto/.import.tmp"));
  EXPECT_EQ(readFile("/home/config/listProto"), "Carotid|/home/proto/carotid.pro\nTCD basic|/home/proto/tcd.pro\n");
}

// One pass through the dialog's four uses: export a protocol, import it, save the whole set-up,
// restore it. Each part works on the files the part before left in the archive folder.
TEST_F(HomeSetup, EntriesAndTheSetupTravelThroughTheExportDialog) {
  openWindow();
  // Export the selected protocol.
  td::select("PtList_Protocol", 1);
  ASSERT_TRUE(td::call("on_saveProtocol"));
  ASSERT_TRUE(realized("dialog_export"));
  EXPECT_EQ(td::get("dialog_export", "window_title"), "Export protocol");
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "Carotid");
  // `known` tells a widget that is absent from one that is merely off; the value returned by get()
  // alone would not.
  bool known = true;
  td::get("PtToggleButtonPreview", "set", &known);
  EXPECT_FALSE(known);  // no export kinds here
  EXPECT_EQ(td::get("PtButtonExportOndix", "fill_color"), "#0080FF");
  td::click("PtButtonExportOk");
  EXPECT_FALSE(realized("dialog_export"));
  EXPECT_EQ(readFile("/home/ArchiveExam/Carotid"), readFile("/home/proto/carotid.pro"));
  // The dialog stores its settings when an operation completes: the kind was 1 in the fixture's
  // file and is 0 after this export.
  const std::string settings = readFile("/home/config/fileDialog.cfg");
  EXPECT_NE(settings.find("typeExport = 0"), std::string::npos) << settings;

  // Import it back under another name: a file chosen in the tree names it.
  std::filesystem::rename(dev("/home/ArchiveExam/Carotid"), dev("/home/ArchiveExam/Carotid2"));
  ASSERT_TRUE(td::call("on_loadProtocol"));
  EXPECT_EQ(td::get("dialog_export", "window_title"), "Import protocol ");
  // An import starts with an empty name, where an export proposes the selected entry's.
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "");
  // With no name, OK says so and the dialog stays.
  const uint64_t dialogs = td::dialogs();
  td::answer("OK");
  testing::internal::CaptureStdout();
  td::click("PtButtonExportOk");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("name = EOF!!!"), std::string::npos);
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  ASSERT_TRUE(realized("dialog_export"));
  int row = treeRow("Carotid2");
  ASSERT_GT(row, 0) << td::get("PtFileSelExport", "items");
  td::select("PtFileSelExport", row);
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "Carotid2");
  EXPECT_EQ(td::get("PtTextExportDir", "text_string"), "/home/ArchiveExam/Carotid2");
  td::click("PtButtonExportOk");
  EXPECT_FALSE(realized("dialog_export"));
  // The file was renamed before, so its name matches no listed protocol: it is added at the end
  // without a replace question.
  EXPECT_EQ(listItems(), (std::vector<std::string>{"Carotid", "TCD basic", "Carotid2"}));
  // Exported and imported again, the bytes are those of the original file.
  EXPECT_EQ(readFile("/home/proto/Carotid2"), readFile("/home/proto/carotid.pro"));

  // Save the whole set-up, change the device, restore it.
  ASSERT_TRUE(td::call("on_saveConfiguration"));
  EXPECT_EQ(td::get("dialog_export", "window_title"), "Export configuration");
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "save_config");
  td::click("PtButtonExportOk");
  EXPECT_FALSE(realized("dialog_export"));
  const std::string backup = "/home/ArchiveExam/save_config";
  ASSERT_TRUE(same("/home/proto", backup + "/proto"));
  // Read after the import, so it includes the "Carotid2" line that the restore has to bring back.
  const std::string listBefore = readFile("/home/config/listProto");
  // Three kinds of change for the restore to undo: a file lost, a list shortened, and below a file
  // that the backup does not have.
  std::filesystem::remove(dev("/home/proto/tcd.pro"));
  writeFile("/home/config/listProto", "Carotid|/home/proto/carotid.pro\n");
  writeFile("/home/listConfig/Extra", "x");
  // Choosing the mode again makes the window read the changed list.
  td::pressKey(Pk_F1);

  ASSERT_TRUE(td::call("on_loadConfiguration"));
  EXPECT_EQ(td::get("dialog_export", "window_title"), "Import configuration");
  row = treeRow("save_config");
  ASSERT_GT(row, 0);
  td::select("PtFileSelExport", row);
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "save_config");
  td::answer("Yes");
  td::click("PtButtonExportOk");
  EXPECT_FALSE(realized("dialog_export"));
  EXPECT_EQ(readFile("/home/config/listProto"), listBefore);
  for (const char* item : {"proto", "listConfig", "listTestsPhysio"})
    EXPECT_TRUE(same(std::string("/home/") + item, backup + "/" + item)) << item;
  EXPECT_TRUE(same("/home/config/user.cfg", backup + "/user.cfg"));
  // A restore replaces the folder instead of copying into it; otherwise this later file would
  // survive.
  EXPECT_FALSE(exists("/home/listConfig/Extra"));
  EXPECT_EQ(listItems(), (std::vector<std::string>{"Carotid", "TCD basic", "Carotid2"}));
}

// A name typed with a "/" is refused in an alert naming the character; the
// dialog stays with the name and nothing is written.
TEST_F(HomeSetup, AnExportNameWithASlashIsRefusedInAnAlert) {
  openWindow();
  td::select("PtList_Protocol", 1);
  ASSERT_TRUE(td::call("on_saveProtocol"));
  ASSERT_TRUE(realized("dialog_export"));
  ASSERT_TRUE(td::click("PtTextNameExport"));
  ASSERT_TRUE(td::typeText("/copy"));
  // The typed text is added behind the proposed name, which gives a name with a folder part.
  ASSERT_EQ(td::get("PtTextNameExport", "text_string"), "Carotid/copy");
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  testing::internal::CaptureStdout();
  td::click("PtButtonExportOk");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  EXPECT_NE(out.find("character '/'"), std::string::npos) << out;
  EXPECT_TRUE(realized("dialog_export"));
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "Carotid/copy");
  // Neither a file nor a folder "Carotid" was made on the way to the refused "Carotid/copy".
  EXPECT_FALSE(exists("/home/ArchiveExam/Carotid"));
  td::click("PtButtonExportCancel");
  EXPECT_FALSE(realized("dialog_export"));
}

// A backup is recognised by its content and not by its folder name: the renamed one is accepted,
// the copy with one item missing is not. The three attempts are a refusal, a No and a Yes, and
// only the last may change the device.
TEST_F(HomeSetup, ABackupUnderAnyNameIsRestoredFromTheMenuAndAFolderThatIsNoneIsRefusedInAnAlert) {
  openWindow();
  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogConfiguration", "PtLabelMenuDialogSave"));
  EXPECT_EQ(td::get("dialog_export", "window_title"), "Export configuration");
  td::click("PtButtonExportOk");
  ASSERT_FALSE(realized("dialog_export"));
  // The backup kept under another name, and a folder that holds one item less.
  std::filesystem::rename(dev("/home/ArchiveExam/save_config"), dev("/home/ArchiveExam/monday"));
  std::filesystem::create_directories(dev("/home/ArchiveExam/other"));
  // The "/." makes cp copy the folder's content into "other" instead of creating "monday" inside
  // it.
  std::system(("cp -R '" + dev("/home/ArchiveExam/monday") + "/.' '" + dev("/home/ArchiveExam/other") + "'").c_str());
  std::filesystem::remove(dev("/home/ArchiveExam/other/user.cfg"));
  // A protocol that the backup does not have: as long as it exists, nothing has been restored.
  writeFile("/home/proto/new.pro", "n");
  writeFile("/home/config/listProto", "New|/home/proto/new.pro\n");
  td::pressKey(Pk_F1);

  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogConfiguration", "PtLabelMenuDialogLoad"));
  EXPECT_EQ(td::get("dialog_export", "window_title"), "Import configuration");
  td::select("PtFileSelExport", treeRow("other"));
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "other");
  uint64_t dialogs = td::dialogs();
  td::answer("OK");
  testing::internal::CaptureStdout();
  td::click("PtButtonExportOk");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("this is not a valid configuration!!\n/home/ArchiveExam/other/user.cfg: not a file"),
            std::string::npos)
      << out;
  // The folder is checked before the user is asked, so there is no Yes/No question for a backup
  // that could not be restored anyway.
  EXPECT_EQ(td::dialogs(), dialogs + 1);  // the refusal, no question
  EXPECT_TRUE(realized("dialog_export"));
  EXPECT_TRUE(exists("/home/proto/new.pro"));

  // Answered No: nothing is restored.
  td::select("PtFileSelExport", treeRow("monday"));
  EXPECT_EQ(td::get("PtTextNameExport", "text_string"), "monday");
  // The dialog is still open from the refusal, so this choice is made in it. Answering No closes
  // it, which is why the menu is used again for the third attempt.
  td::answer("No");
  td::click("PtButtonExportOk");
  EXPECT_FALSE(realized("dialog_export"));
  EXPECT_EQ(readFile("/home/config/listProto"), "New|/home/proto/new.pro\n");
  EXPECT_TRUE(exists("/home/proto/new.pro"));

  // Answered Yes: the backup saved as "monday" is the set-up again.
  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogConfiguration", "PtLabelMenuDialogLoad"));
  td::select("PtFileSelExport", treeRow("monday"));
  td::answer("Yes");
  td::click("PtButtonExportOk");
  EXPECT_FALSE(realized("dialog_export"));
  EXPECT_EQ(listItems(), (std::vector<std::string>{"Carotid", "TCD basic"}));
  EXPECT_FALSE(exists("/home/proto/new.pro"));
  EXPECT_TRUE(same("/home/proto", "/home/ArchiveExam/monday/proto"));
}

// The backup is made while copying still works; the copy program is replaced only afterwards, so
// that the failure falls in the restore.
TEST_F(HomeSetup, ARestoreThatFailsKeepsTheSetupAndSaysSo) {
  openWindow();
  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogConfiguration", "PtLabelMenuDialogSave"));
  td::click("PtButtonExportOk");
  writeFile("/home/proto/new.pro", "n");
  writeFile("/home/config/listProto", "New|/home/proto/new.pro\n");
  td::pressKey(Pk_F1);
  // Every copy fails, as on a full disk.
  linkStandIn("/bin/cp");
  setenv("TCD_STANDIN_STATUS", "1", 1);
  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogConfiguration", "PtLabelMenuDialogLoad"));
  td::select("PtFileSelExport", treeRow("save_config"));
  uint64_t dialogs = td::dialogs();
  // Two dialogs are expected and answered in order: Yes to the restore question, OK to the error
  // alert.
  td::answer("Yes");
  td::answer("OK");
  setenv("TCD_DRIVER_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  td::click("PtButtonExportOk");
  const std::string trace = testing::internal::GetCapturedStderr();
  unsetenv("TCD_DRIVER_TRACE");
  unsetenv("TCD_STANDIN_STATUS");
  EXPECT_EQ(td::dialogs(), dialogs + 2);
  EXPECT_NE(trace.find("dialog alert \"Error restoring configuration\""), std::string::npos) << trace;
  EXPECT_TRUE(realized("dialog_export"));
  EXPECT_EQ(listItems(), std::vector<std::string>{"New"});
  EXPECT_EQ(readFile("/home/config/listProto"), "New|/home/proto/new.pro\n");
  // Both the later file and the one from the backup are still there: the current set-up is not
  // cleared before the copies have succeeded.
  EXPECT_TRUE(exists("/home/proto/new.pro"));
  EXPECT_TRUE(exists("/home/proto/carotid.pro"));
  td::click("PtButtonExportCancel");
}

// Saves once successfully, then again under the same name with failing copies. The second attempt
// must not damage the first backup.
TEST_F(HomeSetup, ASaveThatFailsKeepsTheEarlierBackupAndSaysSo) {
  openWindow();
  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogConfiguration", "PtLabelMenuDialogSave"));
  td::click("PtButtonExportOk");
  ASSERT_FALSE(realized("dialog_export"));
  const std::string backup = "/home/ArchiveExam/save_config";
  const std::string earlier = readFile(backup + "/proto/carotid.pro");
  // Makes the device differ from the backup, so a backup that was partly overwritten can be
  // recognised by its content.
  writeFile("/home/proto/carotid.pro", "changed since");
  // Every copy fails, as on a full medium.
  linkStandIn("/bin/cp");
  setenv("TCD_STANDIN_STATUS", "1", 1);
  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogConfiguration", "PtLabelMenuDialogSave"));
  uint64_t dialogs = td::dialogs();
  td::answer("OK");
  setenv("TCD_DRIVER_TRACE", "1", 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  td::click("PtButtonExportOk");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string trace = testing::internal::GetCapturedStderr();
  unsetenv("TCD_DRIVER_TRACE");
  unsetenv("TCD_STANDIN_STATUS");
  // One dialog only, the error: no question was asked about the backup that already had this name.
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  EXPECT_NE(trace.find("dialog alert \"Error save on media\""), std::string::npos) << trace;
  EXPECT_NE(out.find("the earlier backup /home/ArchiveExam/save_config is kept"), std::string::npos) << out;
  EXPECT_TRUE(realized("dialog_export"));
  EXPECT_EQ(readFile(backup + "/proto/carotid.pro"), earlier);
  // An item other than the protocols is checked too, so a backup that lost some of its folders
  // would also show.
  EXPECT_TRUE(same("/home/listConfig", backup + "/listConfig"));
  td::click("PtButtonExportCancel");
}

// Checks that a failed operation leaves the dialog open, usable and closable, first for an import
// of the wrong kind, then for an export and a set-up save whose copies fail.
TEST_F(HomeSetup, FailuresKeepTheDialogOpenWithTheirMessage) {
  // The literal is split before "config" because "c" would be read as a digit of the escape. Its
  // length, 10, covers the zero byte inside the word.
  writeFile("/home/ArchiveExam/Bilateral", std::string("\x02\x00\x01\x03" "config", 10));
  openWindow();
  // A monitoring configuration is no protocol of the diagnostic mode: the
  // import chosen from the set-up menu says so in an alert.
  ASSERT_TRUE(chooseFromMenu("PtLabelMenuDialogProtocols", "PtLabelMenuDialogLoad"));
  ASSERT_TRUE(realized("dialog_export"));
  EXPECT_EQ(td::get("dialog_export", "window_title"), "Import protocol ");
  td::select("PtFileSelExport", treeRow("Bilateral"));
  uint64_t told = td::dialogs();
  td::answer("OK");
  setenv("TCD_DRIVER_TRACE", "1", 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  td::click("PtButtonExportOk");
  std::string out = testing::internal::GetCapturedStdout();
  const std::string trace = testing::internal::GetCapturedStderr();
  unsetenv("TCD_DRIVER_TRACE");
  // Two messages directly after one another: the check names the fault, then its caller reports
  // that the load failed.
  EXPECT_NE(out.find("selected file is not a protocol !!\nerror load protocol!!"), std::string::npos) << out;
  EXPECT_EQ(td::dialogs(), told + 1);
  EXPECT_NE(trace.find("dialog alert \"Be careful !\""), std::string::npos) << trace;
  EXPECT_FALSE(exists("/home/proto/Bilateral"));
  EXPECT_TRUE(realized("dialog_export"));
  td::click("PtButtonExportCancel");
  EXPECT_FALSE(realized("dialog_export"));
  // Closing the dialog gives the keyboard back to the protocol list, so keys such as Delete work
  // on it again.
  EXPECT_EQ(PtWidgetFocused(), list());

  // Every copy fails: the export and the save tell the user and stay open.
  linkStandIn("/bin/cp");
  setenv("TCD_STANDIN_STATUS", "1", 1);
  struct Case {
    const char* open;
    const char* console;
  } cases[] = {{"on_saveProtocol", "error copy protocol!!"}, {"on_saveConfiguration", "error copie /home/config/listProto"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    // Selected again in each round, since exporting a protocol needs a current row.
    td::select("PtList_Protocol", 1);
    ASSERT_TRUE(td::call(c.open));
    uint64_t dialogs = td::dialogs();
    td::answer("OK");
    testing::internal::CaptureStdout();
    td::click("PtButtonExportOk");
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.console), std::string::npos) << out;
    EXPECT_EQ(td::dialogs(), dialogs + 1);
    EXPECT_TRUE(realized("dialog_export"));
    // The OK button can be used again after the failure, so the user can retry without reopening
    // the dialog.
    EXPECT_EQ(td::get("PtButtonExportOk", "blocked"), "0");
    td::pressKey(Pk_Escape);
    EXPECT_FALSE(realized("dialog_export"));
  }
  unsetenv("TCD_STANDIN_STATUS");
  // No operation completed: the settings file keeps the kind it had.
  EXPECT_NE(readFile("/home/config/fileDialog.cfg").find("typeExport = 1"), std::string::npos);
}

// Checks the menu's table without opening a window. The DVD-RAM entry depends on the first
// argument alone, the ZIP entry needs both to be 0, so (0, 1) offers neither.
TEST_F(HomeSetup, MenuEntriesFollowTheDrives) {
  auto labels = [](int cd, int type) {
    std::vector<std::string> v;
    for (const SetupMenuEntry& e : setupMenuEntries(cd, type)) v.push_back(e.label);
    return v;
  };
  auto has = [](const std::vector<std::string>& v, const char* l) {
    return std::find(v.begin(), v.end(), l) != v.end();
  };
  struct Case {
    int cd, type;
    bool dvd, zip;
  } cases[] = {{1, 0, true, false}, {1, 1, true, false}, {0, 0, false, true}, {0, 1, false, false}};
  for (const Case& c : cases) {
    auto v = labels(c.cd, c.type);
    EXPECT_EQ(has(v, "PtLabelMenuDialogFormatDvdRam"), c.dvd) << c.cd << c.type;
    EXPECT_EQ(has(v, "PtLabelMenuDialogFormatZip"), c.zip) << c.cd << c.type;
    // The optional entries sit between these two, whatever drives there are.
    EXPECT_EQ(v.front(), "PtLabelMenuDialogDateTime");
    EXPECT_EQ(v.back(), "PtLabelMenuDialogAboutSoftware");
  }
  // Every operation of the menu is in the program's name table and its
  // label in the menu's picture database.
  ApDBase_t* db = ApOpenDBase("labels_dialog_menu");
  ASSERT_NE(db, nullptr);
  for (const SetupMenuEntry& e : setupMenuEntries(1, 0)) {
    EXPECT_STRNE(ApGetTextRes(db, e.label), "") << e.label;
    // An entry with an empty callback name starts nothing itself; the operations of a submenu are
    // looked up on the next line.
    if (*e.callback) EXPECT_NE(ApFindCallback(e.callback), nullptr) << e.callback;
    for (const SetupMenuEntry& s : e.submenu) EXPECT_NE(ApFindCallback(s.callback), nullptr) << s.callback;
  }
  ApCloseDBase(db);
}

// Follows the menu on screen: its place over the button, its colours, a submenu's place beside it,
// and its closing once an entry has run.
TEST_F(HomeSetup, SetUpMenuOpensUpwardsOverItsButtonAndLeadsToItsEntries) {
  openWindow();
  // These globals are read when the menu is built, so they are set before the click: 0 and 0 is
  // the combination that offers the ZIP entry.
  flag_CD_burner_ok = 0;
  type_doppler = 0;
  ASSERT_TRUE(td::click("PtMenuButton_setup"));
  ASSERT_TRUE(realized("PtLabelMenuDialogDateTime"));
  EXPECT_EQ(td::get("PtLabelMenuDialogDateTime", "text_string"), "Date/Time");
  EXPECT_EQ(td::get("PtLabelMenuDialogAboutSoftware", "text_string"), "About Software");
  // Read at the size of the home screen's other menus and lists, not 9 pixels.
  EXPECT_EQ(td::get("PtLabelMenuDialogDateTime", "text_font"), "helv12");
  EXPECT_TRUE(realized("PtLabelMenuDialogFormatZip"));
  EXPECT_EQ(ApWidget("PtLabelMenuDialogFormatDvdRam"), nullptr);
  // At the button's left edge, its lower edge 20 pixels below the button's top.
  PtWidget_t* menu = PtFindDisjoint(ApWidget("PtLabelMenuDialogDateTime"));
  PhArea_t m{}, b{}, w{};
  PtWidgetArea(menu, &m);
  PtWidgetArea(ApWidget("PtMenuButton_setup"), &b);
  PtWidgetArea(base1_, &w);
  // The menu is a window of its own placed on the screen, while the button's position is relative
  // to its window, so the window's origin is added.
  EXPECT_EQ(m.pos.x, w.pos.x + b.pos.x);
  EXPECT_EQ(m.pos.y + m.size.h, w.pos.y + b.pos.y + 20);

  // On screen: the grey menu over the window, its entries' text dark on it.
  const std::string png = dev("/tmp/setup_menu.png");
  ASSERT_TRUE(td::saveScreen(png));
  guitest::Screen screen(png);
  ASSERT_TRUE(screen.ok());
  PhArea_t item{};
  PtWidgetArea(ApWidget("PtLabelMenuDialogNetwork"), &item);
  const int ix = m.pos.x + item.pos.x, iy = m.pos.y + item.pos.y;
  // A point 4 pixels from the entry's right edge at mid height, beside the text, so it shows the
  // background.
  EXPECT_EQ(screen.at(ix + item.size.w - 4, iy + item.size.h / 2), 0xC0C0C0u);
  int dark = 0;
  for (int px = ix; px < ix + item.size.w; ++px)
    for (int py = iy; py < iy + item.size.h; ++py) dark += guitest::contrastRatio(screen.at(px, py), 0xC0C0C0) > 4.5;
  // Counts pixels that contrast with the grey by more than 4.5 to 1. Asking for over 20 of them
  // keeps a few stray pixels from passing as text.
  EXPECT_GT(dark, 20);

  // A submenu opens beside its entry, inside the window: on the left of
  // the menu when the right has no room.
  ASSERT_TRUE(td::click("PtLabelMenuDialogConfiguration"));
  // Load names one widget here because only the Configuration submenu is open; its window is found
  // from the entry.
  PtWidget_t* sub = PtFindDisjoint(ApWidget("PtLabelMenuDialogLoad"));
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(PtWidgetIsRealized(sub));
  PhArea_t s{};
  PtWidgetArea(sub, &s);
  EXPECT_GE(s.pos.x, w.pos.x);
  EXPECT_LE(s.pos.x + s.size.w, w.pos.x + w.size.w);
  // Either side will do, as long as the two do not overlap horizontally: the submenu ends before
  // the menu starts, or starts after it ends.
  EXPECT_TRUE(s.pos.x + s.size.w <= m.pos.x || s.pos.x >= m.pos.x + m.size.w) << "the submenu hides its menu";
  EXPECT_GE(s.pos.y, w.pos.y);
  EXPECT_LE(s.pos.y + s.size.h, w.pos.y + w.size.h);

  // An entry runs its operation and closes the menu.
  ASSERT_TRUE(td::click("PtLabelMenuDialogAboutSoftware"));
  EXPECT_TRUE(realized("dialog_version"));
  // A closed menu is destroyed and not just hidden, so its entries can no longer be found by name.
  EXPECT_EQ(ApWidget("PtLabelMenuDialogDateTime"), nullptr);
  td::pressKey(Pk_Escape);
  // A DVD-RAM drive offers its own format entry instead of the ZIP one.
  flag_CD_burner_ok = 1;
  ASSERT_TRUE(td::click("PtMenuButton_setup"));
  EXPECT_TRUE(realized("PtLabelMenuDialogFormatDvdRam"));
  EXPECT_EQ(ApWidget("PtLabelMenuDialogFormatZip"), nullptr);
  // A global of the program under test, put back so that it does not carry over into a later test.
  flag_CD_burner_ok = 0;
}

TEST_F(HomeSetup, EveryToolRunsWithItsCommandLineWhileTheWindowsAreBlocked) {
  for (const char* p : {"/usr/bin/phlocale", "/usr/bin/phlip", "/usr/bin/input-cfg", "/home/configNetPrinter",
                        "/home/format_dvd", "/home/format_zip", "/home/format_usb"})
    linkStandIn(p);
  const std::string release = dev("/tmp/release");
  setenv("TCD_STANDIN_WAIT", release.c_str(), 1);
  openWindow();
  struct Case {
    const char* callback;
    const char* line;
  } cases[] = {
      {"on_launchDateTime", "phlocale|-t"},       {"on_launchLanguage", "phlocale"},
      {"on_launchNetConfig", "phlip|-t"},         {"on_launchNetPrinter", "/home/configNetPrinter"},
      {"on_launchMouse", "input-cfg"},            {"launchFormatDvdRam", "format_dvd"},
      {"launchFormatZip", "format_zip"},          {"launchFormatUsb", "format_usb"},
  };
  size_t runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callback);
    // Left over from the round before, the file would let the next tool end at once, before the
    // window could be looked at.
    std::filesystem::remove(release);
    std::string blockedMeanwhile;
    // The tool is waited for on this thread; another looks at the window.
    std::thread watcher([&] {
      for (int i = 0; i < 5000 && children().size() <= runs; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // Read before the release file is written: once the tool ends, the window is unblocked
      // again. The wait before it is limited to 5000 x 2 ms, about 10 seconds.
      blockedMeanwhile = td::get("base1", "blocked");
      std::ofstream(release) << "";
    });
    ASSERT_TRUE(td::call(c.callback));
    // Joined before `runs` is raised and `blockedMeanwhile` is read, because the thread uses both
    // by reference.
    watcher.join();
    ASSERT_EQ(children().size(), ++runs);
    // The line starts with the name the program passes to the tool, which is a bare name for some
    // and a full path for the printer set-up.
    EXPECT_EQ(children().back(), c.line);
    EXPECT_EQ(blockedMeanwhile, "1");
    EXPECT_EQ(td::get("base1", "blocked"), "0");
  }
  unsetenv("TCD_STANDIN_WAIT");
  // A tool that cannot start leaves the windows as they were.
  std::filesystem::remove(dev("/home/format_usb"));
  testing::internal::CaptureStdout();
  td::call("launchFormatUsb");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("error launch win format_usb"), std::string::npos);
  EXPECT_EQ(td::get("base1", "blocked"), "0");
}

// Covers what the dialog shows, how it is drawn, and the way from it through the password to the
// service program.
TEST_F(HomeSetup, AboutShowsTheBoardFirmwareAndLeadsToTheServiceProgram) {
  // Without the variable the dialog has to find a system version itself; the checks below show
  // that it also leaves the result in the environment.
  unsetenv("VERSION_QNX");
  openWindow();
  ASSERT_TRUE(td::call("openDialogAboutSoftware"));
  ASSERT_TRUE(realized("dialog_version"));
  // 0x0206 is 2 x 256 + 6 = 518 in decimal, and revision 1 is shown as the letter a.
  EXPECT_EQ(td::get("PtLabelVersion386", "text_string"), "QV386 : 518 a");  // the board's 0x0206, revision 1
  EXPECT_EQ(td::get("PtLabelVersionQNX", "text_string"), "QNX 6.2.0 (SE)");
  ASSERT_NE(std::getenv("VERSION_QNX"), nullptr);
  EXPECT_STREQ(std::getenv("VERSION_QNX"), "QNX 6.2.0 (SE)");
  EXPECT_EQ(td::get("PtLabelNameProg", "text_string"), name_doppler);

  // The dialog as the user sees it: its own background, dark text lines.
  const std::string png = dev("/tmp/about.png");
  ASSERT_TRUE(td::saveScreen(png));
  guitest::Screen screen(png);
  ASSERT_TRUE(screen.ok());
  int x, y, w, h;
  ASSERT_EQ(std::sscanf(td::get("dialog_version", "area").c_str(), "%d,%d,%d,%d", &x, &y, &w, &h), 4);
  // A point 10 pixels inside the lower right corner, clear of text and border.
  EXPECT_EQ(screen.at(x + w - 10, y + h - 10), 0xE6ECF2u);
  int dark = 0;
  // The strip that holds the firmware line: 176 pixels wide and 24 high, 164 below the dialog's
  // top. Its dark pixels are counted in the same way as for the menu.
  for (int px = x + 24; px < x + 200; ++px)
    for (int py = y + 164; py < y + 164 + 24; ++py) dark += guitest::contrastRatio(screen.at(px, py), 0xE6ECF2) > 4.5;
  EXPECT_GT(dark, 20) << "the firmware line is legible";

  // A double click on the product name asks for the service password.
  td::click("PtLabelNameProg", 2);
  EXPECT_FALSE(realized("dialog_version"));
  ASSERT_TRUE(realized("dialog_password"));
  // The password is not shown as typed: any five letters look alike, and
  // unlike an empty field.
  auto field = [](const std::string& typed) {
    while (!td::get("PtTextPassword", "text_string").empty()) td::pressKey(Pk_BackSpace);
    td::typeText(typed);
    // The widget still holds the real text; only its drawing hides it, which is why the comparison
    // below is made on pixels.
    EXPECT_EQ(td::get("PtTextPassword", "text_string"), typed);
    const std::string png = dev("/tmp/password.png");
    EXPECT_TRUE(td::saveWidget("PtTextPassword", png));
    guitest::Screen shot(png);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) pixels.push_back(shot.at(x, y));
    return pixels;
  };
  const auto empty = field(""), other = field("zzzzz");
  // The field does show that something was typed; it only must not show what.
  EXPECT_NE(other, empty);
  // Same length, same picture. This last call also leaves the accepted word in the field for the
  // Return key that follows.
  EXPECT_EQ(field("vesta"), other);
  td::pressKey(Pk_Return);
  EXPECT_FALSE(realized("dialog_password"));
  EXPECT_EQ(children().back(), "config_ondix");
  EXPECT_EQ(td::get("base1", "blocked"), "0");
  td::pressKey(Pk_Escape);
}

// Tries each form with the key or the button and checks that exactly one thing happens: the
// service program starts and the dialog closes, or an alert appears and the dialog stays with an
// empty field. The way of confirming counts, as the two upper-case rows differ only in that.
TEST_F(HomeSetup, PasswordFormsByWayOfConfirming) {
  openWindow();
  struct Case {
    const char* typed;
    bool enter;  // Enter, or the OK button
    bool accepted;
  } cases[] = {{"vesta", true, true},  {"vesta", false, true},  {"VESTA", true, true},
               {"VESTA", false, false}, {"Vesta", true, false}, {"vest", true, false}, {"", false, false}};
  size_t runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.enter ? " Enter" : " OK"));
    // Opened directly, without the double click in the About dialog, so each case starts with a
    // new, empty dialog.
    ApCreateModule("dialog_password", base1_, nullptr);
    ASSERT_TRUE(realized("dialog_password"));
    td::typeText(c.typed);
    // A refusal is said in an alert.
    const uint64_t dialogs = td::dialogs();
    if (!c.accepted) td::answer("OK");
    setenv("TCD_DRIVER_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    if (c.enter)
      td::pressKey(Pk_Return);
    else
      td::click("PtButtonOKPassword");
    const std::string trace = testing::internal::GetCapturedStderr();
    unsetenv("TCD_DRIVER_TRACE");
    // Counts the starts expected so far; a refused case must leave the number of children
    // unchanged.
    if (c.accepted) ++runs;
    EXPECT_EQ(children().size(), runs);
    EXPECT_EQ(td::dialogs(), dialogs + (c.accepted ? 0 : 1));
    // Compares two yes/no values: the alert must be in the trace for a refusal and must be missing
    // otherwise.
    EXPECT_EQ(trace.find("dialog alert \"Operation not permitted\"") != std::string::npos, !c.accepted) << trace;
    EXPECT_EQ(realized("dialog_password"), !c.accepted);
    // The dialog stays for another try, its field emptied.
    if (!c.accepted) EXPECT_EQ(td::get("PtTextPassword", "text_string"), "");
    if (!c.accepted) td::click("PtButtonCancelPassword");
    EXPECT_FALSE(realized("dialog_password"));
  }
}

// The region number is read from the settings file on each call, so the cases can change the file
// under one open window. A stored 0, a missing section and a missing file all forward nothing.
TEST_F(HomeSetup, TheInputMethodLabelForwardsToTheStoredRegionOnly) {
  openWindow();
  struct Case {
    const char* settings;  // nullptr: no settings file
    const char* out;
    bool forwarded;
  } cases[] = {
      {"[cpimBrix]\nrid = 7\n", "send event to rid= 7", true},
      {"[cpimBrix]\nrid = 0\n", "", false},
      {"[Ondix]\nModeOndix = 1\n", "", false},
      {nullptr, "Open fileInit.cfg for read Error!!!!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "no file");
    if (c.settings)
      writeFile("/home/config/fileInit.cfg", c.settings);
    else
      std::filesystem::remove(dev("/home/config/fileInit.cfg"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    td::call("on_keyboard");
    std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    // An empty `out` means that no particular message is required; whether an event was forwarded
    // is checked for each case.
    if (*c.out) EXPECT_NE(out.find(c.out), std::string::npos) << out;
    // The number traced must be the stored one, 7, so an event sent to another region does not
    // count.
    EXPECT_EQ(err.find("PtForwardWindowEvent event 0x40 state 1 rid 7") != std::string::npos, c.forwarded) << err;
  }
}

// The same fixture on a simulated board that leaves one command unanswered. The fault is added to
// the scenario it inherits, so the rest of the board behaves as in the other tests.
class HomeSetupFirmwareSilent : public HomeSetup {
 protected:
  sim::Scenario scenario() override {
    sim::Scenario s = HomeSetup::scenario();
    sim::AnswerFault f;
    f.kind = sim::AnswerFault::NoAnswer;
    f.code = 22;
    s.faults.push_back(f);
    return s;
  }
};

TEST_F(HomeSetupFirmwareSilent, AboutShowsDashesWhenTheBoardDoesNotAnswer) {
  // Set beforehand, so the dialog must show this value as it stands; the earlier About test covers
  // the case where the variable is missing.
  setenv("VERSION_QNX", "QNX 6.3.2", 1);
  openWindow();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(td::call("openDialogAboutSoftware"));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("error recup status cde version 386!"), std::string::npos);
  // A missing answer changes only this line. The dialog still opens, and the system version below
  // it is shown as usual.
  EXPECT_EQ(td::get("PtLabelVersion386", "text_string"), "QV386 : ---");
  EXPECT_EQ(td::get("PtLabelVersionQNX", "text_string"), "QNX 6.3.2");
  td::pressKey(Pk_Return);
  EXPECT_FALSE(realized("dialog_version"));
  // The environment belongs to the whole test program, so the value is removed before another test
  // opens the dialog.
  unsetenv("VERSION_QNX");
}

}  // namespace
