// tcdhome's start after a kill in the middle of a set-up restore or backup:
// the stages they left, on the device and on the key, are gone once the
// window is up; the backups and the set-up stay.
#include <filesystem>
#include <string>

#include "home/setup_backup.h"
#include "home/tests/home_window.h"

namespace {

class HomeStartAfterAKill : public HomeWindowTest {};

TEST_F(HomeStartAfterAKill, TheStagesOfASaveAndARestoreGo) {
  std::filesystem::create_directories(dev(std::string(SETUP_RESTORE_STAGE) + "/proto"));
  writeFile(std::string(SETUP_RESTORE_STAGE) + "/listProto", "A|/home/proto/a.pro\n");
  std::filesystem::create_directories(dev("/fs/usb/.save_config.new/proto"));
  std::filesystem::create_directories(dev("/fs/usb/save_config"));
  writeFile("/fs/usb/save_config/listProto", "kept");
  writeFile("/home/.setup_backup_stage", "/fs/usb/.save_config.new");
  openWindow();
  EXPECT_FALSE(std::filesystem::exists(dev(SETUP_RESTORE_STAGE)));
  EXPECT_FALSE(std::filesystem::exists(dev("/fs/usb/.save_config.new")));
  EXPECT_FALSE(std::filesystem::exists(dev("/home/.setup_backup_stage")));
  EXPECT_EQ(readFile("/fs/usb/save_config/listProto"), "kept");
  EXPECT_EQ(readFile("/home/config/listProto"), "Carotid|/home/proto/carotid.pro\nTCD basic|/home/proto/tcd.pro\n");
}

// A kill in the middle of an import leaves the file it was writing under
// its stage name in the list folder: the next start removes it, and the
// entries stay.
TEST_F(HomeStartAfterAKill, WhatAnImportWasWritingGoes) {
  for (const char* folder : {"/home/proto", "/home/listConfig", "/home/listTestsPhysio"}) {
    std::filesystem::create_directories(dev(folder));
    writeFile(std::string(folder) + "/.import.tmp", "half an entry");
  }
  openWindow();
  for (const char* folder : {"/home/proto", "/home/listConfig", "/home/listTestsPhysio"})
    EXPECT_FALSE(std::filesystem::exists(dev(std::string(folder) + "/.import.tmp"))) << folder;
  EXPECT_EQ(readFile("/home/listConfig/Bilateral"), "x");
  EXPECT_TRUE(std::filesystem::exists(dev("/home/listTestsPhysio/CO2 reactivity")));
}

}  // namespace
