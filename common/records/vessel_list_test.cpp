/*
 * Writes small vessel lists into a temporary device root, loads them with GetListVessel and
 * compares both the global table and the console messages. Every load clears the table first, so a
 * test can read several lists in a row. The cases cover the fallback to English, damaged lists,
 * name limits and the numbering of entries, and end with the field copy that the loader relies on.
 */
#include "common/records/vessel_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/records/name_field.h"
#include "common/tests/temp_root.h"

namespace {

class VesselListFile : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::filesystem::create_directories(dev("/home/config/translation"));
  }
  void TearDown() override {
    std::filesystem::remove_all(dev("/home/config/translation"));
    // The table is global and outlives the test. The folder has to be gone before this call, or
    // the list would simply be loaded again.
    GetListVessel("en");  // no file: leaves the table empty for the next test
    TempRootTest::TearDown();
  }
  void list(const char* lang, const std::string& text) {
    writeBytes(dev(std::string("/home/config/translation/vessel_list.") + lang), text);
  }
  // Reads the list and returns the console output.
  std::string read(const char* lang) {
    testing::internal::CaptureStdout();
    GetListVessel(lang);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  // Flattens a territory to one string, such as "A:MCA|ACA|". A vessel that was counted but not
  // read shows as an empty entry, as in "A:MCA|ACA||".
  static std::string names(int t) {
    std::string out = VesselList_tab[t].name;
    out += ":";
    for (const auto& v : VesselList_tab[t].vessels) out += std::string(v.data()) + "|";
    return out;
  }
};

TEST_F(VesselListFile, ThreeTerritoriesThenFiveEmpty) {
  // White space after each line or number is skipped, so the empty line and the blanks before the
  // second '#' and before PCA vanish. The header text is taken right after '#' with no skipping,
  // which keeps its blank.
  list("en", "#Anterior\n2\nMCA\nACA\n\n   # Posterior\n1\n  PCA\n#Neck\n0\n");
  const std::string out = read("en");
  EXPECT_EQ(names(0), "Anterior:MCA|ACA|");
  EXPECT_EQ(names(1), " Posterior:PCA|");  // the blank after '#' is kept
  EXPECT_EQ(names(2), "Neck:");
  EXPECT_EQ(out.find("vessel file = /home/config/translation/vessel_list.en\n"), 0u);
  for (int t = 0; t < 8; ++t) {
    const std::string line = "End of vessel_list file: no vessel in territory " + std::to_string(t) + "\n";
    // The message must appear for territories 3 to 7 and for no other, since running out of text
    // there is reported without ending the loop.
    EXPECT_EQ(out.find(line) != std::string::npos, t >= 3) << t;
    if (t >= 3) {
      EXPECT_EQ(names(t), ":");
    }
  }
}

// A list that cannot be read (a folder in its place) is a missing one: the
// English list stands in, and without it the table stays empty; the program
// runs on either way.
TEST_F(VesselListFile, UnreadableListIsAMissingOne) {
  list("en", "#Anterior\n1\nMCA\n");
  std::filesystem::create_directories(dev("/home/config/translation/vessel_list.fr"));
  read("fr");
  EXPECT_EQ(names(0), "Anterior:MCA|");
  // With a folder in place of the English list as well, both attempts fail, and the names loaded
  // just before must be gone too.
  std::filesystem::remove(dev("/home/config/translation/vessel_list.en"));
  std::filesystem::create_directories(dev("/home/config/translation/vessel_list.en"));
  read("fr");
  EXPECT_EQ(VesselList_tab[0].count, 0);
  EXPECT_EQ(vesselListEntry(0), nullptr);
  read("en");
  EXPECT_EQ(VesselList_tab[0].count, 0);
}

TEST_F(VesselListFile, MissingLanguageReadsEnglish) {
  list("en", "#Anterior\n1\nMiddle Cerebral Artery\n");
  list("fr", "#Antérieure\n1\nArtère cérébrale moyenne\n");
  read("fr");
  EXPECT_EQ(names(0), "Antérieure:Artère cérébrale moyenne|");
  const std::string out = read("de");
  // The console names the file that was asked for, even though the names come from the English
  // one.
  EXPECT_NE(out.find("vessel file = /home/config/translation/vessel_list.de\n"), std::string::npos);
  EXPECT_EQ(names(0), "Anterior:Middle Cerebral Artery|");
}

TEST_F(VesselListFile, NoFileLeavesTheTableEmpty) {
  list("en", "#Anterior\n1\nMCA\n");
  // Filling the table first makes the later zeros proof that a failed load clears it.
  read("en");
  std::filesystem::remove(dev("/home/config/translation/vessel_list.en"));
  read("en");
  for (int t = 0; t < 8; ++t) EXPECT_EQ(VesselList_tab[t].count, 0);
  EXPECT_EQ(vesselListEntry(0), nullptr);
}

// The limits of 38 and 46 count characters, while the fields hold 39 and 47 bytes of text. An
// accented name can therefore pass the first test and still be cut by the second.
TEST_F(VesselListFile, LongNamesShownAsDashesAndCutOnCharacters) {
  const std::string e = "\xC3\xA9";  // é: one character, two bytes
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  list("en", "#" + times("t", 39) + "\n4\n" + times("v", 47) + "\n" + times("v", 46) + "\n" + times(e, 46) +
                 "\n" + times(e, 47) + "\n#" + times(e, 38) + "\n1\nx\n");
  read("en");
  EXPECT_STREQ(VesselList_tab[0].name, "---");
  EXPECT_STREQ(VesselList_tab[0].vessels[0].data(), "---");
  EXPECT_EQ(std::string(VesselList_tab[0].vessels[1].data()), times("v", 46));
  // 46 characters of 2 bytes: cut to 47 bytes, i.e. 23 whole characters, zero-terminated.
  EXPECT_EQ(std::string(VesselList_tab[0].vessels[2].data()), times(e, 23));
  EXPECT_STREQ(VesselList_tab[0].vessels[3].data(), "---");
  // 38 characters pass the limit but take 76 bytes. Byte 39 is the second half of a character, so
  // the cut moves back to 38 bytes.
  EXPECT_EQ(std::string(VesselList_tab[1].name), times(e, 19));  // at most 39 bytes
}

// With too few vessels counted, the surplus name stands where the next '#' should be; with too
// many, the next header stands where a vessel should be. Either way the parse stops, and
// territories already read stay. A territory's name is stored before its count is checked, so a
// bad count still leaves the name, as in "B:".
TEST_F(VesselListFile, SyntaxErrorsKeepWhatWasRead) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
    const char* t0;
    const char* t1;
  } cases[] = {
      {"header starting with a blank", " #Anterior\n1\nMCA\n",
       "Syntax error in Vessel_list file: can't find territory 0\n", ":", ":"},
      {"more vessels than counted", "#A\n1\nMCA\nACA\n#B\n1\nPCA\n",
       "Syntax error in Vessel_list file: can't find territory 1\n", "A:MCA|", ":"},
      {"fewer vessels than counted", "#A\n3\nMCA\nACA\n#B\n1\nPCA\n",
       "Problem with number of vessels in territory 0\n", "A:MCA|ACA||", ":"},
      {"file ends inside a territory", "#A\n1\nMCA\n#B\n2\nPCA\n",
       "Problem with number of vessels in territory 1\n", "A:MCA|", "B:PCA||"},
      {"count that is not a number", "#A\n1\nMCA\n#B\nmany\nPCA\n",
       "Problem with number of vessels in territory 1\n", "A:MCA|", "B:"},
      {"negative count", "#A\n-4\nMCA\n", "Problem with number of vessels in territory 0\n", "A:", ":"},
  };
  for (const Case& c : cases) {
    list("en", c.text);
    const std::string out = read("en");
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << "\n" << out;
    EXPECT_EQ(names(0), c.t0) << c.what;
    EXPECT_EQ(names(1), c.t1) << c.what;
    // A fault returns from the parse at once, so the remaining territories are not reported as
    // missing.
    EXPECT_EQ(out.find("End of vessel_list"), std::string::npos) << c.what;
  }
}

TEST_F(VesselListFile, EntriesNumberedAcrossTerritories) {
  list("en", "#A\n2\nMCA\nACA\n#B\n0\n#C\n2\nCCA\nICA\n");
  read("en");
  EXPECT_STREQ(vesselListEntry(0), "MCA");
  // Entry 2 skips the two vessels of A and becomes 0. B is empty and takes nothing off, so the
  // first vessel of C answers.
  EXPECT_STREQ(vesselListEntry(2), "CCA");
  EXPECT_STREQ(vesselListEntry(3), "ICA");
  // Four less the two of A and the two of C leaves 0, and the remaining territories are empty, so
  // no entry matches.
  EXPECT_EQ(vesselListEntry(4), nullptr);
  EXPECT_EQ(vesselListEntry(-1), nullptr);
}

TEST_F(VesselListFile, DemoListsReadWhole) {
  // French comes last on purpose: the checks after the loop read the table it leaves behind.
  for (const char* lang : {"en", "fr"}) {
    const std::string name = std::string("vessel_list.") + lang;
    std::filesystem::copy_file(TCD_SOURCE_DIR "/resources/demo-root/home/config/translation/" + name,
                               dev("/home/config/translation/" + name),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string out = read(lang);
    // The parser's own messages all contain this word, so its absence means that no territory was
    // short, missing or malformed.
    EXPECT_EQ(out.find("territory"), std::string::npos) << lang << "\n" << out;
    for (int t = 0; t < 8; ++t) {
      EXPECT_GT(VesselList_tab[t].count, 0) << lang << " territory " << t;
      EXPECT_STRNE(VesselList_tab[t].name, "---") << lang << " territory " << t;
      for (const auto& v : VesselList_tab[t].vessels) EXPECT_STRNE(v.data(), "---") << lang;
    }
    // The names an unnamed gate takes: a transcranial and a cervical vessel.
    ASSERT_NE(vesselListEntry(11), nullptr);
    ASSERT_NE(vesselListEntry(23), nullptr);
  }
  EXPECT_STREQ(vesselListEntry(11), "Artère Cérébrale Moyenne");
  EXPECT_STREQ(vesselListEntry(23), "Artère Carotide Commune");
}

// A size of 8 leaves 7 bytes for text. With five letters and a three-byte character the cut at 7
// falls on its last byte and backs up to 5; with four letters the text is exactly 7 bytes and is
// kept whole.
TEST(NameField, CopiesWholeCharactersAndZeroFills) {
  struct Case {
    const char* text;
    size_t size;
    const char* kept;
  } cases[] = {
      {"MCA", 8, "MCA"},
      {"abcdefgh", 8, "abcdefg"},
      {"abcdef\xC3\xA9", 8, "abcdef"},          // é would end at byte 8: dropped whole
      {"abcde\xE2\x82\xAC", 8, "abcde"},        // € of 3 bytes
      {"abcd\xE2\x82\xAC", 8, "abcd\xE2\x82\xAC"},
      {"", 4, ""},
  };
  for (const Case& c : cases) {
    char field[16];
    std::memset(field, 'x', sizeof field);
    copyNameField(field, c.size, c.text);
    EXPECT_STREQ(field, c.kept) << c.text;
    for (size_t i = std::strlen(c.kept); i < c.size; ++i) EXPECT_EQ(field[i], 0) << c.text << " byte " << i;
    // The byte just past the given size must keep its filler, which shows that the zero fill stops
    // at the end of the field.
    EXPECT_EQ(field[c.size], 'x') << c.text;
  }
}

}  // namespace
