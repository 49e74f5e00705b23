// The monitoring program's side of the export dialog: every text kind has its
// writer, and closing the dialog over an event shown in the monitoring window
// repaints the spectrum panes whole.
#include "monitor/export/export_binding.h"

#include <gtest/gtest.h>

#include "common/export/export_dialog.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/monitoring_state.h"

namespace {

TEST(ExportBinding, TextKindsHaveWriters) {
  registerExportCallbacks();
  for (int kind : {1, 2, 5, 7, 8}) EXPECT_NE(exportProgram.writer[kind], nullptr) << kind;
}

TEST(ExportBinding, ClosingOverAShownEventRepaintsTheSpectrumPanes) {
  registerExportCallbacks();
  ASSERT_NE(exportProgram.afterClose, nullptr);
  const int savedPreview = flag_preview, savedEvent = flag_event;
  struct Case {
    int preview, event;
    bool repainted;
  } cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}};
  for (const Case& c : cases) {
    flag_preview = c.preview;
    flag_event = c.event;
    for (int& ok : damage_spectre_ok) ok = 1;
    exportProgram.afterClose();
    for (int g = 0; g < 4; ++g) EXPECT_EQ(damage_spectre_ok[g], c.repainted ? 0 : 1) << c.preview << c.event;
  }
  flag_preview = savedPreview;
  flag_event = savedEvent;
}

}  // namespace
