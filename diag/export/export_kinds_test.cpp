// The kind toggles of tcddiag's export dialog as a table: the stored kind,
// the window under the dialog and the archive's state give the set toggle
// and the ghosted ones; and the names each kind finally writes.
#include "diag/export/export_kinds.h"

#include <gtest/gtest.h>

#include "common/export/export_names.h"

namespace {

// Ghosted kinds written as digits, "278" = Trend indices, FCA and FCR.
unsigned ghosts(const char* digits) {
  unsigned m = 0;
  for (const char* d = digits; *d; ++d) m |= 1u << (*d - '0');
  return m;
}

TEST(DiagExportKinds, SetAndGhostedTogglesByStoredKindWindowAndArchive) {
  struct Case {
    int stored;
    bool overDoppler;
    int modeArchive, flagArchive;
    int set;
    const char* ghosted;
    bool columns = true;  // the review's vessel has recorded columns
  } cases[] = {
      // Over the review every kind with a writer is offered but the video
      // and the sound, which only the Doppler window's export makes.
      {1, false, 1, 0, 1, "24678"},
      {3, false, 1, 0, 3, "24678"},
      {4, false, 1, 0, 3, "24678"},  // an earlier video is not this review's
      {5, false, 1, 0, 5, "24678"},
      {6, false, 1, 0, 3, "24678"},
      {2, false, 1, 0, 3, "24678"},  // Trend indices has no writer: Preview
      {7, false, 1, 0, 3, "24678"},  // a kind of the monitoring program
      {0, false, 1, 0, 3, "24678"},
      {42, false, 1, 0, 3, "24678"},
      // Over the Doppler window Preview never.
      {1, true, 1, 0, 1, "234678"},
      {5, true, 1, 0, 5, "234678"},
      {4, true, 1, 0, 4, "1235678"},
      {6, true, 1, 0, 6, "1234578"},
      {2, true, 1, 0, 1, "234678"},  // no silent kind-1 export behind a ghosted toggle
      {3, true, 1, 0, 1, "234678"},  // no review page to export
      {8, true, 1, 0, 1, "234678"},
      // An archive without its vessel files: only its pages.
      {1, false, 2, 1, 3, "1245678"},
      {6, true, 2, 1, 3, "1245678"},
      // A complete archive is offered like a live examination.
      {5, false, 2, 2, 5, "24678"},
      // The review's vessel was never acquired: no texts from it.
      {1, false, 1, 0, 3, "1245678", false},
      {5, false, 2, 2, 3, "1245678", false},
      {1, true, 1, 0, 1, "234678", false},  // the Doppler window shows what it has
  };
  for (const Case& c : cases) {
    const ExportKindState st = exportKindState(c.stored, c.overDoppler, c.modeArchive, c.flagArchive, c.columns);
    const std::string label = "stored " + std::to_string(c.stored) + (c.overDoppler ? " doppler" : " review") +
                              " archive " + std::to_string(c.modeArchive) + "/" + std::to_string(c.flagArchive) +
                              (c.columns ? "" : " no columns");
    EXPECT_EQ(st.set, c.set) << label;
    EXPECT_EQ(st.ghosted, ghosts(c.ghosted)) << label;
    EXPECT_FALSE(st.ghosts(st.set)) << label << ": the set toggle must stay usable";
  }
}

TEST(DiagExportKinds, FinalNamesKeepTheTextNameAndReplaceTheOthersExtension) {
  struct Case {
    int kind;
    const char* name;
    const char* path;
  } cases[] = {
      {1, "exam1.txt", "/media/exam1.txt"}, {5, "exam1.txt", "/media/exam1.txt"},
      {3, "exam1.txt", "/media/exam1.jpg"}, {4, "exam1.txt", "/media/exam1.mpg"},
      {6, "exam1.txt", "/media/exam1.wav"}, {6, "exam1", "/media/exam1.wav"},
      {4, "a.b.c", "/media/a.mpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(exportFinalPath("/media", c.name, c.kind), c.path) << c.kind << " " << c.name;
}

}  // namespace
