// Stored vessels shown again by the real tcddiag program: after a restart
// from the restore copy ("saveExam") and when a full examination is opened
// with its vessel files, each stored vessel shows the spectrum, envelopes,
// time scale and indices it showed when it was frozen, and its partner's
// stored page in the lower pane; checked on screenshots region by region.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/display/envelope_trace.h"
#include "common/display/stored_trace.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/tests/doppler_window_fixture.h"

namespace {

using namespace doppler_window;

// What the program shows of the current vessel and of its partner.
struct Shown {
  std::string png;
  std::vector<std::string> labels;
};

const char* const kTimeLabels[] = {"PtLabelEchTps00Div", "PtLabelEchTps1Div", "PtLabelEchTps2Div",
                                   "PtLabelEchTps30Div", "PtLabelEchTps4Div"};

class StoredVesselProgram : public DopplerWindowProgram {
 protected:
  Shown shown(Program& p, const char* name) {
    Shown s{shot(p, name), {}};
    for (const char* label : kTimeLabels) s.labels.push_back(p.driver(std::string("get ") + label + " text_string"));
    for (int k = 0; k < 6; ++k) {
      s.labels.push_back(p.driver("get PtLabelValIndice" + std::to_string(k) + " text_string"));
      s.labels.push_back(p.driver("get PtLabelValIndiceVaV" + std::to_string(k) + " text_string"));
    }
    return s;
  }

  // The upper (and lower) pane and the labels as they were before.
  static void expectSame(const Shown& now, const Shown& before, bool lower, const char* what) {
    Screen a(now.png), b(before.png);
    ASSERT_TRUE(a.ok() && b.ok());
    // The stored page really is drawn: its envelope on the right.
    EXPECT_GT(count(a, kTopX + kPaneW - 200, kTopY, 200, kPaneH, kColorEnvelope), 100) << what;
    EXPECT_LT(differing(a, b, kTopX, kTopY, kPaneW, kPaneH), kPaneW * kPaneH / 100) << what << ": upper pane";
    if (lower) {
      EXPECT_GT(count(a, kTopX + kPaneW - 200, kBotY, 200, kPaneH, kColorEnvelopeDarkBg), 100) << what;
      EXPECT_LT(differing(a, b, kTopX, kBotY, kPaneW, kPaneH), kPaneW * kPaneH / 100) << what << ": lower pane";
    }
    // Time scale and the current vessel's indices; the partner's with the lower pane.
    for (size_t i = 0; i < now.labels.size(); ++i) {
      const bool partner = i >= std::size(kTimeLabels) && (i - std::size(kTimeLabels)) % 2 == 1;
      if (partner && !lower) continue;
      EXPECT_EQ(now.labels[i], before.labels[i]) << what << ": label " << i;
    }
  }
};

TEST_F(StoredVesselProgram, RestoredAndArchivedVesselsShowAsFrozen) {
  Shown right, left;
  {
    // The right artery frozen, stored by Save & Next; the left one frozen
    // and stored; then the program is stopped.
    Program p(root_, {"1", "Carotid"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    waitColumns(p, 1000);
    EXPECT_EQ(p.driver("key space"), "ok");
    right = shown(p, "frozen_right.png");
    EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    waitColumns(p, 1000);
    EXPECT_EQ(p.driver("key space"), "ok");
    left = shown(p, "frozen_left.png");
    // Back to the right artery: the frozen left one is stored on the way.
    EXPECT_EQ(p.driver("key F5"), "ok");
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Right");
    end(p);
  }
  {
    // Restore last exam: the right artery, then Next to the left one with
    // the right one stored below it.
    Program p(root_, {"1", "saveExam"});
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Right");
    expectSame(shown(p, "restored_right.png"), right, false, "restored right");
    EXPECT_EQ(p.driver("key F6"), "ok");
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Left");
    expectSame(shown(p, "restored_left.png"), left, true, "restored left");
    end(p);
  }
  {
    // The same examination saved with its vessel files, opened from the archive.
    FILE* in = std::fopen(dev(FILE_RESTORE_EXAM).c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::unique_ptr<Exam> stored(loadProtoExam(in));
    std::fclose(in);
    ASSERT_NE(stored, nullptr);
    std::snprintf(stored->patient->fileExam, sizeof stored->patient->fileExam, "fdiag230101_080000");
    std::snprintf(pathname_exam, sizeof pathname_exam, "/home/ArchiveExam");
    ASSERT_EQ(saveProtoExamFile(stored.get(), "/home/ArchiveExam/fdiag230101_080000", SAVE_MODE_FULL), 0);

    Program p(root_, {"2", "fdiag230101_080000"});
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    expectSame(shown(p, "archived_right.png"), right, false, "archived right");
    EXPECT_EQ(p.driver("key F6"), "ok");
    expectSame(shown(p, "archived_left.png"), left, true, "archived left");
    end(p);
  }
  {
    // Vessel files that cannot be read (empty, not a vessel file): each
    // vessel says so and shows no spectrum, the examination goes on, and
    // nothing on disk changes.
    writeFile("/home/RestoreExam/file_vaisseau0", "");
    writeFile("/home/RestoreExam/file_vaisseau1", "not a vessel file");
    const char* const kept[] = {FILE_RESTORE_EXAM, "/home/RestoreExam/file_vaisseau0",
                                "/home/RestoreExam/file_vaisseau1"};
    std::vector<std::string> before;
    for (const char* f : kept) before.push_back(readFile(f));

    // Each message is answered as it comes (the first while the window opens).
    Program p(root_, {"1", "saveExam"});
    EXPECT_EQ(p.driver("answer 1"), "ok");
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    for (const char* move : {"", "key F6", "key F5"}) {
      SCOPED_TRACE(move);
      if (*move) {
        EXPECT_EQ(p.driver("answer 1"), "ok");
        EXPECT_EQ(p.driver(move), "ok");
      }
      const Screen s(shot(p, "unreadable.png"));
      ASSERT_TRUE(s.ok());
      // No spectrum: the background and at most the zero line.
      const uint32_t background = s.at(kTopX + 1, kTopY + 1);
      EXPECT_LE(count(s, kTopX, kTopY, kPaneW, kPaneH, kColorEnvelope), 2 * kPaneW);
      EXPECT_EQ(count(s, kTopX, kTopY, kPaneW, kPaneH, background, false) -
                    count(s, kTopX, kTopY, kPaneW, kPaneH, kColorEnvelope),
                0);
    }
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Right");
    end(p);
    const std::string out = p.output();
    size_t said = 0;
    for (size_t at = out.find("The vessel file could not be read"); at != std::string::npos;
         at = out.find("The vessel file could not be read", at + 1))
      ++said;
    EXPECT_EQ(said, 3u) << out;
    for (size_t i = 0; i < std::size(kept); ++i) EXPECT_EQ(readFile(kept[i]), before[i]) << kept[i];
  }
}

}  // namespace
