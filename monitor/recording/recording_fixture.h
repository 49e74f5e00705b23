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
#include "monitor/tests/quiet_board.h"
#include "monitor/state/draw_state.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/window/optional_module.h"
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
    layoutColumnRings();
    // The start and the stop draw into no pane of an earlier test's window.
    monitor_test::forgetEarlierPanes();
    // Reloads run the program's processing instance: other tests find it as they left it.
    if (!again)
      globals_.keep(monitorProcessing, gateProcessing, mode_bilateral, mode_multiporte, mode_module_Q7, raw_w,
                    flag_record_full_spectre, CurrentParamSpectre.modeM, pCurrentDopp, pathname_exam, file_mode,
                    code_archive_monit, nb_buffer_file, nb_col_env, val_time_current, num_colonne, bufferFill,
                    num_last_colonne, fftStarted, flag_window, flag_restore);
    // The live buffers are made under the archive folder: whatever folder a
    // test before left named, this one starts from the device's own.
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    ::mkdir(liveBufferDir().c_str(), 0700);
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
    flag_window = 0;  // drawing goes on: no dialog of an earlier test is open
    flag_restore = 0;  // the ordered ring reads its own file, not a crash restore's
    fftStarted = 1;
  }
  void TearDown() override {
    globals_.restore();
    std::system(("rm -rf " + root_).c_str());
    // A test that starts over after its own TearDown keeps the globals anew.
    root_.clear();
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
  DoppGate gates_[4];
  // What the fixture and its tests set, put back at the end.
  monitor_test::SavedGlobals globals_;
};

using RecordingFixture = RecordingFixtureOn<::testing::Test>;

// The stop talks to the board: a simulated one that answers and sends no columns.
using QuietBoard = monitor_test::QuietBoard;

}  // namespace rectest
