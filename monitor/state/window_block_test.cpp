/*
 * Exercises how a WindowBlock takes, nests, replaces, hands over and gives up its hold on the
 * window named "monitoring", under a headless GUI. The fixture realizes a new window for each
 * test; the test then acts through WindowBlock objects or the shared dialogBlock() and reads the
 * window's "blocked" and "block_cursor" values back through the driver. Since dialogBlock()
 * belongs to no single test, teardown ends it while the window still exists.
 */
#include "monitor/state/window_block.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "monitor/tests/gui_fixture.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

class WindowBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor_test::initHeadlessGui();
    window_ = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PtSetWidgetName(window_, "monitoring");
    PtRealizeWidget(window_);
    // Blocks find their window by name, so a leftover widget answering to "monitoring" would make
    // the later checks meaningless.
    ASSERT_EQ(ApWidget("monitoring"), window_);
  }
  void TearDown() override {
    dialogBlock().end();
    PtDestroyWidget(window_);
    PtBkgdHandlerProcess();
  }
  static bool blocked() { return td::get("monitoring", "blocked") == "1"; }
  static std::string cursor() { return td::get("monitoring", "block_cursor"); }
  PtWidget_t* window_ = nullptr;
};

TEST_F(WindowBlocks, BlocksTheMonitoringWindowWithItsCursorUntilDestroyed) {
  for (unsigned short c : {kDialogCursor, Ph_CURSOR_INHERIT}) {
    {
      WindowBlock block(c);
      EXPECT_TRUE(block.holds());
      EXPECT_TRUE(blocked()) << c;
      EXPECT_EQ(cursor(), std::to_string(c));
    }
    EXPECT_FALSE(blocked()) << c;
  }
}

TEST_F(WindowBlocks, BlocksNestUntilTheLastEnds) {
  WindowBlock outer(Ph_CURSOR_INHERIT);
  {
    WindowBlock inner(kDialogCursor);
    EXPECT_TRUE(blocked());
  }
  // Two holds were taken and one has ended, so the window stays blocked until outer ends too.
  EXPECT_TRUE(blocked());
  outer.end();
  EXPECT_FALSE(blocked());
  EXPECT_FALSE(outer.holds());
}

TEST_F(WindowBlocks, BlockingAnewReleasesTheEarlierBlock) {
  WindowBlock block;
  EXPECT_FALSE(block.holds());
  block.block();
  // Replaces the hold instead of adding one: were the first still counted, the single end() below
  // would leave the window blocked.
  block.block(Ph_CURSOR_INHERIT);
  EXPECT_EQ(cursor(), std::to_string(Ph_CURSOR_INHERIT));
  block.end();
  EXPECT_FALSE(blocked());
}

TEST_F(WindowBlocks, AMoveHandsTheBlockOver) {
  WindowBlock first(kDialogCursor);
  WindowBlock second(std::move(first));
  // The source must come out empty, or both objects would end the same hold.
  EXPECT_FALSE(first.holds());
  first = WindowBlock();  // ending the emptied one leaves the window blocked
  EXPECT_TRUE(blocked());
  WindowBlock third(Ph_CURSOR_INHERIT);
  second = std::move(third);  // the block second held ends, third's goes on
  EXPECT_TRUE(blocked());
  second.end();
  EXPECT_FALSE(blocked());
}

TEST_F(WindowBlocks, NoWindowNoBlock) {
  WindowBlock named(kDialogCursor, nullptr);  // a window asked for by name that is not there
  EXPECT_FALSE(named.holds());
  EXPECT_FALSE(blocked());
  // With the window renamed, the default lookup must fail: a name merely containing "monitoring"
  // is no match.
  PtSetWidgetName(window_, "test_monitoring");
  WindowBlock monitoring(kDialogCursor);
  EXPECT_FALSE(monitoring.holds());
  EXPECT_EQ(td::get("test_monitoring", "blocked"), "0");
  PtSetWidgetName(window_, "monitoring");
}

TEST_F(WindowBlocks, AllWindowsSparesTheOneNamedUntilDestroyed) {
  PtWidget_t* dialog = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PtSetWidgetName(dialog, "block_test_dialog");
  PtRealizeWidget(dialog);
  {
    const WindowBlock block = WindowBlock::allWindows(Ph_CURSOR_WAIT, dialog);
    EXPECT_TRUE(blocked());
    EXPECT_EQ(cursor(), std::to_string(Ph_CURSOR_WAIT));
    EXPECT_EQ(td::get("block_test_dialog", "blocked"), "0");
  }
  EXPECT_FALSE(blocked());
  // The fixture destroys only its own window.
  PtDestroyWidget(dialog);
}

TEST_F(WindowBlocks, TheDialogBlockIsWhatListBlockedNames) {
  dialogBlock().block();
  EXPECT_NE(list_blocked, nullptr);
  EXPECT_TRUE(blocked());
  EXPECT_EQ(cursor(), std::to_string(kDialogCursor));
  dialogBlock().end();
  EXPECT_EQ(list_blocked, nullptr);
  EXPECT_FALSE(blocked());
  // A fixture's block of a stand-in, set by hand, ends with the dialog's.
  list_blocked = PtBlockWindow(window_, Ph_CURSOR_INHERIT, Pg_BLACK);
  // The hold is read from list_blocked itself, so a block stored there directly counts as well.
  EXPECT_TRUE(dialogBlock().holds());
  dialogBlock().end();
  EXPECT_FALSE(blocked());
}

}  // namespace
