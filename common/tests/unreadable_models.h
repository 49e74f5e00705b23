// Letter models that cannot be read, for the programs' letter window: each
// chosen with F2 as a user would, each to be named with its reason in an
// alert while the letter keeps its text.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lettertest {

struct UnreadableModel {
  const char* name;
  const char* label;  // the first line of the alert's text
  const char* why;
};

// Makes them in the models folder of the device root `root`.
inline std::vector<UnreadableModel> makeUnreadableModels(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "home/letter";
  std::filesystem::create_directories(folder / "folder");
  std::filesystem::create_symlink("loop", folder / "loop");
  EXPECT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  std::ofstream(folder / "cut", std::ios::binary) << std::string("\x20\0\0\0ab", 6);
  const char* unread = "This letter model cannot be read.";
  return {{"loop", unread, "too many levels of symbolic links"},
          {"pipe", unread, "not a regular file"},
          {"folder", unread, "not a regular file"},
          {"missing", unread, "no such file or directory"},
          {"cut", "This letter model is damaged.", "damaged"}};
}

// In the open letter window holding "kept": F2 and each model chosen, its
// alert answered; the text stays. `driver` runs one driver command and
// gives its reply.
template <class Driver>
void chooseEachByF2(Driver&& driver, const std::vector<UnreadableModel>& models) {
  for (const UnreadableModel& m : models) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(driver(std::string("answer ") + m.name), "ok");
    EXPECT_EQ(driver("answer 1"), "ok");
    EXPECT_EQ(driver("key F2"), "ok");
    EXPECT_EQ(driver("wait answered 30000"), "ok") << "no alert";
    EXPECT_EQ(driver("get PtMultiTextLetter text_string"), "ok kept");
  }
}

// The program's console names each model with its reason, as its alert does.
inline void expectEachTold(const std::string& out, const std::vector<UnreadableModel>& models) {
  for (const UnreadableModel& m : models) {
    SCOPED_TRACE(m.name);
    const std::string told = std::string(m.label) + "\nIt was not loaded; the letter is kept as it was.\n\"" +
                             m.name + "\": " + m.why + ".";
    EXPECT_NE(out.find(told), std::string::npos) << out;
  }
}

}  // namespace lettertest
