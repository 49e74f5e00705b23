/*
 * Runs the keyboard link against a simulated controller and compares the bytes it received, the
 * port they came in on and the state it derived from them. Each test gets its own simulated
 * devices under a temporary root directory, with no PCI board present.
 */
#include "devlib/keyboard_serial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/devroot.h"
#include "sim/install.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    root_ = std::filesystem::temp_directory_path() / ("tcd-kbd-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
    setenv("TCD_ROOT", root_.c_str(), 1);
    sim::Scenario s;
    s.pci = sim::PciOutcome::NoDevice;
    devices_ = sim::installSimulatedDevices(s);
    // A fatal failure in SetUp skips the test body, so no test runs against a controller that is
    // not serving.
    ASSERT_TRUE(devices_.keyboard->serving());
  }
  void TearDown() override {
    devices_ = {};
    sim::uninstallSimulatedDevices();
    // The port name is global and outlives the fixture, so the next test starts on "ser1" again.
    getParamSerialPort(1);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    unsetenv("TCD_ROOT");
  }
  std::filesystem::path root_;
  sim::Devices devices_;
};

TEST_F(KeyboardTest, StartSequenceReachesTheControllerOnTheChosenPort) {
  struct Case {
    int type;
    const char* port;
  } cases[] = {{0, "ser2"}, {1, "ser1"}, {7, "ser1"}};
  size_t seen = 0;
  for (const auto& c : cases) {
    // The programs' start-up order.
    EXPECT_EQ(startKeyServ(c.type), 0);
    EXPECT_STREQ(nameSerialPort, c.port);
    EXPECT_EQ(speedSerialPort, 4800);
    EXPECT_EQ(setSoundValue(16), 0);
    // The controller's record grows over the cases, so each one waits for three bytes more than
    // were seen before it.
    ASSERT_TRUE(devices_.keyboard->waitForBytes(seen + 3, std::chrono::seconds(2)));
    auto bytes = devices_.keyboard->bytes();
    ASSERT_EQ(bytes.size(), seen + 3);
    // Reset, auto-detection, then volume 16 as 32 + 16 = 48.
    const uint8_t expected[3] = {80, 81, 48};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(bytes[seen + i].value, expected[i]);
      EXPECT_EQ(bytes[seen + i].port, c.port);
    }
    seen += 3;
  }
  auto st = devices_.keyboard->state();
  EXPECT_EQ(st.resets, 3);
  EXPECT_EQ(st.autoDetects, 3);
  EXPECT_EQ(st.volume, 16);
}

TEST_F(KeyboardTest, AlarmAndLoudspeakerBytes) {
  struct Case {
    int (*send)(int);
    int value;
    uint8_t byte;
  } cases[] = {{setAlarmPSoc, 1, 17}, {setAlarmPSoc, 0, 16}, {setSoundValue, 0, 32}, {setSoundValue, 16, 48},
               {setSoundValue, 6, 38}, {setAlarmPSoc, 1, 17}};
  for (const auto& c : cases) EXPECT_EQ(c.send(c.value), 0);
  ASSERT_TRUE(devices_.keyboard->waitForBytes(6, std::chrono::seconds(2)));
  auto bytes = devices_.keyboard->bytes();
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(bytes[i].value, cases[i].byte) << i;
  auto st = devices_.keyboard->state();
  EXPECT_TRUE(st.alarm);
  // The last sound byte wins: 38 - 32 = 6, although 48 had set 16 before it.
  EXPECT_EQ(st.volume, 6);
}

TEST_F(KeyboardTest, AbsentPortFailsSilently) {
  devices_ = {};
  sim::uninstallSimulatedDevices();  // the links go with the controller
  EXPECT_FALSE(std::filesystem::exists(platform::devicePath("/dev/ser1")));
  testing::internal::CaptureStdout();
  EXPECT_EQ(setAlarmPSoc(1), -1);
  EXPECT_EQ(resetKeyServ(), 0);
  // A port that cannot be opened ends the send before its error message, which is for failed
  // writes.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
