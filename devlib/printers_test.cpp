// Printer start-up: the USB printer's spooler present, late or never there,
// the network printer, and a device without "/dev/usb" (the program goes on).
#include <gtest/gtest.h>

#include <functional>

#include "devlib/printers.h"
#include "devlib/tests/media_root.h"
#include "platform/print/pp_print.h"

namespace {

using Printers = MediaRootTest;

void standins(const std::string& text) { MediaRootTest::writeFile("/tmp/media_standins.cfg", text); }

// With "/dev/printers" there beforehand, init_printer must succeed without running a single
// program.
TEST_F(Printers, UsbPrinterWithItsSpoolerRunningIsReadyAtOnce) {
  writeFile("/dev/usb", "");
  writeFile("/dev/usbpar0", "");
  makeFolder("/dev/printers");
  // 9 is a value init_printer does not return, so a call that failed to assign the result would
  // show.
  int result = 9;
  const std::string out = console([&] { result = init_printer(); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("ok to read /dev/usb\naccess /dev/usbpar0 OK\naccess /dev/printers OK"), std::string::npos)
      << out;
  EXPECT_EQ(standinRuns().size(), 0u);
}

// Both halves use the USB path: the first spooler appears after 300 ms, within the first
// one-second poll, and the second does not appear at all.
TEST_F(Printers, LateSpoolerIsWaitedForAndNeverOneGivesUpAfterTheTenthPoll) {
  writeFile("/dev/usb", "");
  writeFile("/dev/usbpar0", "");
  standins("[spooler]\ndelay_ms = 300\n");
  int result = 9;
  std::string out = console([&] { result = init_printer(); });
  EXPECT_EQ(result, 0) << out;
  EXPECT_NE(out.find("install spooler"), std::string::npos);
  ASSERT_EQ(countRuns("spooler|-d|/dev/usbpar0|-v|-s|/prn"), 1);

  // The nodes of the first half must go, or the second call would find them and return 0 without
  // polling.
  std::filesystem::remove_all(dev("/dev/printers"));
  standins("[spooler]\nnever = 1\n");
  out = console([&] { result = init_printer(); });
  EXPECT_EQ(result, -1);
  EXPECT_NE(out.find("i=10\nimprimante non reconnue"), std::string::npos) << out;
  // The tenth poll is the last one that prints its number; the closing pause prints none.
  EXPECT_EQ(out.find("i=11"), std::string::npos) << out;
}

// "/dev/usbpar0" is left out on purpose, so init_printer returns the network printer's result
// instead of going on to the USB spooler.
TEST_F(Printers, NetworkPrinterSpoolerIsStarted) {
  writeFile("/etc/netprinter", "");
  writeFile("/dev/usb", "");
  standins("[spooler]\ndelay_ms = 100\n");
  int result = 9;
  const std::string out = console([&] { result = init_printer(); });
  EXPECT_EQ(result, 0) << out;
  EXPECT_TRUE(exists("/dev/printers/netprinter"));
  EXPECT_EQ(countRuns("spooler|-d|/dev/null|-c|/etc/printers/ps_net.cfg|-n|netprinter"), 1);
}

// One row of the table below: the fixture builds the device tree and `result` is what init_printer
// must then return.
struct NoUsbCase {
  const char* what;
  std::function<void()> fixture;
  int result;
};

TEST_F(Printers, WithoutDevUsbTheProgramGoesOnWithTheNetworkPrintersResult) {
  const NoUsbCase cases[] = {
      {"network printer ready",
       [] {
         writeFile("/etc/netprinter", "");
         makeFolder("/dev/printers");
       },
       0},
      {"network printer that never comes",
       [] {
         writeFile("/etc/netprinter", "");
         standins("[spooler]\nnever = 1\n");
       },
       -1},
      {"no network printer", [] {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dev("/dev"));
    std::filesystem::remove(dev("/etc/netprinter"));
    std::filesystem::remove(dev("/tmp/media_standins.cfg"));
    makeFolder("/dev");
    c.fixture();
    int result = 9;
    const std::string out = console([&] { result = init_printer(); });
    EXPECT_EQ(result, c.result) << out;
    EXPECT_NE(out.find("unable to open /dev/usb"), std::string::npos) << out;
  }
  // Reaching this point is itself part of the check: a missing "/dev/usb" must not end the
  // process.
  SUCCEED() << "the test process is still running";
}

// The USB name is tried first, so a wrongly started status program would show up as an additional
// run.
TEST_F(Printers, StatusProgramRunsOnlyForTheNetworkPrinter) {
  PpPrintContext_t* pc = PpCreatePC();
  PpSetPC(pc, Pp_PC_NAME, "usbprinter", 0);
  affStatusNetPrinter(pc);
  PpSetPC(pc, Pp_PC_NAME, "netprinter", 0);
  affStatusNetPrinter(pc);
  PpReleasePC(pc);
  // The program is started without waiting, so its run has to be polled for before the full list
  // is compared.
  ASSERT_TRUE(waitFor([] { return countRuns("statusPrint") == 1; }, 20000));
  EXPECT_EQ(standinRuns(), std::vector<std::string>{"statusPrint"});
}

}  // namespace
