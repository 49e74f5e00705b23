#include <unistd.h>

#include <fstream>
#include <random>

#include "home/launch.h"
#include "home/tests/home_window.h"

namespace {

using HomeWindow = HomeWindowTest;

PtWidget_t* list() { return ApWidget("PtList_Protocol"); }

// List positions start at 1, so the loop runs up to and including the item count; an empty list
// gives an empty vector.
std::vector<std::string> listItems() {
  std::vector<std::string> items;
  for (int i = 1; i <= PtListItemCount(list()); ++i) items.push_back(PtListItemText(list(), i));
  return items;
}

TEST_F(HomeWindow, EveryChildStartsWithItsCommandLine) {
  writeFile("/home/ArchiveExam/saveTest", testConfig(2, ""));  // not a test file: the default program
  std::filesystem::create_directories(dev("/home/ArchiveExam/rep_saveMonitoring"));
  std::filesystem::create_directories(dev("/home/ArchiveExam/rep_saveTest"));
  openWindow();
  ASSERT_EQ(modeReadOnly, 0);
  // The mode key is pressed before the action because the same action starts another program in
  // another mode. The second field of the line tells the launches apart: 1 for a list entry or the
  // saved examination, 2 for the Ctrl shortcuts, 0 for a new configuration.
  struct Case {
    uint32_t modeKey;
    std::function<void()> action;
    std::string line;
  } cases[] = {
      {Pk_F1, [] { PtListChooseItem(list(), 2, 2); }, "tcddiag|1|TCD basic"},
      {Pk_F1, [] { td::select("PtList_Protocol", 1); td::pressKey(Pk_Return); }, "tcddiag|1|Carotid"},
      {Pk_F1, [] { td::click("PtButtonRestoreExam"); }, "tcddiag|1|saveExam"},
      {Pk_F2, [] { td::pressKey(' '); }, "tcdmonitor|1|Bilateral"},
      {Pk_F2, [] { td::pressKey('r', Pk_KM_Ctrl); }, "tcdmonitor|2|saveMonitoring"},
      {Pk_F2, [] { td::click("PtButtonNewProto"); }, "tcdmonitor|0|new config"},
      {Pk_F3, [] { td::pressKey(0xF0D6); }, "test_CO2|1|CO2 reactivity"},
      {Pk_F3, [] { td::pressKey('s', Pk_KM_Ctrl); }, "test_compression|2|saveTest"},
  };
  // The log grows over the whole test, as all cases share one window, so case number three waits
  // for three lines and compares the last.
  size_t runs = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    td::pressKey(c.modeKey);
    c.action();
    ASSERT_TRUE(runUntil([&] { return children().size() == runs + 1; }));
    // The window stays blocked until the child has ended; the next case's key would be lost before
    // that.
    ASSERT_TRUE(childEnded());
    EXPECT_EQ(children().back(), c.line);
    ++runs;
  }
  // The entry started is the current one next time.
  std::string settings = readFile("/home/config/fileInit.cfg");
  // The diagnostic cases start position 2, then position 1. The file counts from 0, so the last
  // one leaves DIAG = 0, and the restored examination does not change it.
  EXPECT_NE(settings.find("DIAG = 0"), std::string::npos) << settings;
  // F3 was the last mode key, and 10 is the number of the physiological tests mode.
  EXPECT_NE(settings.find("ModeOndix = 10"), std::string::npos) << settings;
}

TEST_F(HomeWindow, WindowsBlockedAndBoardHandedOverWhileTheChildRuns) {
  std::string release = dev("/tmp/release");
  // The child inherits this variable and stays alive until the named file exists, which gives the
  // test time to look at the blocked window. It must be set before the launch; SetUp clears it for
  // the next test.
  setenv("TCD_STANDIN_WAIT", release.c_str(), 1);
  openWindow();
  // Start-up has already written the register, so only writes beyond this count can come from the
  // launch and the return of the child.
  size_t before = intcsrWrites().size();
  td::pressKey(Pk_Return);
  ASSERT_TRUE(runUntil([&] { return children().size() == 1; }));
  EXPECT_EQ(td::get("base1", "blocked"), "1");
  // A front key (F2) pressed meanwhile is not served by tcdhome.
  devices_.board->pressKey(39, false);
  // A wait that must time out: the loop runs for 300 ms so that a key wrongly passed on would have
  // time to change the mode.
  EXPECT_FALSE(runUntil([] { return mode_ondix == MODE_MONITORING; }, 300));
  // Creating the file, even without content, lets the child end.
  std::ofstream(release) << "";
  ASSERT_TRUE(childEnded());
  EXPECT_EQ(td::get("base1", "blocked"), "0");
  auto writes = intcsrWrites();
  ASSERT_GT(writes.size(), before);
  // The last write must have bits 0x80000, 0x800 and 0x100 all set; the mask leaves the other bits
  // of the register out of the comparison.
  EXPECT_EQ(writes.back() & 0x80900u, 0x80900u);
  // Board interrupts are served again: the key now reaches the window.
  EXPECT_TRUE(runUntil([] { return mode_ondix == MODE_MONITORING; }));
}

TEST_F(HomeWindow, FrontPanelKeysReachTheWindow) {
  openWindow();
  devices_.board->pressKey(39, false);  // K_F2
  EXPECT_TRUE(runUntil([] { return mode_ondix == MODE_MONITORING; }));
  devices_.board->pressKey(63, true);  // K_F3, extended status
  EXPECT_TRUE(runUntil([] { return mode_ondix == MODE_TESTS_PHYSIO; }));
  EXPECT_EQ(listItems(), std::vector<std::string>{"CO2 reactivity"});
}

TEST_F(HomeWindow, FreshDeviceShowsNoListUntilAModeIsChosen) {
  // Without an [Ondix] section the saved mode reads as 0, which is no mode at all, and start-up
  // writes that 0 to the file.
  writeFile("/home/config/fileInit.cfg", "[User]\nName = *Martin*\n");
  openWindow();
  EXPECT_EQ(mode_ondix, 0);
  EXPECT_TRUE(listItems().empty());
  EXPECT_NE(readFile("/home/config/fileInit.cfg").find("ModeOndix = 0"), std::string::npos);
  td::click("PtButtonMonitoring");
  EXPECT_EQ(listItems(), std::vector<std::string>{"Bilateral"});
  EXPECT_EQ(td::get("PtButtonMonitoring", "color"), "#FFFFFF");
  EXPECT_NE(readFile("/home/config/fileInit.cfg").find("ModeOndix = 2"), std::string::npos);
  // The button of the current mode does not rebuild the list.
  const char* extra[] = {"added"};
  // The extra item acts as a marker: a rebuilt list would hold Bilateral alone, so a count of 2
  // proves that the second click left it as it was.
  PtListAddItems(list(), extra, 1, 0);
  td::click("PtButtonMonitoring");
  EXPECT_EQ(listItems().size(), 2u);
}

TEST_F(HomeWindow, MissingDiagnosticProgramOpensOnMonitoring) {
  std::filesystem::remove(dev("/home/tcddiag"));
  openWindow();
  EXPECT_EQ(mode_ondix, MODE_MONITORING);
  EXPECT_EQ(td::get("PtButtonDiagnostic", "blocked"), "1");
  EXPECT_EQ(listItems(), std::vector<std::string>{"Bilateral"});
}

TEST_F(HomeWindow, SavedIndexSelectsItsEntryClampedToTheList) {
  // DIAG = 9 would be position 10, but the list has two protocols, so the last one is selected.
  writeFile("/home/config/fileInit.cfg", "[Ondix]\nModeOndix = 1\nDIAG = 9\n\n[User]\nName = *Martin*\n");
  openWindow();
  EXPECT_EQ(PtListSelectedPos(list()), 2);
}

TEST_F(HomeWindow, PatientAndUserPanes) {
  openWindow();
  // The default patient is the current one until a card says otherwise.
  EXPECT_EQ(td::get("PtLabel_patient_name", "text_string"), "xxx xxx");
  EXPECT_EQ(td::get("PtLabel_patient_birthdate", "text_string"), "06/15/1960");
  EXPECT_EQ(td::get("PtLabelNameUser", "text_string"), "Martin Claire");
  // The fixture links only the examination programs, so the patient card program is added here.
  std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/fiche_patient", dev("/home/fiche_patient"));
  // The card gives day 2, month 3, and the label shows 03/02/1958, month first, as in the default
  // date 06/15/1960.
  setenv("TCD_CARD_PATIENT", "DURAND;Marie;2;3;1958", 1);
  td::pressKey(Pk_F5);
  // The labels are read without running the loop, so F5 is expected to return only once the card
  // is closed. The variable is cleared at once so that the next card starts without it.
  unsetenv("TCD_CARD_PATIENT");
  EXPECT_EQ(td::get("PtLabel_patient_name", "text_string"), "DURAND Marie");
  EXPECT_EQ(td::get("PtLabel_patient_birthdate", "text_string"), "03/02/1958");
  // A cancelled card must leave the current patient in place.
  setenv("TCD_CARD_CANCEL", "1", 1);
  td::pressKey(Pk_F5);
  unsetenv("TCD_CARD_CANCEL");
  EXPECT_EQ(td::get("PtLabel_patient_name", "text_string"), "DURAND Marie");
}

// openWindow asks the virtual scenario() for its board, so this override is enough to start
// tcdhome with no PCI device found.
class ReadOnlyHome : public HomeWindowTest {
  sim::Scenario scenario() override {
    sim::Scenario s;
    s.pci = sim::PciOutcome::NoDevice;
    return s;
  }
};

TEST_F(ReadOnlyHome, NothingStartsWithoutABoard) {
  openWindow();
  ASSERT_EQ(modeReadOnly, 1);
  uint64_t dialogs = td::dialogs();
  // The answer is queued before the key because the dialog opens and closes inside pressKey. The
  // rise of the counter by one shows that the refusal was told to the operator.
  td::answer("1");
  td::pressKey(Pk_Return);
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  td::answer("1");
  PtListChooseItem(list(), 1, 2);
  EXPECT_EQ(td::dialogs(), dialogs + 2);
  td::click("PtButtonRestoreExam");
  // The restore button raises no dialog here, so the count stays at two.
  EXPECT_EQ(td::dialogs(), dialogs + 2);
  EXPECT_FALSE(runUntil([&] { return !children().empty(); }, 200));
  EXPECT_EQ(td::get("base1", "blocked"), "0");
}

TEST_F(HomeWindow, NothingStartsWithoutAUser) {
  // The board is present and a mode is saved, so the missing [User] section is the only reason
  // left to refuse.
  writeFile("/home/config/fileInit.cfg", "[Ondix]\nModeOndix = 1\n");
  openWindow();
  uint64_t dialogs = td::dialogs();
  td::answer("1");
  td::pressKey(Pk_Return);
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  td::answer("1");
  PtListChooseItem(list(), 2, 2);
  EXPECT_EQ(td::dialogs(), dialogs + 2);
  EXPECT_FALSE(runUntil([&] { return !children().empty(); }, 200));
}

TEST_F(HomeWindow, MissingTestConfigurationStartsNothing) {
  openWindow();
  EXPECT_EQ(launchTestPhysio("No such test", 1), 0);
  // The configuration exists this time, but its program name is a path leading out of the folder;
  // the launch must give 0 as for a missing file.
  writeFile("/home/listTestsPhysio/Escape", testConfig(10, "../../bin/sh"));
  EXPECT_EQ(launchTestPhysio("Escape", 1), 0);
  EXPECT_EQ(td::get("base1", "blocked"), "0");
  EXPECT_FALSE(runUntil([&] { return !children().empty(); }, 200));
}

// A packed buffer folder of the crash-restore monitoring, its content made
// of incompressible bytes so that a cut copy fails half way.
void packRestoreFolder(const std::string& archiveDir) {
  std::string folder = archiveDir + "/rep_saveMonitoring";
  std::filesystem::create_directories(folder);
  // The fixed seed gives the same bytes, and so the same archive content, on every run.
  std::mt19937 rng(7);
  std::ofstream out(folder + "/buffSpectre0", std::ios::binary);
  for (int i = 0; i < 256 * 1024; ++i) out.put(char(rng()));
  // Closing writes out the buffered bytes before tar reads the file.
  out.close();
  // With -C the stored names begin at rep_saveMonitoring, so the archive unpacks into whichever
  // folder it is given.
  std::string cmd = "tar czf '" + folder + ".tar.gz' -C '" + archiveDir + "' rep_saveMonitoring";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Only the packed copy may remain, otherwise the restore would find the folder without
  // unpacking.
  std::filesystem::remove_all(folder);
}

TEST_F(HomeWindow, PackedArchiveIsUnpackedForTheChildThenRemoved) {
  packRestoreFolder(dev("/home/ArchiveExam"));
  openWindow();
  td::pressKey(Pk_F2);
  td::pressKey('r', Pk_KM_Ctrl);
  ASSERT_TRUE(runUntil([&] { return children().size() == 1; }));
  ASSERT_TRUE(childEnded());
  EXPECT_EQ(children().back(), "tcdmonitor|2|saveMonitoring");
  EXPECT_EQ(std::filesystem::file_size(dev("/home/ArchiveExam/rep_saveMonitoring/buffSpectre0")), 256u * 1024);
  EXPECT_FALSE(std::filesystem::exists(dev("/home/ArchiveExam/rep_saveMonitoring.tar.gz")));
}

TEST_F(HomeWindow, PackedArchiveIsKeptWhenUnpackingFails) {
  packRestoreFolder(dev("/home/ArchiveExam"));
  std::string packed = dev("/home/ArchiveExam/rep_saveMonitoring.tar.gz");
  auto size = std::filesystem::file_size(packed);
  // Half of the archive is cut off. As the data does not compress, the cut falls inside
  // buffSpectre0, after the folder entry has been read.
  std::filesystem::resize_file(packed, size / 2);
  openWindow();
  td::pressKey(Pk_F2);
  td::pressKey('r', Pk_KM_Ctrl);
  // The child is started even though unpacking failed.
  ASSERT_TRUE(runUntil([&] { return children().size() == 1; }));
  ASSERT_TRUE(childEnded());
  // tar left a partial folder behind; the packed copy is the only whole one.
  EXPECT_TRUE(std::filesystem::exists(dev("/home/ArchiveExam/rep_saveMonitoring")));
  // The unchanged size shows that the archive was neither removed nor packed again from the
  // partial folder.
  EXPECT_EQ(std::filesystem::file_size(packed), size / 2);
}

}  // namespace

namespace {

TEST_F(HomeWindow, StartUpResetsTheKeyboardAndForgetsThePatient) {
  writeFile("/home/config/patient.cfg", "[patient]\nName = *OLD*\nFirstName = *Card*\n");
  writeFile("/home/configOndix.cfg", "[Ondix]\nType doppler = 0\nNom doppler = Fenu\n");
  // Start-up has to set the language by itself here. The suite sets ABLANG only once, so the end
  // of the test puts it back for later tests.
  unsetenv("ABLANG");
  openWindow();
  EXPECT_STREQ(language, "en");
  EXPECT_STREQ(std::getenv("ABLANG"), "en_US");
  // At least two bytes must have arrived before the vector is indexed.
  ASSERT_TRUE(devices_.keyboard->waitForBytes(2, std::chrono::seconds(5)));
  auto bytes = devices_.keyboard->bytes();
  EXPECT_EQ(bytes[0].value, 80);
  EXPECT_EQ(bytes[1].value, 81);
  EXPECT_EQ(bytes[0].port, "ser2");
  // The card read back is the default one, not the old patient's.
  EXPECT_EQ(td::get("PtLabel_patient_name", "text_string"), "xxx xxx");
  EXPECT_EQ(td::get("PtLabelNameDevice", "text_string"), "Fenu");
  EXPECT_EQ(td::get("PtLabelExposant", "color"), "#3A98A1");
  // No 2 or 1 MHz probe: no transcranial title.
  EXPECT_EQ(td::get("PtLabelTranscranial", "area").rfind("-500,69,", 0), 0u);
  setenv("ABLANG", "en_US", 1);
}

}  // namespace
