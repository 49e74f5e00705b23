// A FIFO where the shared library expects one of its settings or list
// files: every reader refuses it at once and keeps its defaults. A reader
// that waited on it would end the test program through its hang guard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/display/print_background.h"
#include "common/export/export_settings.h"
#include "common/records/device_options.h"
#include "common/records/fiche_patient.h"
#include "common/records/vessel_list.h"
#include "common/tests/temp_root.h"
#include "platform/files/testing/hang_guard.h"

namespace {

class FifoReaders : public TempRootTest {
 protected:
  void TearDown() override {
    GetListVessel("none");
    resetConfigOndix();
    CurrentPatient = patient_;
    CurrentUser = user_;
    TempRootTest::TearDown();
  }
  const FichePatient patient_ = CurrentPatient;
  const FicheUser user_ = CurrentUser;
};

TEST_F(FifoReaders, EverySettingsReaderRefusesAFifoAtOnce) {
  std::filesystem::create_directories(dev("/home/config/translation"));
  struct Reader {
    const char* file;
    std::function<int()> read;
    int refused;  // what the reader gives for a file it cannot read
  };
  const Reader readers[] = {
      {"/home/config/patient.cfg", [] { return readFichePatient(); }, -1},
      {"/home/config/fileInit.cfg", [] { return readUserInFileInit(); }, -1},
      {"/home/configOndix.cfg", [] { return readConfigOndixInFile(); }, -1},
      {"/home/config/fileDialog.cfg",
       [] {
         char dir[kExportDirSize] = "", filter[kExportFilterSize] = "";
         int medium = 0, kind = 0;
         return readFileDialogCfg(dir, &medium, filter, &kind);
       },
       -1},
      {"/home/config/print.cfg", [] { return readPrintFlagInFile(); }, -1},
      {"/home/config/translation/vessel_list.en",
       [] {
         GetListVessel("en");
         return VesselList_tab[0].count > 0 ? 0 : -1;
       },
       -1},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.file);
    struct stat st {};
    if (lstat(dev(r.file).c_str(), &st) != 0) {
      ASSERT_EQ(mkfifo(dev(r.file).c_str(), 0600), 0);
    }
    const filetest::HangGuard guard(r.file);
    EXPECT_EQ(r.read(), r.refused);
  }
}

}  // namespace
