/*
 * Follows key codes from a sending thread through the GUI loop to a hotkey handler on a window,
 * which stores each event in g_events. The window is shared by the whole suite, while the event
 * list is emptied before each send. Tests that change verbose set it back to 1, because it is
 * global and the trace test relies on that value.
 */
#include "devlib/front_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/gui/photon.h"

namespace {

std::vector<PhKeyEvent_t> g_events;

int record(PtWidget_t*, void*, PtCallbackInfo_t* cb) {
  g_events.push_back(*static_cast<PhKeyEvent_t*>(PhGetData(cb->event)));
  return Pt_CONSUME;
}

class FrontKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    win_ = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PtAddHotkeyHandler(win_, 0, 0, 0, nullptr, record);
    PtRealizeWidget(win_);
  }
  // The interrupt thread emits; the GUI loop delivers.
  std::vector<PhKeyEvent_t> sendFromThread(uint8_t code, size_t expect) {
    g_events.clear();
    // Joined at once, so both events are already emitted when polling starts and the two seconds
    // only bound their delivery.
    std::thread([code] { send_key(code); }).join();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (g_events.size() < expect && std::chrono::steady_clock::now() < end) PtBkgdHandlerProcess();
    // One more pass after the expected count, so that a surplus event shows up in the size check.
    // With expect 0 it is the only pass.
    PtBkgdHandlerProcess();
    return g_events;
  }
  static PtWidget_t* win_;
};
PtWidget_t* FrontKeys::win_ = nullptr;

TEST_F(FrontKeys, KnownCodesGivePressThenReleaseWithTheFrontPanelModifier) {
  struct Case {
    uint8_t code;
    uint32_t sym;
  } cases[] = {{1, 0xF0D9}, {5, 0x2D}, {9, 0x2B}, {14, 0x0BA3}, {16, 0x0BA7}, {32, 0xF00D}, {40, 0xF01B},
               {44, 0xF0BE}, {52, 0xF0BE}, {51, 0xF0C0}, {63, 0xF0C0}, {4, 0xF0D6}, {46, 0xF0D6},
               {59, 0x0BA4}, {62, 0x72}};
  verbose = 0;
  for (auto& c : cases) {
    auto ev = sendFromThread(c.code, 2);
    ASSERT_EQ(ev.size(), 2u) << int(c.code);
    EXPECT_EQ(ev[0].key_flags, 0xC1u);
    EXPECT_EQ(ev[1].key_flags, 0x80u);
    for (auto& e : ev) {
      EXPECT_EQ(e.key_sym, c.sym) << int(c.code);
      EXPECT_EQ(e.key_cap, c.sym);
      EXPECT_EQ(e.key_mods, 0x10000000u);
    }
  }
  verbose = 1;
}

TEST_F(FrontKeys, UnknownCodesPrintAndEmitNothing) {
  // 17 and 31 are the edges of the gap in the table, 64 the first code past its end.
  for (uint8_t code : {0, 17, 20, 31, 64, 200}) {
    testing::internal::CaptureStdout();
    auto ev = sendFromThread(code, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ev.empty()) << int(code);
    char want[64];
    snprintf(want, sizeof want, "unknown code_clavier %x\n", code);
    EXPECT_EQ(out, want);
  }
}

TEST_F(FrontKeys, TraceNamesTheKeyAndEnterAndEscapeAlwaysPrint) {
  testing::internal::CaptureStdout();
  sendFromThread(52, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cmd K_F1 34\n");
  verbose = 0;
  testing::internal::CaptureStdout();
  // 40 with the trace off: the "cmd" line goes, the "escape" line stays.
  sendFromThread(40, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "escape\n");
  verbose = 1;
}

}  // namespace
