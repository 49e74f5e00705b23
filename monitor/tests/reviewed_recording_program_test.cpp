// tcdmonitor on the simulated board, driven as a clinician reviews a saved
// monitoring: a recording made with emboli detection on or off, saved,
// opened again ("tcdmonitor 2 <archive>"), the detection run over it with
// its button, then saved or left. The archive and its event windows are
// read back from the disk after each step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/archive/archive_file.h"
#include "common/records/event_record.h"
#include "common/records/gate_records.h"
#include "common/tests/small_disk.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"

namespace {

namespace fs = std::filesystem;
using monitor_test::readFile;

// Steady flow in every gate, the board as fast as the program takes its
// columns; from 2 s on an embolus every 750 ms, in turn on the right (gate
// 0, then its linked gate 1) and on the left (gate 2, then gate 3).
std::string scenario() {
  std::string s = "seed 5\nmode fast\ngate all model=steady baseline=32 level=80\n";
  for (int k = 0; k < 200; ++k) {
    const int gate = k % 2 == 0 ? 0 : 2;
    s += "embolus at_ms=" + std::to_string(2000 + 750 * k) + " gate=" + std::to_string(gate) +
         " energy_db=15 duration_ms=75 linked=" + std::to_string(gate + 1) + " lag_ms=15\n";
  }
  return s;
}

// An embolus or artefact of an archive's list.
struct Embolus {
  uint32_t type;
  int32_t time;
  uint32_t number;
  uint8_t side, embolus;
  uint32_t openedAt, peakDb, peakColumn;
  int32_t classLow, columnsFollowed;
  float energy;
  bool operator==(const Embolus&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Embolus& e) {
  return o << "{type " << e.type << " time " << e.time << " #" << e.number << " side " << int(e.side) << " class "
           << int(e.embolus) << " opened " << e.openedAt << " peak " << e.peakColumn << " " << e.peakDb << " dB class "
           << e.classLow << " followed " << e.columnsFollowed << " energy " << e.energy << "}";
}

// A marker of an archive's list: its place, time and label.
struct Marker {
  uint32_t number;
  int32_t time;
  std::string label;
};

struct Archive {
  bool ok = false;
  ParamMonitoring p;
  std::vector<Embolus> emboli;
  std::vector<Marker> markers;
  int right = 0, left = 0;  // emboli classed as such, by side
};

Archive readArchive(const fs::path& path) {
  Archive a;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return a;
  ArchiveMonitoring m;
  a.ok = readArchiveFile(f, &m) == 0;
  std::fclose(f);
  if (!a.ok) return a;
  a.p = m.monitoring;
  releaseArchive(&m);
  for (const ArchiveEvent& e : a.p.events) {
    if (e.type == EVENT_MARKER) {
      MarkerEvent m;
      std::memcpy(&m, e.detail, sizeof m);
      a.markers.push_back({e.number, e.time, std::string(m.label, strnlen(m.label, sizeof m.label))});
    }
    if (e.type > EVENT_EMBOLE) continue;
    EmboleEvent d;
    std::memcpy(&d, e.detail, sizeof d);
    a.emboli.push_back({e.type, e.time, e.number, d.side, d.embolus, d.openedAt, d.peakDb, d.peakColumn, d.classLow,
                        d.columnsFollowed, d.energy});
    if (d.embolus == 1) ++(d.side == 0 ? a.right : a.left);
  }
  return a;
}

// The emboli trend the list gives: second k counts the emboli that opened
// before its first column.
std::vector<uint32_t> emboliTrendOf(const Archive& a) {
  std::vector<uint32_t> trend(a.p.tab_embole.size(), 0);
  for (size_t k = 0; k < trend.size(); ++k)
    for (const Embolus& e : a.emboli) trend[k] += e.embolus == 1 && e.type <= EVENT_EMBOLE && e.time < 200 * long(k);
  return trend;
}

// The off-line run has no column before the recording to warm its detector
// with, where live the detection ran during the set-up: the lists are
// compared from the recording's second second on. In its first ten seconds
// live the curve still remembers the set-up's columns: an embolus is found
// at the same time, on the same side and of the same class, its peak and
// the sum of its curve may differ by a step.
constexpr int32_t kWarmUp = 200;
constexpr int32_t kCurveSettled = 2000;
constexpr int32_t kLastSeconds = 600;

std::vector<Embolus> afterWarmUp(const Archive& a) {
  std::vector<Embolus> out;
  for (const Embolus& e : a.emboli)
    if (e.time >= kWarmUp) out.push_back(e);
  return out;
}

// The events of the redone detection against the live ones: the same but
// for their numbers; each window, cut again around the same peak, the live
// one byte for byte (windows by path under the examination folder).
void expectTheLiveEvents(const Archive& live, const Archive& redone, const std::string& name,
                         const std::map<std::string, std::string>& liveWindows,
                         const std::map<std::string, std::string>& windows) {
  const std::vector<Embolus> before = afterWarmUp(live), after = afterWarmUp(redone);
  ASSERT_EQ(after.size(), before.size()) << ::testing::PrintToString(before) << "\n" << ::testing::PrintToString(after);
  int settled = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "event " << i << " " << before[i]);
    const Embolus& e = after[i];
    if (e.time < kCurveSettled) {
      EXPECT_EQ(e.type, before[i].type);
      EXPECT_EQ(e.time, before[i].time);
      EXPECT_EQ(e.side, before[i].side);
      EXPECT_EQ(e.embolus, before[i].embolus);
      continue;
    }
    ++settled;
    Embolus renumbered = e;
    renumbered.number = before[i].number;
    EXPECT_EQ(renumbered, before[i]);
    // Live an event stored after the stop has its window end at the last
    // column the window thread had drawn, which lags behind the board here.
    if (liveWindows.empty() || e.time > live.p.nb_col_env - kLastSeconds) continue;
    const std::string window = "rep_" + name + "/buffEvent" + std::to_string(e.number);
    const std::string liveWindow = "rep_" + name + "/buffEvent" + std::to_string(before[i].number);
    ASSERT_TRUE(windows.count(window) && liveWindows.count(liveWindow)) << window;
    EXPECT_TRUE(windows.at(window) == liveWindows.at(liveWindow)) << window;
  }
  EXPECT_GT(settled, 0);
}

// The events found off line on a recording made with detection off against
// those found live on the same board signal recorded with it on. The two
// recordings began some columns apart (the operator's clicks): the shift is
// the one that lines the most settled events up, each moved event equal to
// the live one but for its number. From there to a second before either
// recording ends, every event is the live one moved.
void expectTheLiveEventsMoved(const Archive& live, const Archive& found) {
  constexpr int32_t kRing = 12000;  // the ring's length: peaks are stored by their place in it
  constexpr int32_t kEnd = 200;
  const auto moved = [](Embolus e, int32_t shift) {
    e.time += shift;
    e.openedAt += uint32_t(shift);
    e.peakColumn = uint32_t(((int32_t(e.peakColumn) + shift) % kRing + kRing) % kRing);
    return e;
  };
  const auto lineUp = [&](int32_t shift, bool all) {
    std::vector<Embolus> a, b;
    const int32_t from = std::max(kCurveSettled, kCurveSettled + shift);
    const int32_t to = std::min(int32_t(live.p.nb_col_env), int32_t(found.p.nb_col_env) + shift) - kEnd;
    for (const Embolus& e : live.emboli)
      if (e.time >= from && e.time < to) a.push_back(e);
    for (const Embolus& e : found.emboli)
      if (e.time + shift >= from && e.time + shift < to) b.push_back(moved(e, shift));
    int same = 0;
    for (Embolus e : b)
      for (const Embolus& l : a) same += (e.number = l.number, e == l);
    if (all) {
      EXPECT_EQ(b.size(), a.size()) << "shift " << shift;
      for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        b[i].number = a[i].number;
        EXPECT_EQ(b[i], a[i]) << "shift " << shift << ", event " << i;
      }
      EXPECT_GE(a.size(), 10u);
    }
    return same;
  };
  int32_t best = 0;
  int most = -1;
  for (const Embolus& l : live.emboli)
    for (const Embolus& f : found.emboli)
      if (l.time >= kCurveSettled && f.time >= kCurveSettled && l.side == f.side)
        if (const int same = lineUp(l.time - f.time, false); same > most) most = same, best = l.time - f.time;
  ASSERT_GT(most, 0) << "no event found off line is one found live";
  lineUp(best, true);
}

// The Save button, Yes, and the save done.
const std::string kSaveWithYes =
    "click PtButtonMarqueurEvt\nwait widget Save_monitoring realized 1 30000\n"
    "click PtButtonSaveMonitoringYes\nwait widget PtButtonMarqueurEvt blocked 1 60000\n";

class ReviewedRecordingProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = monitor_test::freshRoot("tcd-reviewed-prog-");
    ASSERT_NO_FATAL_FAILURE(monitor_test::writeBothSidesPreset(root_, "BothSides"));
    monitor_test::writeCards(root_);
    std::ofstream(root_ / "home/configOndix.cfg") << "[Ondix]\nType doppler = 0\nType ondix = 2TC\n"
                                                     "Mode record spectre = 1\n";
  }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  int run(const std::vector<std::string>& args, const std::string& driver, int timeout_ms) {
    pid_ = monitor_test::startMonitorProgram(root_, args, driver, scenario());
    return monitor_test::waitChildExit(pid_, timeout_ms);
  }
  std::string out() { return readFile(root_ / "out.txt"); }
  // The value of the n-th (0-based) "get <what>" of the script.
  std::string got(const std::string& what, int n = 0) { return monitor_test::gotValue(out(), what, n); }
  fs::path exams() { return root_ / "home/ArchiveExam"; }
  // The archive of the monitoring, the newest when there are two.
  std::string archiveName() {
    std::string newest;
    for (const auto& e : fs::directory_iterator(exams()))
      if (e.path().filename().string().rfind("monit", 0) == 0 && e.is_regular_file() &&
          e.path().filename().string() != name_)
        newest = std::max(newest, e.path().filename().string());
    return newest;
  }
  // Every file of the archive and of its buffer folder, by path under the
  // examination folder, with its bytes; the folder of the new event windows
  // waiting for a save apart.
  std::map<std::string, std::string> archiveFiles(const std::string& name) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(exams()))
      if (e.is_regular_file()) {
        const std::string rel = fs::relative(e.path(), exams()).string();
        if (rel.rfind("rep_" + name + "/redetection/", 0) == 0) continue;
        if (rel == name || rel.rfind("rep_" + name + "/", 0) == 0) files[rel] = readFile(e.path());
      }
    return files;
  }
  // The event windows of the archive's buffer folder.
  std::map<std::string, std::string> eventWindows(const std::string& name) {
    std::map<std::string, std::string> windows;
    for (const auto& [rel, bytes] : archiveFiles(name))
      if (rel.find("/buffEvent") != std::string::npos) windows[rel] = bytes;
    return windows;
  }

  // A recording of about `seconds` seconds on the preset `preset_`,
  // detection switched on first when `detection`, stopped and saved with the
  // Save button and Yes; `before` is what the operator did first, `during`
  // what he did once the recording ran.
  void record(bool detection, int seconds, const std::string& before = "", const std::string& during = "") {
    ASSERT_EQ(run({"1", preset_},
                  "wait widget monitoring realized 1 30000\nwait pulse 50 30000\n" +
                      std::string(detection ? "click PtButtonStartDetection\n" : "") + before +
                      "click PtButtonStartMonitoring\n" + during +
                      "wait pulse " + std::to_string(200 * seconds) + " 180000\n"
                      "click PtButtonStopMonitoring\n"
                      "wait widget PtButtonSigne text_string Redo 60000\n"
                      "get PtTrendIndex0 trend_count\n" +
                      kSaveWithYes + "quit 0\n",
                  240000),
              0)
        << out();
    name_ = archiveName();
    ASSERT_FALSE(name_.empty()) << out();
  }

  // The archive reopened and driven command by command.
  guitest::DriverSocket& review() {
    const fs::path sock = root_ / "driver.sock";
    pid_ = monitor_test::startMonitorProgram(root_, {"2", name_}, "socket:" + sock.string(), scenario());
    EXPECT_GT(pid_, 0);
    driver_ = std::make_unique<guitest::DriverSocket>(sock.string(), std::chrono::seconds(60), 90);
    return *driver_;
  }
  // Runs the lines; the first that fails, with its reply, or "".
  std::string steps(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      const std::string reply = (*driver_)(line);
      if (reply.rfind("ok", 0) != 0) return line + " -> " + reply;
    }
    return "";
  }
  std::string value(const std::string& what) {
    const std::string reply = (*driver_)("get " + what);
    return reply.rfind("ok ", 0) == 0 ? reply.substr(3) : "<" + reply + ">";
  }
  int end() {
    (*driver_)("quit 0");
    return monitor_test::waitChildExit(pid_, 60000);
  }
  // The archive reviewed, the detection run with its button (the redo
  // question answered OK when `redo`), saved with Save and Yes, and read
  // back: a window for each event, of the size the live recording gives
  // it, and none waiting.
  Archive detectAndSave(bool redo) {
    review();
    EXPECT_EQ(steps("wait widget monitoring realized 1 30000\n" + std::string(redo ? "answer 1\n" : "") +
                    "click PtButtonStartDetection\n" + (redo ? "wait answered 60000\n" : "") + kSaveWithYes),
              "")
        << out();
    EXPECT_EQ(end(), 0) << out();
    const Archive found = readArchive(exams() / name_);
    const std::map<std::string, std::string> windows = eventWindows(name_);
    EXPECT_EQ(windows.size(), found.p.events.size());
    for (const auto& [rel, bytes] : windows) EXPECT_EQ(bytes.size(), windows.begin()->second.size()) << rel;
    EXPECT_FALSE(fs::exists(exams() / ("rep_" + name_) / "redetection"));
    return found;
  }

  fs::path root_;
  pid_t pid_ = -1;
  std::string preset_ = "BothSides";
  std::string name_;
  std::unique_ptr<guitest::DriverSocket> driver_;
};

// Detection on while recording, then redone on the reopened archive: the
// same events as live, their windows replaced only by the save and then
// byte for byte what the live recording stored; the trend ran at a second
// a point from the start.
TEST_F(ReviewedRecordingProgram, RedoneDetectionGivesTheLiveEventsAndWindowsOnceSaved) {
  record(true, 70);  // two half-ring files, then the last minute
  const Archive live = readArchive(exams() / name_);
  ASSERT_TRUE(live.ok);
  ASSERT_GT(live.p.nb_col_env, 12000);
  EXPECT_EQ(live.p.trend_speed, 1);
  EXPECT_GE(live.right, 20);
  EXPECT_GE(live.left, 20);
  const std::map<std::string, std::string> stored = archiveFiles(name_);
  const std::map<std::string, std::string> liveWindows = eventWindows(name_);
  ASSERT_EQ(liveWindows.size(), live.p.events.size());

  review();
  ASSERT_EQ(steps("wait widget monitoring realized 1 30000\n"
                  "expect PtButtonMarqueurEvt blocked 1\n"
                  "answer 1\nclick PtButtonStartDetection\n"
                  "wait answered 30000\n"
                  "expect PtButtonMarqueurEvt blocked 0\n"),
            "")
      << out();
  // Nothing of the stored archive changed before the save.
  EXPECT_TRUE(archiveFiles(name_) == stored) << "the archive changed before its save";
  ASSERT_EQ(steps(kSaveWithYes), "") << out();
  ASSERT_EQ(end(), 0) << out();

  const Archive redone = readArchive(exams() / name_);
  ASSERT_TRUE(redone.ok);
  const std::map<std::string, std::string> windows = eventWindows(name_);
  EXPECT_EQ(windows.size(), redone.p.events.size());
  expectTheLiveEvents(live, redone, name_, liveWindows, windows);
  EXPECT_FALSE(fs::exists(exams() / ("rep_" + name_) / "redetection"));
}

// Detection off while recording: the detection run on the reopened archive
// finds the emboli of both sides (every gate, the first unit's too), the
// emboli trend follows them, leaving asks whether to save, and "No" leaves
// the archive as it was stored. Run again and saved, the result and a window
// for each event are on the disk, and the events are those the live
// detection found on the same signal recorded with it on.
TEST_F(ReviewedRecordingProgram, DetectionRunOnARecordingMadeWithoutItFindsEverySideAndIsSaved) {
  record(true, 30);
  const Archive live = readArchive(exams() / name_);
  ASSERT_TRUE(live.ok);
  record(false, 30);
  const Archive made = readArchive(exams() / name_);
  ASSERT_TRUE(made.ok);
  ASSERT_TRUE(made.emboli.empty());
  EXPECT_EQ(made.p.trend_speed, 1);
  const std::map<std::string, std::string> stored = archiveFiles(name_);

  review();
  ASSERT_EQ(steps("wait widget monitoring realized 1 30000\n"
                  "expect PtButtonMarqueurEvt blocked 1\n"
                  "click PtButtonStartDetection\n"
                  "expect PtButtonMarqueurEvt blocked 0\n"),
            "")
      << out();
  const int right = std::atoi(value("PtLabelNbEmboleR text_string").c_str());
  const int left = std::atoi(value("PtLabelNbEmboleL text_string").c_str());
  EXPECT_GE(right, 7) << out();
  EXPECT_GE(left, 7) << out();
  // The global emboli trend climbs to the count, a point a second.
  std::vector<int> points;
  for (std::istringstream in(value("PtTrendEmbole trend_points")); in.good();) {
    int v = 0;
    char comma;
    if (in >> v) points.push_back(v);
    in >> comma;
  }
  ASSERT_EQ(int(points.size()), made.p.trend_time());
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
  EXPECT_EQ(points.front(), 0);
  EXPECT_GE(points.back(), right + left - 1);
  // Leaving asks, as for any change; "No" leaves the stored archive as it was.
  ASSERT_EQ(steps("key Escape\nwait widget Save_monitoring realized 1 30000\n"), "") << out();
  EXPECT_EQ(value("PtLabelMsgSaveMonitoring text_string"),
            "Current monitoring has been modified.\\nWould you like to save it again before exit ?");
  (*driver_)("click PtButtonSaveMonitoringNo");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  EXPECT_TRUE(archiveFiles(name_) == stored) << "the archive changed without a save";
  EXPECT_FALSE(fs::exists(exams() / ("rep_" + name_) / "redetection"));

  // Run again, saved this time.
  const Archive found = detectAndSave(false);
  ASSERT_TRUE(found.ok);
  EXPECT_EQ(found.right, right);
  EXPECT_EQ(found.left, left);
  EXPECT_EQ(found.p.tab_embole, emboliTrendOf(found));
  expectTheLiveEventsMoved(live, found);
}

// The second recording of a session, after a first one dropped with Redo
// (its buffer files still to clear, the writer maybe busy with them): its
// ring, its clock and its trend start together. The main trend takes a
// point a second from the first, and the detection redone off line finds
// the live events at the live times.
TEST_F(ReviewedRecordingProgram, ASecondRecordingStartsItsRingClockAndTrendTogether) {
  record(true, 20,
         "click PtButtonStartMonitoring\nwait pulse 7000 180000\nclick PtButtonStopMonitoring\n"
         "wait widget PtButtonSigne text_string Redo 60000\n"
         "click PtButtonSigne\nwait widget Save_monitoring realized 1 30000\n"
         "click PtButtonSaveMonitoringNo\nwait widget PtButtonSigne text_string +/- 60000\n"
         "wait pulse 50 30000\n");
  const Archive live = readArchive(exams() / name_);
  ASSERT_TRUE(live.ok);
  EXPECT_EQ(live.p.trend_speed, 1);
  // Every second of the recording drawn once (the last one's point may
  // still be on its way at the stop).
  const int points = std::atoi(got("PtTrendIndex0 trend_count").c_str());
  EXPECT_LE(points, live.p.trend_time()) << out();
  EXPECT_GE(points, live.p.trend_time() - 1) << out();
  ASSERT_GE(live.right + live.left, 10);

  review();
  ASSERT_EQ(steps("wait widget monitoring realized 1 30000\n"
                  "answer 1\nclick PtButtonStartDetection\nwait answered 30000\n" +
                  kSaveWithYes),
            "")
      << out();
  ASSERT_EQ(end(), 0) << out();
  const Archive redone = readArchive(exams() / name_);
  ASSERT_TRUE(redone.ok);
  expectTheLiveEvents(live, redone, name_, {}, {});
}

// A marker set and labelled while recording, among the emboli: the
// detection redone on the reopened archive keeps it, with its label and the
// window stored with it, at its time among the events found: in the
// window's list and caption, and in the saved archive. Only what the
// detection found is replaced.
TEST_F(ReviewedRecordingProgram, RedoneDetectionKeepsTheOperatorsMarkerAtItsTime) {
  record(true, 14, "",
         "wait pulse 1600 60000\n"
         "click PtButtonMarqueurEvt\nwait widget Label_Evt realized 1 10000\n"
         "select PtComboBoxLabelEvent 2\nclick PtButtonOKLabelEvent\n");
  const Archive live = readArchive(exams() / name_);
  ASSERT_TRUE(live.ok);
  ASSERT_EQ(live.markers.size(), 1u) << out();
  const Marker marker = live.markers[0];
  ASSERT_EQ(marker.label, "Release artery") << out();
  ASSERT_GE(marker.number, 3u);
  ASSERT_GE(live.p.events.size(), marker.number + 4u);  // emboli before it and after it
  const std::string window = readFile(exams() / ("rep_" + name_) / ("buffEvent" + std::to_string(marker.number)));
  ASSERT_FALSE(window.empty());

  review();
  ASSERT_EQ(steps("wait widget monitoring realized 1 30000\n"
                  "answer 1\nclick PtButtonStartDetection\nwait answered 30000\n"),
            "")
      << out();
  // The list as the window shows it: the marker's caption, stepping with
  // Previous to the first event, then with Next to the marker.
  const std::string total = value("PtLabelNbEventTot text_string");
  const int events = std::atoi(total.c_str() + std::min(total.size(), total.find(':') + 1));
  ASSERT_GT(events, 4) << total;
  for (int i = 0; i <= events && value("PtLabelNbEvent text_string").rfind("Event  1/", 0) != 0; ++i)
    ASSERT_EQ(steps("click PtButtonPrevious\n"), "");
  int shown = 0;
  for (int i = 0; i < events && value("PtLabelNameEvent text_string").find("Release artery") == std::string::npos; ++i)
    ASSERT_EQ(steps("click PtButtonNext\n"), "");
  const std::string caption = value("PtLabelNameEvent text_string");
  EXPECT_NE(caption.find("Release artery"), std::string::npos) << caption;
  shown = std::atoi(caption.c_str() + std::min(caption.size(), caption.find(' ') + 1));
  EXPECT_EQ(value("PtLabelNbEvent text_string"),
            "Event  " + std::to_string(shown) + "/" + std::to_string(events) + "\\n");
  ASSERT_EQ(steps(kSaveWithYes), "") << out();
  ASSERT_EQ(end(), 0) << out();

  const Archive redone = readArchive(exams() / name_);
  ASSERT_TRUE(redone.ok);
  ASSERT_EQ(int(redone.p.events.size()), events);
  EXPECT_EQ(redone.emboli.size() + 1, redone.p.events.size());
  ASSERT_EQ(redone.markers.size(), 1u);
  const Marker kept = redone.markers[0];
  EXPECT_EQ(kept.label, marker.label);
  EXPECT_EQ(kept.time, marker.time);
  EXPECT_EQ(int(kept.number) + 1, shown);
  // In time order among the events found, each numbered by its place.
  for (size_t k = 0; k < redone.p.events.size(); ++k) {
    const ArchiveEvent& e = redone.p.events[k];
    EXPECT_EQ(e.number, k);
    if (k < kept.number) EXPECT_LT(e.time, kept.time) << k;
    if (k > kept.number) EXPECT_GE(e.time, kept.time) << k;
  }
  // A window for each event; the marker's the one stored while recording.
  EXPECT_EQ(eventWindows(name_).size(), redone.p.events.size());
  EXPECT_TRUE(readFile(exams() / ("rep_" + name_) / ("buffEvent" + std::to_string(kept.number))) == window);
}

// The disk nearly full when the detection is redone: the run cannot write
// its event windows, says so in an alert and leaves the monitoring as it
// was: the same list, nothing to save, the archive and every stored window
// untouched. With room again, the run is saved with a window for each event.
TEST_F(ReviewedRecordingProgram, RedoneOnANearlyFullDiskSaysSoAndLeavesTheMonitoringAsItWas) {
  SmallDisk disk(exams().string());
  // One probe: the recording and its windows fit the small disk twice.
  preset_ = "OneProbe";
  ASSERT_NO_FATAL_FAILURE(monitor_test::writeLowPowerPreset(root_, "OneProbe", 4));
  record(true, 10);
  const Archive live = readArchive(exams() / name_);
  ASSERT_TRUE(live.ok);
  ASSERT_GE(live.emboli.size(), 3u) << out();
  const std::map<std::string, std::string> stored = archiveFiles(name_);
  ASSERT_EQ(eventWindows(name_).size(), live.p.events.size());

  disk.fill(200 * 1024);
  setenv("TCD_DRIVER_TRACE", "1", 1);
  review();
  unsetenv("TCD_DRIVER_TRACE");
  ASSERT_EQ(steps("wait widget monitoring realized 1 30000\n"), "") << out();
  const std::string events = value("PtLabelNbEventTot text_string"), emboli = value("PtLabelNbEmboleTot text_string");
  // OK to the redo question, OK to the alert that follows.
  ASSERT_EQ(steps("answer 1\nanswer 1\nclick PtButtonStartDetection\nwait answered 60000\n"
                  "expect PtButtonMarqueurEvt blocked 1\n"),
            "")
      << out();
  EXPECT_EQ(value("PtLabelNbEventTot text_string"), events);
  EXPECT_EQ(value("PtLabelNbEmboleTot text_string"), emboli);
  ASSERT_EQ(end(), 0) << out();
  const std::string trace = out();
  size_t alerts = 0;
  for (size_t at = trace.find("[gui] dialog alert \"Emboli detection algorithm\""); at != std::string::npos;
       at = trace.find("[gui] dialog alert \"Emboli detection algorithm\"", at + 1))
    ++alerts;
  EXPECT_EQ(alerts, 2u) << "the question, then the alert that the windows could not be written\n" << trace;
  EXPECT_TRUE(archiveFiles(name_) == stored) << "the archive or a stored window changed";
  for (const char* folder : {"redetection", "redetection.new"})
    EXPECT_FALSE(fs::exists(exams() / ("rep_" + name_) / folder)) << folder;

  disk.makeRoom();
  const Archive redone = detectAndSave(true);
  ASSERT_TRUE(redone.ok);
  EXPECT_FALSE(redone.emboli.empty());
}

}  // namespace
