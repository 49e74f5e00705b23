// Test fixture of the recording: a fresh device root with its live buffer
// directory, four gate records (gates 0 and 2 in use, both units), the rings
// laid out, and a feeder that records columns the way the column step does
// (each raw column carries its recording column, so a reload shows which
// column a row holds).
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/records/device_options.h"
#include "devlib/tests/board_fixture.h"
#include "common/records/gate_records.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/state/draw_state.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"

namespace rectest {

// What a fed column holds, by recording column and gate.
inline uint8_t binOf(long c, int g, int i) { return uint8_t(c * 7 + i * 3 + g * 11); }
inline long columnOfRaw(const ColonneSpectre& raw) { return long(raw.w(152)) | long(raw.w(153)) << 16; }
inline long columnOfModeM(const ColonneModeM& m) { return long(m.data[0]) | long(m.data[1]) << 8 | long(m.data[2]) << 16; }
inline long columnOfSound(const ColonneSoundTrack& s) { return s.count; }

inline long fileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

template <class Base>
class RecordingFixtureOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    // A test that starts over calls SetUp again: the root it had goes first,
    // and the globals saved the first time stay the ones to put back.
    const bool again = !root_.empty();
    if (again) std::system(("rm -rf " + root_).c_str());
    char tmpl[] = "/tmp/tcd_recording_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    ::mkdir((root_ + "/home").c_str(), 0700);
    ::mkdir((root_ + "/home/ArchiveExam").c_str(), 0700);
    ::mkdir((root_ + "/home/RestoreExam").c_str(), 0700);
    ::mkdir(liveBufferDir().c_str(), 0700);
    layoutColumnRings();
    // The start and the stop draw into no pane of an earlier test's window.
    monitor_test::forgetEarlierPanes();
    // Reloads run the program's processing instance: other tests find it as they left it.
    if (!again) {
      savedEnv_ = monitorProcessing;
      for (int g = 0; g < 4; ++g) savedGates_[g] = gateProcessing[g];
      savedBilateral_ = mode_bilateral;
      savedMultigate_ = mode_multiporte;
      savedRawW_ = raw_w;
      savedFull_ = flag_record_full_spectre;
      savedModeM_ = CurrentParamSpectre.modeM;
      for (int g = 0; g < 4; ++g) saved_[g] = pCurrentDopp[g];
      std::memcpy(savedPathnameExam_, pathname_exam, sizeof pathname_exam);
    }
    // The live buffers are made under the archive folder: whatever folder a
    // test before left named, this one starts from the device's own.
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    for (int g = 0; g < 4; ++g) {
      gates_[g] = DoppGate{};
      gates_[g].probeType = (g == 0 || g == 2) ? 1 : 0;
      gates_[g].baseline = 64;
      gates_[g].freqCode = 2;
      gates_[g].frequency = 2.0f;
      pCurrentDopp[g] = &gates_[g];
    }
    mode_bilateral = 1;
    mode_multiporte = 0;
    mode_module_Q7 = 0;
    flag_record_full_spectre = 1;
    CurrentParamSpectre.modeM = 0;  // no M-mode section unless a test asks for one
    file_mode = 0;
    raw_w = 800;
    code_archive_monit = kCurrentBufferLayout;
    dropWriterRequests();
    nb_buffer_file = 0;
    nb_col_env = 0;
    val_time_current = 0;
    num_colonne = 0;
    bufferFill = 0;
    num_last_colonne = 0;
    fftStarted = 1;
  }
  void TearDown() override {
    for (int g = 0; g < 4; ++g) pCurrentDopp[g] = saved_[g];
    monitorProcessing = savedEnv_;
    for (int g = 0; g < 4; ++g) gateProcessing[g] = savedGates_[g];
    mode_bilateral = savedBilateral_;
    mode_multiporte = savedMultigate_;
    raw_w = savedRawW_;
    flag_record_full_spectre = savedFull_;
    CurrentParamSpectre.modeM = savedModeM_;
    nb_col_env = 0;
    val_time_current = 0;
    nb_buffer_file = 0;
    num_colonne = 0;
    bufferFill = 0;
    fftStarted = 0;
    std::memcpy(pathname_exam, savedPathnameExam_, sizeof pathname_exam);
    std::system(("rm -rf " + root_).c_str());
    Base::TearDown();
  }

  // One recorded column into the rings at the write position, then the
  // counters and the writer request of a finished half, as the column step.
  void feedColumn() {
    // As fast as possible, yet never faster than the disk: the half before
    // is on disk before the counter reaches the half it lies in again.
    if (requests_ && (nb_col_env + 1) % kHalfRing == 0) waitWriterIdle();
    const long c = nb_col_env;
    const int col = num_colonne;
    for (int g = 0; g < 4; ++g) {
      ColonneSpectre& raw = *tab_ech_brut[g * kRingLength + col];
      for (int i = 0; i < 256; ++i) raw.bins[i] = binOf(c, g, i);
      raw.w(142) = 0;
      raw.w(143) = 0;
      raw.w(152) = uint16_t(c & 0xFFFF);
      raw.w(153) = uint16_t(c >> 16);
      CalculRecord& r = *RecupCalcul[g * kRingLength + col];
      for (int k = 0; k < 21; ++k) r.w[k] = uint16_t(c + k);
    }
    for (int u = 0; u < 2; ++u) {
      ColonneModeM& m = *tab_modeM[u * kRingLength + col];
      m.data[0] = uint8_t(c);
      m.data[1] = uint8_t(c >> 8);
      m.data[2] = uint8_t(c >> 16);
      m.paramModeM[0] = uint8_t(c);
      tab_sound_track[u * kRingLength + col]->count = int32_t(c);
    }
    ++val_time_current;
    nb_col_env = val_time_current;
    if (++num_colonne > kRingLength - 1) {
      num_colonne = 0;
      bufferFill = 1;
    }
    if (requests_ && nb_col_env % kHalfRing == 0) activateWritingThread();
  }
  void feed(long n) {
    for (long i = 0; i < n; ++i) feedColumn();
  }

  // false: the pulses of finished halves are not handled (a busy window thread).
  bool requests_ = true;
  std::string root_;
  char savedPathnameExam_[sizeof pathname_exam] = {};
  DoppGate gates_[4];
  DoppGate* saved_[4];
  ProcessingEnv savedEnv_;
  GateProcessing savedGates_[4];
  int savedBilateral_ = 0, savedMultigate_ = 0, savedRawW_ = 0, savedFull_ = 1, savedModeM_ = 0;
};

using RecordingFixture = RecordingFixtureOn<::testing::Test>;

// The stop talks to the board: a simulated one that answers and sends no columns.
class QuietBoard : public testboard::BoardTest {
 protected:
  sim::Scenario scenario() override {
    sim::Scenario s;
    s.answerLatencyUs = 50;
    s.columnsFromStart = 0;
    return s;
  }
};

}  // namespace rectest
