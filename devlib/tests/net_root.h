// The media root with the GUI (headless, the shared wait dialog loaded) and
// a current connection to a loopback host whose share is a local folder.
#pragma once
#include <cstring>

#include "devlib/archive_paths.h"
#include "devlib/net_connection.h"
#include "devlib/tests/media_root.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

// The connection of the tests: host "archive-pc" at 127.0.0.1, login
// "doppler", password "s3cret", share "exams", export folder "export".
inline NetConnection loopbackConnection() {
  NetConnection n{};
  n.IP_num1 = 127;
  n.IP_num4 = 1;
  std::strcpy(n.hostname, "archive-pc");
  std::strcpy(n.login, "doppler");
  std::strcpy(n.passwd, "s3cret");
  std::strcpy(n.Path_win, "exams");
  std::strcpy(n.Path_Relative_Win, "export");
  return n;
}

class NetRootTest : public MediaRootTest {
 protected:
  void SetUp() override {
    MediaRootTest::SetUp();
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    ApClearResources();
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/common"), 0);
    std::strcpy(pathname_netarchive, "/network");
    CurrentHostname = loopbackConnection();
    connect_time = 2;
    makeFolder("/srv/share/export");
    standins("");
    // A window of the program, blocked during the waits.
    window_ = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PtRealizeWidget(window_);
    // The window loop's clock stands still: a ping is waited for until its
    // stand-in answers, however long a loaded machine takes to start it,
    // and cut off only where a test lets the clock run again.
    td::useVirtualClock(true);
  }
  void TearDown() override {
    td::useVirtualClock(false);
    if (window_) PtDestroyWidget(window_);
    MediaRootTest::TearDown();
  }

  // The stand-ins' settings: the loopback host 127.0.0.1 answers, the share
  // is "/srv/share", plus `more`.
  static void standins(const std::string& more) {
    writeFile("/tmp/media_standins.cfg", "[ping]\nup = 127.0.0.1\n[fs-cifs]\nshare = /srv/share\n" + more);
  }
  // The share mounted before the test.
  static void mountedShare() {
    std::filesystem::create_directory_symlink(dev("/srv/share"), dev("/network"));
  }
  // The wait dialog is gone and the program's windows are usable again.
  void expectWaitOver() const {
    EXPECT_EQ(PtFindWidgetByName("PtProgressWaitConnect"), nullptr);
    EXPECT_EQ(PtWindowIsBlocked(window_), 0);
  }

  PtWidget_t* window_ = nullptr;
};
