// Test helper: a device root ready for the tcddiag program started as a
// process (protocol folder, restore copy as working set), a three-vessel
// protocol to walk, and the board's columns counted from its log.
#pragma once
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/records/fiche_patient.h"
#include "diag/diag_globals.h"
#include "diag/proto_file.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/tcddiag_process.h"
#include "diag/working_set.h"

class ProgramRootTest : public DiagRootTest {
 protected:
  void SetUp() override {
    DiagRootTest::SetUp();
    std::filesystem::create_directories(dev("/home/listProto"));
    mode_archive = 1;
    setWorkingSetDir(DIR_RESTORE_EXAM);
  }

  // The patient of the day and the operator of the examinations, with the
  // archive folder the saves write to.
  void writePatientAndUser() {
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    FichePatient patient{};
    std::strcpy(patient.Name, "DURAND");
    std::strcpy(patient.FirstName, "Marie");
    patient.dateExam = 20261212;
    writeFichePatient(&patient);
    FicheUser user{};
    std::strcpy(user.NameSection, "user1");
    std::strcpy(user.Name, "Martin");
    std::strcpy(user.FirstName, "Claire");
    writeUserInFileInit(&user);
  }

  // Right and left MCA, then the basilar artery (no side).
  void writeThreeVesselProtocol() {
    Exam e;
    std::strcpy(e.head.name, "Three");
    e.vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
    e.vessels.emplace_back(create_exam("MCA", SIDE_LEFT));
    e.vessels.emplace_back(create_exam("BA", SIDE_NONE));
    for (auto& v : e.vessels) {
      v->param.probefrequency = 2;
      v->param.resolcode = 4;
      v->param.version = 2;
      v->param.depth = 50;
      v->param.gate = 10;
      v->param.pulse = 1;
    }
    e.head.nb_vaisseau = 3;
    FILE* out = std::fopen(dev("/home/listProto/three.pro").c_str(), "wb");
    ASSERT_EQ(saveProto(&e, out), 0);
    std::fclose(out);
    writeFile("/home/config/listProto", "Three|/home/listProto/three.pro\n");
  }

  static int columns(const tcddiag_process::Program& p) {
    int n = 0;
    for (const auto& l : tcddiag_process::parseLog(p.boardLog())) n += l.source == "board" && l.kind == "column";
    return n;
  }
  // Stretches of columns the board dropped because the host left its queue
  // full (a starved machine): what the host received is then not the board's flow.
  static int overruns(const tcddiag_process::Program& p) {
    int n = 0;
    for (const auto& l : tcddiag_process::parseLog(p.boardLog())) n += l.source == "board" && l.kind == "overrun";
    return n;
  }
  // Waits until the board delivered `more` columns past `from`.
  static bool waitColumns(const tcddiag_process::Program& p, int from, int more) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (columns(p) < from + more && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    return columns(p) >= from + more;
  }
};
