// tcdhome in the test process: a device root with stand-in programs, the
// simulated board, the start-up sequence and the window base1, headless.
#pragma once
#include <csignal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "home/base1.h"
#include "home/board_interrupts.h"
#include "home/home_globals.h"
#include "home/startup.h"
#include "home/tests/home_root.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "sim/install.h"

class HomeWindowTest : public HomeRootTest {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    setenv("ABLANG", "en_US", 1);
    PtInit(nullptr);
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/tcdhome"), 0);
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/common"), 0);
    registerHomeCallbacks();
  }

  // What a test changes before the window opens.
  virtual sim::Scenario scenario() {
    sim::Scenario s;
    s.answerLatencyUs = 100;
    return s;
  }

  void SetUp() override {
    HomeRootTest::SetUp();
    unsetenv("TCD_STANDIN_WAIT");
    unsetenv("TCD_STANDIN_STATUS");
    writeFile("/home/config/listProto", "Carotid|/home/proto/carotid.pro\nTCD basic|/home/proto/tcd.pro\n");
    writeFile("/home/listConfig/Bilateral", "x");
    writeFile("/home/listTestsPhysio/CO2 reactivity", testConfig(10, "test_hyperventilation"));
    writeFile("/home/config/fileInit.cfg",
              "[Ondix]\nModeOndix = 1\n\n[User]\nNameSection = user1\nName = *Martin*\nFirstName = *Claire*\n");
    for (const char* p : {"tcddiag", "tcdmonitor", "test_compression", "test_CO2"}) installStandIn(p);
  }

  void TearDown() override {
    closeWindow();
    sim::uninstallSimulatedDevices();
    HomeRootTest::TearDown();
  }

  void installStandIn(const std::string& name) {
    std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/child_standin", dev("/home/" + name));
  }

  // Start-up and the window, as main does them.
  void openWindow() {
    devices_ = sim::installSimulatedDevices(scenario());
    start(0, nullptr);
    for (int s : {SIGINT, SIGSEGV, SIGHUP, SIGTERM}) std::signal(s, SIG_DFL);
    base1_ = ApLinkWindow(nullptr, "base1");
    ASSERT_NE(base1_, nullptr);
  }

  void closeWindow() {
    if (base1_) PtDestroyWidget(base1_);
    base1_ = nullptr;
    stopInterruptThread();
    PtBkgdHandlerProcess();
  }

  // Runs the loop until pred holds; false after timeout_ms.
  template <class Pred>
  bool runUntil(Pred pred, int timeout_ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      PtBkgdHandlerProcess();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // The command lines the stand-ins logged, one per run.
  std::vector<std::string> children() {
    // A line a stand-in is still writing counts once it ends.
    std::string text = readFile("/tmp/children.log");
    text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return linesOf(text);
  }

  // Waits for the end of the running child (its end callback has run).
  bool childEnded() {
    return runUntil([] { return list_blocked == nullptr; });
  }

  // The board's INTCSR writes so far.
  std::vector<uint32_t> intcsrWrites() {
    std::vector<uint32_t> v;
    for (auto& e : devices_.board->log().entries())
      if (e.kind == "reg" && e.b == 0x68) v.push_back(e.c);
    return v;
  }

  sim::Devices devices_;
  PtWidget_t* base1_ = nullptr;
};
