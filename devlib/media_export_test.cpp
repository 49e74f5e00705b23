// An export written to each kind of medium as the export dialogs do it: a
// USB key and a zip partition mounted through setConnectionDev, the network
// share connected through setConnectionNet with its wait dialog on screen,
// each file copied under saveFileExportTimedOut and read back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "devlib/media_watchdog.h"
#include "devlib/net_share.h"
#include "devlib/removable_media.h"
#include "devlib/tests/net_root.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/testing/screen_png.h"

namespace {

using MediaExport = NetRootTest;

std::string exportBytes() {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  return bytes;
}

int writeExport(const char* path, int) {
  std::ofstream out(platform::devicePath(path), std::ios::binary);
  out << exportBytes();
  return out.good() ? 0 : -1;
}

void chooseDevice(const char* pathname, const char* reference) {
  CurrentDevice = MediaDevice{};
  std::strcpy(CurrentDevice.pathname, pathname);
  std::strcpy(CurrentDevice.type, "dos");
  std::strcpy(CurrentDevice.reference, reference);
}

TEST_F(MediaExport, UsbKeyAndZipPartitionAreMountedAndReceiveTheExport) {
  makeFolder("/media/key");
  makeFolder("/media/zip");
  writeFile("/dev/key0t6", "folder=/media/key\n");
  writeFile("/dev/hd1", "partition=/dev/hd1t6 /media/zip\n");

  chooseDevice("/fs/usb", "/dev/key0t6");
  ASSERT_EQ(setConnectionDev(), 0);
  EXPECT_EQ(saveFileExportTimedOut(writeExport, "/fs/usb/exam.txt", 0, MEDIA_REMOVABLE), 0);
  EXPECT_EQ(readFile("/media/key/exam.txt"), exportBytes());

  chooseDevice("/fs/hd1-dos", "/dev/hd1t6");
  ASSERT_EQ(setConnectionDev(), 0);
  EXPECT_EQ(saveFileExportTimedOut(writeExport, "/fs/hd1-dos/exam.txt", 0, MEDIA_REMOVABLE), 0);
  EXPECT_EQ(readFile("/media/zip/exam.txt"), exportBytes());
  EXPECT_EQ(standinRuns().size(), 0u);  // no driver was touched
}

// The longest run of progress-bar pixels in a row of the screenshot.
int longestBarRow(const guitest::Screen& s) {
  int best = 0;
  for (int y = 0; y < s.height(); ++y) {
    int n = 0;
    for (int x = 0; x < s.width(); ++x) n += s.at(x, y) == 0x3060C0;
    best = std::max(best, n);
  }
  return best;
}

TEST_F(MediaExport, NetworkShareIsConnectedWithTheWaitDialogShownAndReceivesTheExport) {
  // The share appears once the screenshot is taken.
  standins("wait_file = /tmp/screenshot.done\n");
  connect_time = 30;
  // The device's own bounds: a connection that comes is the subject here,
  // and a stand-in started under the sanitizers on a busy machine may take
  // longer than a shortened bound to answer the ping.
  setMediaTimeScale(1.0);
  const std::string png = dev("/tmp/wait_connect.png");
  std::atomic<bool> connecting{true}, shot{false}, watched{false};
  std::thread watcher([&] {
    // Asked of the window's loop, which the connection runs; once the
    // connection has ended there is no dialog left to wait for.
    const bool partFilled = waitFor(
        [&] {
          if (!connecting) return true;
          const long max = std::atol(td::get("PtProgressWaitConnect", "gauge_maximum").c_str());
          const long value = std::atol(td::get("PtProgressWaitConnect", "gauge_value").c_str());
          return max == 3000 && value >= max / 10;
        },
        60000);
    shot = partFilled && connecting && td::saveScreen(png);
    writeFile("/tmp/screenshot.done", "");
    watched = true;
  });
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  connecting = false;
  // The watcher's last request may wait for the loop: it runs until then.
  while (!watched) {
    PtBkgdHandlerProcess();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  watcher.join();
  EXPECT_EQ(result, NET_CONNECTED) << out;
  ASSERT_TRUE(shot) << out;
  guitest::Screen screen(png);
  ASSERT_TRUE(screen.ok());
  const int bar = longestBarRow(screen);
  EXPECT_GE(bar, 358 / 10 - 2);  // part-filled: at least a tenth...
  EXPECT_LT(bar, 358);           // ...and not full
  expectWaitOver();

  const std::string file = std::string(pathNetArchiveGlobal) + "/exam.txt";
  EXPECT_EQ(file, "/network/export/exam.txt");
  EXPECT_EQ(saveFileExportTimedOut(writeExport, file.c_str(), 0, MEDIA_NETWORK), 0);
  EXPECT_EQ(readFile("/srv/share/export/exam.txt"), exportBytes());
}

}  // namespace
