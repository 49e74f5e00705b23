// A device root with a small set-up (two protocols, a monitoring and a test
// configuration, the user files) and a medium at "/fs/usb", for the tests of
// the set-up backup.
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "home/tests/home_root.h"

class BackupTest : public HomeRootTest {
 protected:
  void SetUp() override {
    HomeRootTest::SetUp();
    std::filesystem::create_directories(dev("/fs/usb"));
    writeSetup();
  }
  // The device's set-up; the folders are made first.
  static void writeSetup() {
    for (const char* d : {"/home/config", "/home/proto", "/home/listConfig", "/home/listTestsPhysio"})
      std::filesystem::create_directories(dev(d));
    writeFile("/home/config/listProto", "A|/home/proto/a.pro\nB|/home/proto/b.pro\n");
    writeFile("/home/proto/a.pro", std::string("\x01\x00\x01\x01protocol A", 14));
    writeFile("/home/proto/b.pro", std::string("\x01\x00\x01\x01protocol B", 14));
    writeFile("/home/listConfig/Bilateral", "\x02" "config");
    writeFile("/home/listTestsPhysio/CO2", "\x0atest");
    writeFile("/home/config/user.cfg", "[user1]\nName = Martin\n");
    writeFile("/home/config/fileInit.cfg", "[Ondix]\nModeOndix = 1\n");
  }
  static bool exists(const std::string& devPath) { return std::filesystem::exists(dev(devPath)); }
  // A device item and its copy: true when both are the same file, or folders
  // of the same names holding the same, links compared as links.
  static bool same(const std::string& a, const std::string& b) { return sameTree(dev(a), dev(b)); }
  static bool sameTree(const std::filesystem::path& a, const std::filesystem::path& b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb;
    const fs::file_status sa = fs::symlink_status(a, ea), sb = fs::symlink_status(b, eb);
    if (ea || eb || sa.type() != sb.type()) return false;
    if (fs::is_symlink(sa)) return fs::read_symlink(a, ea) == fs::read_symlink(b, eb);
    if (fs::is_regular_file(sa)) return readFile(a.string()) == readFile(b.string());
    if (!fs::is_directory(sa)) return true;
    std::set<std::string> na, nb;
    for (const auto& e : fs::directory_iterator(a)) na.insert(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(b)) nb.insert(e.path().filename().string());
    if (na != nb) return false;
    for (const std::string& n : na)
      if (!sameTree(a / n, b / n)) return false;
    return true;
  }
  static bool sameSetup(const std::string& backup) {
    return same("/home/config/listProto", backup + "/listProto") && same("/home/proto", backup + "/proto") &&
           same("/home/listConfig", backup + "/listConfig") &&
           same("/home/listTestsPhysio", backup + "/listTestsPhysio") &&
           same("/home/config/user.cfg", backup + "/user.cfg") &&
           same("/home/config/fileInit.cfg", backup + "/fileInit.cfg");
  }
  // The device's set-up copied as it stands (links kept as links) into a
  // folder laid out as a backup, to compare with later.
  static void snapshot(const std::string& folder) {
    std::filesystem::create_directories(dev(folder));
    const char* items[][2] = {{"/home/config/listProto", "listProto"}, {"/home/proto", "proto"},
                              {"/home/listConfig", "listConfig"},     {"/home/listTestsPhysio", "listTestsPhysio"},
                              {"/home/config/user.cfg", "user.cfg"},  {"/home/config/fileInit.cfg", "fileInit.cfg"}};
    for (auto& item : items)
      ASSERT_EQ(std::system(("cp -a '" + dev(item[0]) + "' '" + dev(folder + "/" + item[1]) + "'").c_str()), 0);
  }
  // True when a symbolic link stands anywhere under the device folder.
  static bool holdsLink(const std::string& folder) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dev(folder), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_symlink()) return true;
    return false;
  }
  static constexpr const char* kBackup = "/fs/usb/save_config";
};
