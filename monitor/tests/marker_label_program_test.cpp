// tcdmonitor on the simulated board, driven as a clinician marks a moment
// of a monitoring: F5 records, the Marker button, a label chosen, OK and
// Stop at once. The marker keeps its label in the stored list, and nothing
// of it reaches the next recording: there the Marker button opens its
// dialog again and the emboli keep their own values. The lists are read
// from the restore archive the stop writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/archive/archive_file.h"
#include "common/records/event_record.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"

namespace {

namespace fs = std::filesystem;

// Steady flow; nothing in the first 10 s, then an embolus every 1.5 s, in
// turn on the right (gate 0, then gate 1) and on the left (gate 2, then 3).
std::string scenario() {
  std::string s = "seed 5\ngate all model=steady baseline=32 level=80\n";
  for (int k = 0; k < 60; ++k) {
    const int gate = k % 2 == 0 ? 0 : 2;
    s += "embolus at_ms=" + std::to_string(10000 + 1500 * k) + " gate=" + std::to_string(gate) +
         " energy_db=15 duration_ms=75 linked=" + std::to_string(gate + 1) + " lag_ms=15\n";
  }
  return s;
}

struct StoredEvent {
  uint32_t type;
  std::string label;         // markers
  uint32_t peakDb = 0;       // emboli and artefacts
  int32_t classLow = 0;
  uint8_t embolus = 0;
};

class MarkerLabelProgram : public monitor_test::ProgramChildTest {
 protected:
  MarkerLabelProgram() : ProgramChildTest("tcd-marker-label-") {}
  void SetUp() override {
    ProgramChildTest::SetUp();
    monitor_test::writeCards(root_);
    ASSERT_NO_FATAL_FAILURE(monitor_test::writeBothSidesPreset(root_, "Carotid surgery"));
    sock_ = root_ / "driver.sock";
    pid_ = monitor_test::startMonitorProgram(root_, {"1", "Carotid surgery"}, "socket:" + sock_.string(), scenario());
    ASSERT_GT(pid_, 0);
    driver_ = std::make_unique<guitest::DriverSocket>(sock_.string(), std::chrono::seconds(30), 90);
  }
  void TearDown() override {
    driver_.reset();
    ProgramChildTest::TearDown();
  }
  // Runs each line of the script; "" or the first line that failed with its reply.
  std::string steps(const std::string& script) {
    size_t at = 0;
    while (at < script.size()) {
      const size_t end = script.find('\n', at);
      const std::string line = script.substr(at, end - at);
      at = end == std::string::npos ? script.size() : end + 1;
      const std::string reply = (*driver_)(line);
      if (reply.rfind("ok", 0) != 0) return line + " -> " + reply;
    }
    return "";
  }
  // What a "get" answered, without its "ok ".
  std::string get(const std::string& what) {
    const std::string reply = (*driver_)("get " + what);
    return reply.rfind("ok ", 0) == 0 ? reply.substr(3) : "<" + reply + ">";
  }
  // The events the window counts ("Nb Event : n").
  int eventCount() {
    const std::string t = get("PtLabelNbEventTot text_string");
    const size_t colon = t.find(':');
    return colon == std::string::npos ? -1 : std::atoi(t.c_str() + colon + 1);
  }
  // Waits, pulse by pulse, until the window counts at least n events.
  bool waitEvents(int n) {
    for (int i = 0; i < 600; ++i) {
      if (eventCount() >= n) return true;
      if (steps("wait pulse 20 10000") != "") return false;
    }
    return false;
  }
  // The captions of the stored events, stepped through with Previous from
  // the last one that Next shows.
  std::vector<std::string> captions(int count) {
    std::vector<std::string> out;
    if (steps("click PtButtonNext") != "") return out;
    out.push_back(get("PtLabelNameEvent text_string"));
    for (int i = 1; i < count; ++i) {
      if (steps("click PtButtonPrevious") != "") break;
      out.push_back(get("PtLabelNameEvent text_string"));
    }
    return out;
  }
  // The event list of the restore archive the stop wrote.
  std::vector<StoredEvent> storedEvents() {
    std::vector<StoredEvent> out;
    FILE* f = std::fopen((root_ / "home/ArchiveExam" / RESTORE_ARCHIVE_NAME).c_str(), "rb");
    if (!f) return out;
    ArchiveMonitoring a;
    const bool ok = readArchiveFile(f, &a) == 0;
    std::fclose(f);
    if (!ok) return out;
    for (const ArchiveEvent& e : a.monitoring.events) {
      StoredEvent s{e.type, "", 0, 0, 0};
      if (e.type == EVENT_MARKER) {
        MarkerEvent m;
        std::memcpy(&m, e.detail, sizeof m);
        s.label.assign(m.label, strnlen(m.label, sizeof m.label));
      } else if (e.type <= EVENT_EMBOLE) {
        EmboleEvent d;
        std::memcpy(&d, e.detail, sizeof d);
        s.peakDb = d.peakDb;
        s.classLow = d.classLow;
        s.embolus = d.embolus;
      }
      out.push_back(s);
    }
    releaseArchive(&a);
    return out;
  }

  fs::path sock_;
  std::unique_ptr<guitest::DriverSocket> driver_;
};

TEST_F(MarkerLabelProgram, ALabelChosenJustBeforeStopStaysWithItsMarkerAndLeavesTheNextRecordingAlone) {
  // 1. The recording: the marker named "Inject CO2", stopped at once.
  ASSERT_EQ(steps("wait widget monitoring realized 1 30000\n"
                  "wait pulse 50 30000\n"
                  "click PtButtonStartDetection\n"
                  "key F5\n"
                  "wait widget PtLabelInfoMonitoring text_string Recording 30000\n"
                  "click PtButtonMarqueurEvt\n"
                  "wait widget Label_Evt realized 1 10000\n"
                  "select PtComboBoxLabelEvent 3\n"
                  "click PtButtonOKLabelEvent\n"
                  "click PtButtonStopMonitoring\n"
                  "wait widget PtButtonSigne text_string Redo 30000"),
            "")
      << out();
  ASSERT_TRUE(waitEvents(1)) << out();
  const int first = eventCount();
  std::vector<StoredEvent> stored = storedEvents();
  int markers = 0;
  for (const StoredEvent& e : stored)
    if (e.type == EVENT_MARKER) {
      ++markers;
      EXPECT_EQ(e.label, "Inject CO2");
    }
  EXPECT_EQ(markers, 1) << out();
  // In the window: one of the stored events is the marker with its label.
  const std::vector<std::string> shown = captions(first);
  int labelled = 0;
  for (const std::string& c : shown) labelled += c.find(": Inject CO2") != std::string::npos;
  EXPECT_EQ(labelled, 1) << ::testing::PrintToString(shown);

  // 2. Redo, not saved; a new recording with its emboli. The Marker button
  // opens its dialog at once.
  ASSERT_EQ(steps("click PtButtonSigne\n"
                  "wait widget Save_monitoring realized 1 30000\n"
                  "click PtButtonSaveMonitoringNo\n"
                  "wait widget PtButtonSigne text_string +/- 60000\n"
                  "wait pulse 50 30000\n"
                  "key F5\n"
                  "wait widget PtLabelInfoMonitoring text_string Recording 30000\n"
                  "click PtButtonMarqueurEvt"),
            "")
      << out();
  const std::string opened = steps("wait widget Label_Evt realized 1 10000");
  EXPECT_EQ(opened, "") << "the Marker button did nothing";
  if (opened.empty()) {
    ASSERT_EQ(steps("select PtComboBoxLabelEvent 1\nclick PtButtonOKLabelEvent"), "") << out();
  }
  ASSERT_TRUE(waitEvents(4)) << out();
  ASSERT_EQ(steps("click PtButtonStopMonitoring\nwait widget PtButtonSigne text_string Redo 30000"), "") << out();
  ASSERT_TRUE(waitEvents(4)) << out();
  stored = storedEvents();
  int emboli = 0;
  markers = 0;
  for (const StoredEvent& e : stored) {
    if (e.type == EVENT_MARKER) {
      ++markers;
      EXPECT_EQ(e.label, "Compress artery");
      continue;
    }
    if (e.type > EVENT_EMBOLE) continue;
    ++emboli;
    // 15 dB bursts over a steady flow: a peak of a few tens of dB, the
    // class found by the detection.
    EXPECT_LT(e.peakDb, 100u) << "embolus " << emboli;
    EXPECT_LT(e.classLow, 100) << "embolus " << emboli;
    EXPECT_EQ(e.embolus, e.type) << "embolus " << emboli;
  }
  EXPECT_EQ(markers, 1);
  EXPECT_GE(emboli, 3) << out();
  (*driver_)("quit 0");
  EXPECT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
}

}  // namespace
