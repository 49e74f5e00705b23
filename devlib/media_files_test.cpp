// The media and network set-up files: defaults, the last section winning,
// strings bounded by their fields, and what the writers leave for the
// readers.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "devlib/archive_paths.h"
#include "devlib/media_device.h"
#include "devlib/net_connection.h"
#include "devlib/tests/net_root.h"

namespace {

using MediaFiles = MediaRootTest;

// One row: the file's text and what the read must leave. A null name stands for the over-long
// case, where only the length is checked.
struct DeviceFileCase {
  const char* what;
  const char* text;  // nullptr: no file
  int pos;
  const char* name;
  const char* pathname;
  const char* reference;
};

TEST_F(MediaFiles, DeviceFileTable) {
  // 2000 characters against a field of 1280, so 1279 must remain.
  const std::string longName(2000, 'n');
  // pathname follows the long name to show that cutting one value does not disturb the next key.
  // The string is a named variable because the table keeps only its c_str() pointer.
  const std::string overLong = "[num_device]\npos = 2\n[device]\nname = " + longName + "\npathname = /fs/usb\n";
  const DeviceFileCase cases[] = {
      {"missing file", nullptr, -1, "kept", "/kept", "/dev/kept"},
      {"missing keys", "[num_device]\npos = 3\n[device]\nname = key\n", 3, "key", "", ""},
      {"no pos", "[device]\nname = key\npathname = /fs/usb\nreference = /dev/key0t6\n", 0, "key", "/fs/usb",
       "/dev/key0t6"},
      {"last section wins",
       "[num_device]\npos = 1\n[device]\nname = zip\npathname = /fs/zip\nreference = /dev/hd1t6\n"
       "[device2]\nname = cd\npathname = /cd\nreference = ---\n",
       1, "cd", "/cd", "---"},
      {"over-long string", overLong.c_str(), 2, nullptr, "/fs/usb", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous row's file goes first, otherwise a row without text would read it.
    std::remove(dev("/home/config/device_current.cfg").c_str());
    if (c.text) writeFile("/home/config/device_current.cfg", c.text);
    // The seeds tell an untouched field from an emptied one: a missing file keeps "/kept", a
    // missing key turns it into "".
    MediaDevice d{};
    std::strcpy(d.name, "kept");
    std::strcpy(d.pathname, "/kept");
    std::strcpy(d.reference, "/dev/kept");
    EXPECT_EQ(readCurrentDeviceInFile(&d), c.pos);
    if (c.name) {
      EXPECT_STREQ(d.name, c.name);
    } else {
      EXPECT_EQ(std::strlen(d.name), sizeof d.name - 1);
    }
    EXPECT_STREQ(d.pathname, c.pathname);
    EXPECT_STREQ(d.reference, c.reference);
  }
}

TEST_F(MediaFiles, WrittenDeviceIsReadBack) {
  // Both records start as all zeros, which the byte comparison below relies on.
  MediaDevice d{};
  std::strcpy(d.name, "USB key");
  std::strcpy(d.pathname, "/fs/usb");
  std::strcpy(d.type, "dos");
  std::strcpy(d.reference, "/dev/key0t6");
  std::strcpy(d.rep_archive, "archives");
  writeCurrentDeviceInFile(&d, 4);
  // The 2 only names the section, "device2"; it is unrelated to the position 4 stored in the other
  // file.
  writeDeviceCfg(&d, 2);
  MediaDevice back{};
  EXPECT_EQ(readCurrentDeviceInFile(&back), 4);
  // memcmp also covers the bytes after each terminator and the unused field, which is not stored;
  // they match because both sides are still zero there.
  EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);
  const std::string known = readFile("/home/config/device.cfg");
  EXPECT_NE(known.find("[device2]"), std::string::npos);
  EXPECT_NE(known.find("/dev/key0t6"), std::string::npos);
}

// One row: the file's text, the result, and the expected record fields and globals. A null
// hostname selects the length checks.
struct NetFileCase {
  const char* what;
  const char* text;
  int result;
  int pos;
  int time;
  const char* hostname;
  int ip4;
  const char* ondix;
  const char* win;
  const char* relative;
  int flag;
  const char* global;
};

TEST_F(MediaFiles, NetFileTable) {
  // Set before the reads, because it is both the default of Path_ondix and the front of the export
  // folder.
  std::strcpy(pathname_netarchive, "/network");
  const std::string longHost(300, 'h');
  const std::string overLong = "[network]\nhostname = " + longHost + "\npasswd = " + longHost + "\n";
  // Rows worth tracing: a missing file leaves the seeds 7 and 9 in the globals; "export" joined to
  // "/network" gives "/network/export"; and IP_num4 = 4 from the first section falls back to 0,
  // since the second section lacks that key.
  const NetFileCase cases[] = {
      {"missing file", nullptr, -1, 7, 9, "kept", 5, "/kept", "kept", "kept", 1, "/kept/global"},
      {"defaults", "[network]\n", 0, 0, 0, "", 0, "/network", "rep_gravage", "", 0, "/network"},
      {"all keys",
       "[num_connect]\npos = 2\n[time_connect]\ntime_max_s = 15\n[network]\nhostname = host\nlogin = me\n"
       "passwd = pw\nIP_num1 = 127\nIP_num2 = 0\nIP_num3 = 0\nIP_num4 = 1\nPath_ondix = /net/host/a\n"
       "Path_win = share\nPath_Relative_Win = export\nflag_net = 1\n",
       0, 2, 15, "host", 1, "/net/host/a", "share", "export", 1, "/network/export"},
      {"last section wins", "[network]\nhostname = first\nIP_num4 = 4\n[network2]\nhostname = second\n", 0, 0, 0,
       "second", 0, "/network", "rep_gravage", "", 0, "/network"},
      {"over-long strings", overLong.c_str(), 0, 0, 0, nullptr, 0, "/network", "rep_gravage", "", 0, "/network"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(dev("/home/config/netarchive.cfg").c_str());
    if (c.text) writeFile("/home/config/netarchive.cfg", c.text);
    NetConnection n{};
    std::strcpy(n.hostname, "kept");
    n.IP_num4 = 5;
    std::strcpy(n.Path_ondix, "/kept");
    std::strcpy(n.Path_win, "kept");
    std::strcpy(n.Path_Relative_Win, "kept");
    n.flag_net = 1;
    // Position, time limit and export folder are globals outside the record, so they are seeded
    // for each row as well.
    num_connexion = 7;
    connect_time = 9;
    std::strcpy(pathNetArchiveGlobal, "/kept/global");
    EXPECT_EQ(readCurrentNetInFile(&n), c.result);
    EXPECT_EQ(num_connexion, c.pos);
    EXPECT_EQ(connect_time, c.time);
    if (c.hostname) {
      EXPECT_STREQ(n.hostname, c.hostname);
    } else {
      EXPECT_EQ(std::strlen(n.hostname), sizeof n.hostname - 1);
      EXPECT_EQ(std::strlen(n.passwd), sizeof n.passwd - 1);
      // login is absent from this file, so it must come out empty beside the two cut strings.
      EXPECT_EQ(n.login[0], '\0');
    }
    EXPECT_EQ(n.IP_num4, c.ip4);
    EXPECT_STREQ(n.Path_ondix, c.ondix);
    EXPECT_STREQ(n.Path_win, c.win);
    EXPECT_STREQ(n.Path_Relative_Win, c.relative);
    EXPECT_EQ(n.flag_net, c.flag);
    EXPECT_STREQ(pathNetArchiveGlobal, c.global);
  }
}

TEST_F(MediaFiles, WrittenConnectionIsReadBackWithItsPlainPassword) {
  NetConnection n = loopbackConnection();
  std::strcpy(n.Path_ondix, "/net/archive-pc/home");
  // The writer takes the time limit from this global, but the position from its argument.
  connect_time = 12;
  writeCurrentNetInFile(&n, 3);
  EXPECT_NE(readFile("/home/config/netarchive.cfg").find("s3cret"), std::string::npos);
  NetConnection back{};
  // Cleared so that the 12 checked below can only come from the file.
  connect_time = 0;
  EXPECT_EQ(readCurrentNetInFile(&back), 0);
  EXPECT_EQ(num_connexion, 3);
  EXPECT_EQ(connect_time, 12);
  EXPECT_EQ(std::tie(back.IP_num1, back.IP_num2, back.IP_num3, back.IP_num4, back.flag_net),
            std::tie(n.IP_num1, n.IP_num2, n.IP_num3, n.IP_num4, n.flag_net));
  EXPECT_STREQ(back.hostname, n.hostname);
  EXPECT_STREQ(back.login, n.login);
  EXPECT_STREQ(back.passwd, n.passwd);
  EXPECT_STREQ(back.Path_ondix, n.Path_ondix);
  EXPECT_STREQ(back.Path_win, n.Path_win);
  EXPECT_STREQ(back.Path_Relative_Win, n.Path_Relative_Win);
}

TEST_F(MediaFiles, ExportFolderAndSymbolicLinkTests) {
  std::strcpy(pathname_netarchive, "/network");
  // An empty relative path must give the archive path alone, without a trailing slash.
  setPathNetArchiveWin("");
  EXPECT_STREQ(getPathNetArchiveWin(), "/network");
  setPathNetArchiveWin("a/b");
  EXPECT_STREQ(getPathNetArchiveWin(), "/network/a/b");
  makeFolder("/srv/share");
  std::filesystem::create_directory_symlink(dev("/srv/share"), dev("/network"));
  // The link itself is examined, not the folder it leads to. A real folder and a missing path both
  // give -1, so the result alone does not tell them apart.
  EXPECT_EQ(testSymLink("/network"), 0);
  EXPECT_EQ(testSymLink("/srv/share"), -1);
  EXPECT_EQ(testSymLink("/nowhere"), -1);
}

}  // namespace
