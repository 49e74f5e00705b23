// The vessel dialog as the operator sees it, in the running program on the
// simulated board with the device's own vessel lists: opened from the
// vessel's label it carries its title, stands on the vessel's own name in
// the list, and every name of every territory's list is shown whole.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"
#include "platform/gui/photon.h"

namespace {

using tcddiag_process::Program;

std::vector<std::string> split(const std::string& items) {
  std::vector<std::string> out;
  std::stringstream in(items);
  for (std::string item; std::getline(in, item, '|');) out.push_back(item);
  return out;
}

int textWidth(const std::string& text, const std::string& font) {
  PhRect_t e{};
  PfExtentText(&e, nullptr, font.c_str(), text.c_str(), 0);
  return e.lr.x - e.ul.x + 1;
}

class VesselDialogLookTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    writeProtocol("Names", "names.pro", {{"Middle Cerebral Artery", SIDE_RIGHT}, {"Middle Cerebral Artery", SIDE_LEFT}});
    const std::filesystem::path lists = TCD_SOURCE_DIR "/resources/demo-root/home/config/translation";
    std::filesystem::create_directories(dev("/home/config/translation"));
    for (const char* language : {"en", "fr"})
      std::filesystem::copy_file(lists / (std::string("vessel_list.") + language),
                                 dev(std::string("/home/config/translation/vessel_list.") + language));
  }
  // The room a row of the list gives its text: inside the bevel and the
  // text's left margin.
  static int room(Program& p) {
    int x = 0, y = 0, w = 0, h = 0;
    std::sscanf(p.driver("get listVaisseau area").c_str(), "ok %d,%d,%d,%d", &x, &y, &w, &h);
    return w - 2 - 3;
  }
};

TEST_F(VesselDialogLookTest, TitledStandingOnTheVesselWithEveryNameWhole) {
  Program p(root_, {"1", "Names"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtLabelVaisseauDopp"), "ok");
  ASSERT_EQ(p.driver("wait widget editVaisseau realized 1 30000"), "ok") << p.output();

  EXPECT_EQ(p.driver("get PtLabelTitleVaisseau realized"), "ok 1");
  EXPECT_EQ(p.driver("get PtLabelTitleVaisseau text_string"), "ok Rename current vessel");
  EXPECT_EQ(p.driver("get EditVaisseau text_string"), "ok Middle Cerebral Artery");
  EXPECT_EQ(p.driver("get listVaisseau selected_text"), "ok Middle Cerebral Artery");

  // Each territory in turn, by the dialog's own button: its names fit the rows.
  const std::string font = p.driver("get listVaisseau text_font").substr(3);
  const int width = room(p);
  for (int territory = 0; territory < 8; ++territory) {
    SCOPED_TRACE(territory);
    const std::string items = p.driver("get listVaisseau items");
    ASSERT_EQ(items.rfind("ok ", 0), 0u) << items;
    const std::vector<std::string> names = split(items.substr(3));
    EXPECT_GT(names.size(), 1u) << items;
    for (const std::string& name : names) EXPECT_LE(textWidth(name, font), width) << name;
    EXPECT_EQ(p.driver("click PtButtonChangeTerritory"), "ok");
  }
  // The French names too, as the French device lists them.
  std::ifstream french(dev("/home/config/translation/vessel_list.fr"));
  int measured = 0;
  for (std::string line; std::getline(french, line);) {
    if (line.empty() || line[0] == '#' || std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    EXPECT_LE(textWidth(line, font), width) << line;
    ++measured;
  }
  EXPECT_GT(measured, 20);

  EXPECT_EQ(p.driver("click PtButtonCancelV"), "ok");
  EXPECT_NE(p.driver("get editVaisseau realized"), "ok 1");
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace
