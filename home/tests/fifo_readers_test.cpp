// A FIFO where tcdhome expects a file (on a key it imports from, in its
// lists and set-up files): every reader refuses it at once, with a message,
// and the program goes on. A reader that waited on it would end the test
// program through its hang guard.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "home/launch.h"
#include "home/proto_import.h"
#include "home/proto_list.h"
#include "home/tests/home_window.h"
#include "platform/files/testing/hang_guard.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> protocolListItems() {
  std::vector<std::string> items;
  PtWidget_t* list = ApWidget("PtList_Protocol");
  for (int i = 1; i <= PtListItemCount(list); ++i) items.push_back(PtListItemText(list, i));
  return items;
}

class HomeFifoReaders : public HomeWindowTest {
 protected:
  void fifo(const std::string& devPath) {
    fs::remove(dev(devPath));
    ASSERT_EQ(mkfifo(dev(devPath).c_str(), 0600), 0) << devPath;
  }
};

TEST_F(HomeFifoReaders, ProtocolImportRefusesAFifoInAnAlertInEveryMode) {
  fifo("/home/ArchiveExam/Pipe");
  openWindow();
  const filetest::HangGuard guard("importProtocol of a FIFO");
  for (uint32_t modeKey : {Pk_F1, Pk_F2, Pk_F3}) {
    SCOPED_TRACE(modeKey);
    td::pressKey(modeKey);
    const uint64_t dialogs = td::dialogs();
    td::answer("OK");
    EXPECT_EQ(importProtocol("/home/ArchiveExam/Pipe"), IMPORT_REFUSED);
    EXPECT_EQ(td::dialogs(), dialogs + 1);  // "not a protocol"
  }
  EXPECT_FALSE(fs::exists(dev("/home/proto/Pipe")));
  EXPECT_FALSE(fs::exists(dev("/home/listConfig/Pipe")));
  EXPECT_FALSE(fs::exists(dev("/home/listTestsPhysio/Pipe")));
}

// The start-up settings, the protocol list and a list folder's entries.
TEST_F(HomeFifoReaders, ListsAndSettingsThatAreFifosLeaveTheWindowUsable) {
  fifo("/home/config/fileInit.cfg");
  fifo("/home/listConfig/Pipe");
  fifo("/home/listTestsPhysio/Pipe");
  const filetest::HangGuard guard("tcdhome's readers on FIFOs");
  openWindow();
  // Monitoring and physiological tests list their folders: the FIFO is left out.
  td::pressKey(Pk_F2);
  EXPECT_EQ(protocolListItems(), std::vector<std::string>{"Bilateral"});
  td::pressKey(Pk_F3);
  EXPECT_EQ(protocolListItems(), std::vector<std::string>{"CO2 reactivity"});
  std::string program = "unchanged";
  EXPECT_FALSE(readTestProgramName("/home/listTestsPhysio/Pipe", program));
  // The diagnostic protocols' list itself a FIFO: no protocol, no wait.
  fifo("/home/config/listProto");
  std::vector<ProtoLine> lines;
  EXPECT_FALSE(readProtoLines(lines));
  EXPECT_TRUE(lines.empty());
  td::pressKey(Pk_F1);
  EXPECT_TRUE(protocolListItems().empty());
}

}  // namespace
