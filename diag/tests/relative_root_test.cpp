// tcddiag given its device root by a name relative to the folder it starts
// in (TCD_ROOT=root from the root's parent), on the demo device with its USB
// key: the review's export to the removable medium lands on the key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

class RelativeRootTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    const std::string lay = TCD_SOURCE_DIR "/scripts/make-demo-root '" + root_ + "' " TCD_BINARY_DIR "/bin > '" +
                            root_ + "/demo.txt' 2>&1";
    ASSERT_EQ(std::system(lay.c_str()), 0) << readFile("/demo.txt");
    writePatientAndUser();
    writeThreeVesselProtocol();
    // The export dialog opens on the removable medium.
    writeFile("/home/config/fileDialog.cfg",
              "[FileDialog]\nrootdir = /fs/usb\ntypeConnection = 2\nfilter = *\ntypeExport = 1\n");
  }
};

TEST_F(RelativeRootTest, ReviewExportsToTheUsbKey) {
  Program p(root_, {"1", "Three"}, "", true);
  ASSERT_GT(p.pid(), 0);
  walkToReview(p);
  EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
  // The removable medium, chosen: the key is mounted where the dialog shows it.
  EXPECT_EQ(p.driver("get PtButtonExportZip blocked"), "ok 1");
  EXPECT_EQ(p.driver("get PtTextExportDir text_string"), "ok /fs/usb") << p.output();
  EXPECT_EQ(p.driver("click PtToggleButtonCourbes"), "ok");
  EXPECT_EQ(p.driver("get PtToggleButtonCourbes set"), "ok 1");
  EXPECT_EQ(p.driver("set PtTextNameExport text_string envelopes.txt"), "ok");
  EXPECT_EQ(p.driver("click PtButtonExportOk"), "ok");
  EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();
  EXPECT_EQ(p.output().find("Device drive error"), std::string::npos) << p.output();
  const std::string written = readFile("/media/usbkey/envelopes.txt");
  EXPECT_EQ(written.rfind("Valeurs courbes enveloppe sur 1mn :\ntime(s)\t", 0), 0u) << written.substr(0, 200)
                                                                                      << p.output();
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace
