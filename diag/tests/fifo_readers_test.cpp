// A FIFO where tcddiag expects one of its files: the protocol list, a
// protocol, the restore copy, an examination, a vessel file. Every reader
// refuses it at once; one that waited on it would end the test program
// through its hang guard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/load_protocol.h"
#include "diag/files/proto_file.h"
#include "diag/files/vessel_file.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/tests/diag_root.h"
#include "platform/files/testing/hang_guard.h"

namespace {

// Points the examination folder and the working set at fixed folders under the test's device root,
// so that readers given bare names reach the FIFOs planted there. The test plants four FIFOs, then
// runs a table of readers in order, each under its own hang guard. Teardown puts the examination
// folder back and clears the rings before the base fixture's own teardown.
class DiagFifoReaders : public DiagRootTest {
 protected:
  void SetUp() override {
    DiagRootTest::SetUp();
    std::memcpy(keptExamFolder_, pathname_exam, sizeof keptExamFolder_);
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    setWorkingSetDir(DIR_RESTORE_EXAM);
  }
  void TearDown() override {
    std::memcpy(pathname_exam, keptExamFolder_, sizeof keptExamFolder_);
    clearRings();
    DiagRootTest::TearDown();
  }
  // mkfifo fails if the path already exists, so a regular file there has to be removed first.
  void fifo(const std::string& devPath) { ASSERT_EQ(mkfifo(dev(devPath).c_str(), 0600), 0) << devPath; }

  char keptExamFolder_[sizeof pathname_exam];
};

TEST_F(DiagFifoReaders, EveryReaderRefusesAFifoAtOnce) {
  std::filesystem::create_directories(dev("/home/proto"));
  fifo("/home/proto/pipe.pro");
  fifo("/home/ArchiveExam/Pipe");
  fifo(FILE_RESTORE_EXAM);
  fifo("/home/RestoreExam/file_vaisseau3");
  struct Reader {
    const char* what;
    // std::function lets the one entry that captures the fixture share a table with the
    // captureless ones.
    std::function<bool()> refused;
  };
  const Reader readers[] = {
      {"a protocol the list names", [] { return loadParamDoppler("Pipe") != 0; }},
      {"the restore copy", [] { return loadParamDoppler("saveExam") != 0; }},
      {"an examination", [] { return loadArchiveDiag("Pipe") != 0; }},
      {"a vessel file",
       [] {
         Vessel vessel;
         std::strcpy(vessel.v.file_name, "file_vaisseau3");
         return loadImageInFile(&vessel) != 0;
       }},
      {"the protocol list",
       [this] {
         // This entry must stay last: it replaces the list that the first reader needs to resolve
         // "Pipe" to pipe.pro.
         std::filesystem::remove(dev(FILE_LIST_PROTO));
         fifo(FILE_LIST_PROTO);
         std::string path;
         return findProtoInList("Pipe", path) == -1;
       }},
  };
  writeFile(FILE_LIST_PROTO, "Pipe|/home/proto/pipe.pro\n");
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.what);
    const filetest::HangGuard guard(r.what);
    EXPECT_TRUE(r.refused());
  }
}

}  // namespace
