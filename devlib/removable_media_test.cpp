// Mounting the chosen removable medium through setConnectionDev: USB keys,
// zip partitions, other devices by reference, and the CD folder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "devlib/removable_media.h"
#include "devlib/tests/media_root.h"
#include "devlib/timed_access.h"

namespace {

using RemovableMedia = MediaRootTest;

// One row of the mount table: fixture lays out the device nodes, reference is the device chosen
// before the call, and the remaining fields are compared with what setConnectionDev returned,
// printed and changed.
struct MountCase {
  const char* what;
  std::function<void()> fixture;
  const char* reference;
  int result;
  const char* message;         // a console line that must appear
  const char* mountedFolder;   // the folder the mount point leads to; nullptr: no mount made, "": not looked at
  const char* referenceAfter;  // the record's reference after the call
};

void node(const std::string& path, const std::string& text) { MediaRootTest::writeFile(path, text); }

TEST_F(RemovableMedia, InitDeviceTable) {
  const MountCase cases[] = {
      {"key already mounted",
       [] {
         // The mount point exists beforehand as a plain folder, so the call succeeds without
         // making a link; hence result 0 together with a null mountedFolder.
         node("/dev/key0t6", "folder=/media/key\n");
         makeFolder("/fs/usb");
       },
       "/dev/key0t6", 0, "ok to read /fs/usb", nullptr, "/dev/key0t6"},
      {"key only at t11", [] { node("/dev/key0t11", "folder=/media/key\n"); }, "/dev/key0t6", 0,
       "ok to read /fs/usb", "/media/key", "/dev/key0t11"},
      {"key without partition", [] { node("/dev/key0", "folder=/media/key\n"); }, "/dev/key0t6", -1,
       "no partition on USB key found", nullptr, "/dev/key0t6"},
      {"zip t6", [] { node("/dev/hd1t6", "folder=/media/zip\n"); }, "/dev/hd1t6", 0, "access device /dev/hd1t6 OK",
       "/media/zip", "/dev/hd1t6"},
      {"zip t11", [] { node("/dev/hd1t11", "folder=/media/zip\n"); }, "/dev/hd1t6", 0,
       "access device /dev/hd1t11 OK", "/media/zip", "/dev/hd1t6"},
      {"zip after enumeration", [] { node("/dev/hd1", "partition=/dev/hd1t11 /media/zip\n"); }, "/dev/hd1t6", 0,
       "ok to read /dev/hd1t11", "/media/zip", "/dev/hd1t6"},
      {"zip without partition", [] { node("/dev/hd1", "folder=/media/zip\n"); }, "/dev/hd1t6", -1, nullptr,
       nullptr, "/dev/hd1t6"},
      {"generic reference present", [] { node("/dev/umass0t4", "folder=/media/disk\n"); }, "/dev/umass0t4", 0,
       "ok to read /fs/usb", "/media/disk", "/dev/umass0t4"},
      {"generic reference enumerated", [] { node("/dev/umass0", "partition=/dev/umass0t4 /media/disk\n"); },
       "/dev/umass0t4", 0, "ok to read /dev/umass0t4", "/media/disk", "/dev/umass0t4"},
      {"generic reference not scannable", [] {}, "/dev/umass0t4", -1, "no partition for this device !...", nullptr,
       "/dev/umass0t4"},
      {"failed mount", [] { node("/dev/key0t6", "folder=/media/key\nfail=1\n"); }, "/dev/key0t6", -1,
       "error mount", nullptr, "/dev/key0t6"},
      {"mount leaving the path inaccessible", [] { node("/dev/umass0t4", "folder=/media/disk\nunreadable=1\n"); },
       "/dev/umass0t4", -1, nullptr, "", "/dev/umass0t4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one device root, so what the row before left is wiped first: a /dev/key0t6
    // kept from the first row would stop the second from reaching its t11 node.
    std::filesystem::remove_all(dev("/dev"));
    std::filesystem::remove_all(dev("/fs"));
    std::filesystem::remove_all(dev("/var/media"));
    makeFolder("/dev");
    makeFolder("/media/key");
    makeFolder("/media/zip");
    makeFolder("/media/disk");
    c.fixture();
    CurrentDevice = MediaDevice{};
    std::strcpy(CurrentDevice.pathname, "/fs/usb");
    std::strcpy(CurrentDevice.type, "dos");
    std::strcpy(CurrentDevice.reference, c.reference);
    int result = 99;
    const std::string out = console([&] { result = setConnectionDev(); });
    EXPECT_EQ(result, c.result) << out;
    // A joined worker's result is copied into this global, so it must agree with the returned
    // value; an access that timed out would leave the previous row's value here.
    EXPECT_EQ(retInitDevice, c.result);
    if (c.message) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    if (c.mountedFolder && !*c.mountedFolder) {
      // not looked at
    } else if (c.mountedFolder) {
      // Fatal on purpose: read_symlink throws on a path that is not a link. The link holds a path
      // under the test's root, so the expected folder goes through dev() too.
      ASSERT_TRUE(isLink("/fs/usb"));
      EXPECT_EQ(std::filesystem::read_symlink(dev("/fs/usb")), dev(c.mountedFolder));
    } else {
      // isLink is false both for a missing path and for a plain folder, so this fits the failed
      // rows as well as the key already mounted.
      EXPECT_FALSE(isLink("/fs/usb"));
    }
    // A key found only at t11 has its reference rewritten from /dev/key0t6 to /dev/key0t11, while
    // a zip found at t11 keeps /dev/hd1t6.
    EXPECT_STREQ(CurrentDevice.reference, c.referenceAfter);
  }
}

TEST_F(RemovableMedia, CdFolderIsTestedWithoutAWorker) {
  makeFolder("/home/cdfolder");
  CurrentDevice = MediaDevice{};
  std::strcpy(CurrentDevice.pathname, "/home/cdfolder");
  std::strcpy(CurrentDevice.reference, "---");
  // The reference "---" makes initDeviceTimeOut test the folder directly, without takeResult, so
  // this marker value must survive both calls below.
  retInitDevice = 77;
  std::string out = console([] { EXPECT_EQ(setConnectionDev(), 0); });
  EXPECT_NE(out.find("local device = CD folder"), std::string::npos);
  // Only the path changes; this folder was never created, so the same route must now fail.
  std::strcpy(CurrentDevice.pathname, "/home/nocd");
  out = console([] { EXPECT_EQ(setConnectionDev(), -1); });
  EXPECT_NE(out.find("erreur access CD folder /home/nocd"), std::string::npos);
  EXPECT_EQ(retInitDevice, 77);  // no worker ran
}

}  // namespace
