// The Doppler window of the real tcddiag program on the simulated board, for
// the tests that read it back through the test driver and on screenshots: a
// two-vessel protocol (right and left middle cerebral artery) with six
// distinct indices, and the window's screen places.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/records/fiche_patient.h"
#include "diag/exam/probe_records.h"
#include "diag/files/proto_file.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"
#include "platform/gui/testing/screen_png.h"

namespace doppler_window {

using tcddiag_process::Program;
using guitest::Screen;

class DopplerWindowProgram : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    // The protocol: the right and then the left middle cerebral artery.
    Exam e;
    std::strcpy(e.head.name, "Carotid");
    for (int s : {SIDE_RIGHT, SIDE_LEFT}) e.vessels.emplace_back(create_exam("MCA", s));
    // The 2 MHz probe's settings, with six indices of cm/s: Vs, Vd, Vm, RI, PI, H.R.
    const uint32_t ids[6] = {1, 3, 12, 9, 10, 0};
    for (auto& v : e.vessels) {
      v->param = DefaultPen2M;
      for (int k = 0; k < 6; ++k) v->param.indice[k].id = ids[k];
    }
    e.patient = std::make_shared<FichePatient>();
    e.user = std::make_shared<FicheUser>();
    FILE* out = std::fopen(dev("/home/listProto/carotid.pro").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(saveProto(&e, out), 0);
    std::fclose(out);
    writeFile("/home/config/listProto", "Carotid|/home/listProto/carotid.pro\n");
    // The 2 MHz probe remembers the same six indices.
    std::string probe = "[Sonde 2M]\n";
    for (int k = 0; k < 6; ++k) probe += "indice[" + std::to_string(k) + "] = " + std::to_string(ids[k]) + "\n";
    writeFile("/home/config/paramSonde.cfg", probe);
  }

  // Waits until the board has delivered n more columns.
  static void waitColumns(Program& p, int n) {
    ASSERT_TRUE(ProgramRootTest::waitColumns(p, columns(p), n)) << p.output();
  }
  // A screenshot in the test's own root (TCD_TEST_SHOTS=<dir> keeps a copy
  // there to look at).
  std::string shot(Program& p, const char* name) {
    const std::string png = root_ + "/" + name;
    EXPECT_EQ(p.driver("screenshot " + png), "ok");
    if (const char* keep = std::getenv("TCD_TEST_SHOTS"))
      std::filesystem::copy_file(png, std::string(keep) + "/" + name, std::filesystem::copy_options::overwrite_existing);
    return png;
  }
  static void end(Program& p) {
    ASSERT_TRUE(p.signal(SIGTERM));
    EXPECT_EQ(p.waitExit(), 255);
  }
};

// Pixels of a screen region (x, y, w, h) in a colour, and in any colour but one.
inline int count(const Screen& s, int x0, int y0, int w, int h, uint32_t colour, bool equal = true) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += (s.at(x, y) == colour) == equal;
  return n;
}

// Pixels of a region that differ between two screenshots.
inline int differing(const Screen& a, const Screen& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

// Screen places of the window (resources/tcddiag/windows.json).
constexpr int kTopX = 60, kTopY = 50, kBotY = 364, kPaneW = 800, kPaneH = 256;
constexpr int kIndexX = 910, kIndexY = 50, kIndexVaVY = 364, kIndexH = 44;

}  // namespace doppler_window
