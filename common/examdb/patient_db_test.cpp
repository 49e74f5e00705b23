/*
 * Checks the examination index on a scratch device root: cards are added and deleted through the
 * index's own functions, then the Berkeley DB files are read back with the library's command line
 * dump and verify tools. Those tools open the files from another process, so the helpers close the
 * index first and open it again afterwards, and a test can go on adding and deleting after each
 * look. Expected keys are built byte by byte, padding included. The two card orderings are also
 * called directly on hand-made items.
 */
#include "common/examdb/patient_db.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/records/fiche_patient.h"
#include "common/tests/temp_root.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// patient.db has the file name as its key; the eight others have it as their data. Tests that
// count or verify loop over this list, so an index file left out of it goes unchecked.
const char* const kFiles[] = {"patient.db",  "lastname.db",  "firstname.db",
                              "username.db", "dateExam.db",  "birthDate.db",
                              "typeExam.db", "protocolName.db", "IDnumber.db"};

// A character field as the cards hold it: zero-padded, no zero when full.
template <size_t N>
void fill(char (&field)[N], const char* s) {
  // Clearing the whole field first keeps the tail zero. "monit240105_101500" has 18 characters, so
  // two zeros follow it in a 20-byte field; a text of N characters or more is cut at N.
  memset(field, 0, N);
  memcpy(field, s, strnlen(s, N));
}

std::string unhex(const std::string& h) {
  std::string out;
  // Two hex digits make one byte: "4a65" gives "Je". A lone last digit is dropped.
  for (size_t i = 0; i + 1 < h.size(); i += 2) out += char(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

std::string tool(const char* debian_name, const char* plain_name) {
  // The shell prints the path of the first name it finds, so either way of naming the tool works.
  std::string probe = std::string("command -v ") + debian_name + " || command -v " + plain_name;
  FILE* p = popen(probe.c_str(), "r");
  char buf[256] = {};
  if (p) {
    // With neither tool installed nothing is printed and the result is an empty string.
    if (!fgets(buf, sizeof buf, p)) buf[0] = 0;
    pclose(p);
  }
  std::string s(buf);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

class PatientDBTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    // The base fixture goes first here and last in TearDown, so the index is opened after its
    // set-up and closed before its clean-up.
    ASSERT_EQ(init("/home/config"), 0);
  }
  void TearDown() override {
    closeDB();
    TempRootTest::TearDown();
  }

  // The fields no test passes in are fixed, and their keys are known: 7 March 1950 is 1950 * 10000
  // + 3 * 100 + 7 = 19500307.
  static FichePatient card(const char* file, const char* name, const char* first, uint32_t date,
                           const char* user = "Smith") {
    FichePatient p{};
    fill(p.fileExam, file);
    fill(p.Name, name);
    fill(p.FirstName, first);
    fill(p.userName, user);
    p.dateExam = date;
    p.BirthDay = 7;
    p.BirthMonth = 3;
    p.BirthYear = 1950;
    p.typeExam = 2;
    fill(p.protocolName, "Default Monit");
    fill(p.IDnumber, "ID-42");
    return p;
  }
  // The zeros are part of the string, so comparing with a dumped key or datum also checks its
  // 20-byte width.
  static std::string name20(const char* s) {
    std::string n(20, '\0');
    memcpy(n.data(), s, strnlen(s, 20));
    return n;
  }
  // The number's bytes as they lie in memory, the form in which the date and type keys are stored.
  static std::string u32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

  // Key/data pairs of one file as the library's own dump tool reads them.
  Entries dump(const char* file) {
    closeDB();
    static const std::string dumper = tool("db5.3_dump", "db_dump");
    int status = -1;
    // Error output is merged in so that a failed dump shows its reason in the test message.
    std::string out = run(dumper + " '" + dev("/home/config/") + file + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    Entries e;
    std::vector<std::string> items;
    // Header lines come before HEADER=END. After it each item is a line starting with a space, in
    // hex, keys and data alternating.
    bool in_data = false;
    size_t start = 0;
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      std::string line = out.substr(start, end - start);
      start = end == std::string::npos ? out.size() : end + 1;
      if (line == "HEADER=END") in_data = true;
      else if (line == "DATA=END") in_data = false;
      else if (in_data && !line.empty() && line[0] == ' ') items.push_back(unhex(line.substr(1)));
    }
    // Items 0 and 1 make the first entry, 2 and 3 the second.
    for (size_t i = 0; i + 1 < items.size(); i += 2) e.emplace_back(items[i], items[i + 1]);
    EXPECT_EQ(init("/home/config"), 0);
    return e;
  }
  // The library's verifier on every file; files ordered by our own functions
  // are checked without the order test, which only knows byte order.
  void verifyAll() {
    closeDB();
    static const std::string verifier = tool("db5.3_verify", "db_verify");
    for (const char* f : kFiles) {
      // The other four files, patient.db, firstname.db, protocolName.db and IDnumber.db, get the
      // verifier's full check, order included.
      bool own_order = strcmp(f, "lastname.db") == 0 || strcmp(f, "username.db") == 0 ||
                       strcmp(f, "dateExam.db") == 0 || strcmp(f, "birthDate.db") == 0 ||
                       strcmp(f, "typeExam.db") == 0;
      int status = -1;
      std::string out = run(verifier + (own_order ? " -o" : "") + " '" + dev("/home/config/") + f +
                                "' 2>&1",
                            &status);
      EXPECT_EQ(status, 0) << f << ": " << out;
    }
    ASSERT_EQ(init("/home/config"), 0);
  }
};

// Text keys are the card's fields in lower case, padded to the field's width: "DUPONT" is stored
// as "dupont" and 24 zeros. Every index entry leads back to the file name.
TEST_F(PatientDBTest, AddIndexesTheCardInEveryFile) {
  FichePatient p = card("monit240105_101500", "DUPONT", "Jean", 20240105);
  ASSERT_EQ(add_patient2(&p), 0);

  Entries primary = dump("patient.db");
  ASSERT_EQ(primary.size(), 1u);
  EXPECT_EQ(primary[0].first, name20("monit240105_101500"));
  uint8_t stored[kFichePatientSize];
  // The record is compared with the encoder's output, not with the struct's memory.
  encodeFichePatient(p, stored);
  EXPECT_EQ(primary[0].second, std::string(reinterpret_cast<char*>(stored), sizeof stored));

  const std::string file = name20("monit240105_101500");
  auto text = [](const char* s, size_t n) {
    std::string k(n, '\0');
    // The text must fit in n bytes, as nothing cuts it here.
    memcpy(k.data(), s, strlen(s));
    return k;
  };
  struct Expect {
    const char* file;
    std::string key;
  } expected[] = {
      {"lastname.db", text("dupont", 30)},     {"firstname.db", text("jean", 30)},
      {"username.db", text("smith", 30)},      {"dateExam.db", u32(20240105)},
      {"birthDate.db", u32(19500307)},         {"typeExam.db", u32(2)},
      {"protocolName.db", text("default monit", 50)}, {"IDnumber.db", text("id-42", 20)},
  };
  for (const auto& x : expected) {
    Entries e = dump(x.file);
    ASSERT_EQ(e.size(), 1u) << x.file;
    EXPECT_EQ(e[0].first, x.key) << x.file;
    EXPECT_EQ(e[0].second, file) << x.file;
  }
  verifyAll();
}

TEST_F(PatientDBTest, ResaveLeavesOneEntryPerFile) {
  FichePatient p = card("monit240105_101500", "Dupont", "Jean", 20240105);
  ASSERT_EQ(add_patient2(&p), 0);
  FichePatient other = card("monit240106_090000", "Durand", "Anne", 20240106);
  ASSERT_EQ(add_patient2(&other), 0);

  // The second save of the same archive, with a corrected card.
  fill(p.Name, "Dupond");
  p.dateExam = 20240107;
  // Only the file name is passed and the card in hand is already changed, so the old keys,
  // "dupont" and 20240105, have to be found from what the index holds.
  ASSERT_EQ(deleteDB_Exam("monit240105_101500"), 0);
  ASSERT_EQ(add_patient2(&p), 0);

  for (const char* f : kFiles) {
    Entries e = dump(f);
    size_t mine = 0;
    // The file name is the key in patient.db and the datum elsewhere.
    for (const auto& [k, d] : e)
      mine += (strcmp(f, "patient.db") == 0 ? k : d) == name20("monit240105_101500");
    EXPECT_EQ(mine, 1u) << f;
    EXPECT_EQ(e.size(), 2u) << f << ": the other examination stays";
  }
  Entries names = dump("lastname.db");
  // "dupond" comes before "durand", so the corrected card is the first entry.
  EXPECT_EQ(names[0].first.substr(0, 6), "dupond");
  verifyAll();
}

// The second add must fail as a whole: no second entry in any file, and the old last name still in
// place.
TEST_F(PatientDBTest, AddingAnIndexedExaminationChangesNothing) {
  FichePatient p = card("monit240105_101500", "Dupont", "Jean", 20240105);
  ASSERT_EQ(add_patient2(&p), 0);
  FichePatient changed = p;
  fill(changed.Name, "Other");
  EXPECT_NE(add_patient2(&changed), 0);
  for (const char* f : kFiles) EXPECT_EQ(dump(f).size(), 1u) << f;
  EXPECT_EQ(dump("lastname.db")[0].first.substr(0, 6), "dupont");
}

TEST_F(PatientDBTest, DeleteOfAnUnknownExaminationFails) {
  EXPECT_EQ(deleteDB_Exam("monit000000_000000"), -1);
}

// Same last name: by first name ignoring case, then by date. Same operator:
// by last name ignoring case, then by first name with case.
TEST_F(PatientDBTest, DuplicatesAreSortedByTheCards) {
  FichePatient cards[] = {
      card("e1", "Martin", "bob", 20240101, "Lee"),
      card("e2", "MARTIN", "alice", 20240301, "lee"),
      card("e3", "martin", "Alice", 20240201, "LEE"),
      card("e4", "Abel", "Zoe", 20230101, "Lee"),
      card("e5", "abel", "anne", 20230101, "Lee"),
  };
  for (auto& c : cards) ASSERT_EQ(add_patient2(&c), 0);

  // The data are 20 bytes with zeros behind the name; c_str() stops at the first one, which leaves
  // "e1". The prefix picks the entries of one key.
  auto order = [&](const char* file, const std::string& key_prefix) {
    std::string names;
    for (const auto& [k, d] : dump(file))
      if (k.rfind(key_prefix, 0) == 0) names += std::string(d.c_str()) + " ";
    return names;
  };
  // "Alice" and "alice" are equal here, so the dates decide: 20240201 (e3) comes before 20240301
  // (e2). "bob" follows, although his date is the earliest.
  EXPECT_EQ(order("lastname.db", "martin"), "e3 e2 e1 ");
  // "Zoe" sorts before "anne" and "Alice" before "alice": first names keep their case.
  EXPECT_EQ(order("username.db", "lee"), "e4 e5 e3 e2 e1 ");
  verifyAll();
}

// Byte order would fail here on a little-endian machine: 19991231 is 0x1310ABF and 20000101 is
// 0x1312D65, so their first bytes in memory are BF and 65 and the later date would come first.
TEST_F(PatientDBTest, DatesAreOrderedAsNumbers) {
  FichePatient a = card("a", "X", "Y", 20240101);
  FichePatient b = card("b", "X", "Z", 19991231);
  FichePatient c = card("c", "X", "W", 20000101);
  a.BirthYear = 2001;
  for (FichePatient* p : {&a, &b, &c}) ASSERT_EQ(add_patient2(p), 0);
  Entries dates = dump("dateExam.db");
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_EQ(dates[0].first, u32(19991231));
  EXPECT_EQ(dates[1].first, u32(20000101));
  EXPECT_EQ(dates[2].first, u32(20240101));
  Entries births = dump("birthDate.db");
  ASSERT_EQ(births.size(), 3u);  // two examinations share a birth date
  EXPECT_EQ(births[0].first, u32(19500307));
  EXPECT_EQ(births[2].first, u32(20010307));
}

// With no zero inside the field, the field's size is the sole limit; a key read as a C string
// would run on into the next field.
TEST_F(PatientDBTest, FullWidthFieldsMakeFullWidthKeys) {
  FichePatient p = card("monit240105_101500", "", "", 20240105);
  memset(p.Name, 'Q', sizeof p.Name);          // 30 characters, no zero
  memset(p.IDnumber, '7', sizeof p.IDnumber);  // 20 characters, no zero
  memset(p.protocolName, 'P', sizeof p.protocolName);
  memset(p.fileExam, 'f', sizeof p.fileExam);
  ASSERT_EQ(add_patient2(&p), 0);
  Entries names = dump("lastname.db");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].first, std::string(30, 'q'));
  EXPECT_EQ(names[0].second, std::string(20, 'f'));
  EXPECT_EQ(dump("IDnumber.db")[0].first, std::string(20, '7'));
  EXPECT_EQ(dump("protocolName.db")[0].first, std::string(50, 'p'));
  // The delete must also take all 20 characters of the name, and leaves each file empty.
  ASSERT_EQ(deleteDB_Exam(std::string(20, 'f').c_str()), 0);
  for (const char* f : kFiles) EXPECT_EQ(dump(f).size(), 0u) << f;
}

// A card missing from the primary file: both orderings fall back to the file
// names ignoring case instead of comparing unfilled cards.
TEST_F(PatientDBTest, OrderingWithoutCardsFallsBackToFileNames) {
  // None of these names was added, so a lookup finds no card for them.
  std::string a = name20("monitA"), b = name20("MONITb"), a2 = name20("MONITA");
  auto item = [](std::string& s) {
    DBT d;
    // The library's item structure has more members than the two set here, so they are cleared.
    // The item points into the string, which must outlive it.
    memset(&d, 0, sizeof d);
    d.data = s.data();
    d.size = static_cast<u_int32_t>(s.size());
    return d;
  };
  DBT da = item(a), db = item(b), da2 = item(a2);
  for (auto cmp : {compare_PatientName, compare_PatientNameUser}) {
    EXPECT_LT(cmp(dbp_lastname, &da, &db), 0);
    EXPECT_GT(cmp(dbp_lastname, &db, &da), 0);
    EXPECT_EQ(cmp(dbp_lastname, &da, &da), 0);
    // Names equal but for case still differ, consistently.
    int c = cmp(dbp_lastname, &da, &da2);
    EXPECT_NE(c, 0);
    // Exact negation is asked for, not just the opposite sign.
    EXPECT_EQ(cmp(dbp_lastname, &da2, &da), -c);
  }
}

// Uses plain TEST because the fixture's SetUp requires init to succeed. The new root has no
// /home/config folder, so the index cannot open; closing it is still no error.
TEST(PatientDBMissingFolder, EveryOperationFailsAndReports) {
  char tmpl[] = "/tmp/tcd_examdb_XXXXXX";
  std::string root = mkdtemp(tmpl);
  setenv("TCD_ROOT", root.c_str(), 1);
  EXPECT_EQ(init("/home/config"), -1);
  FichePatient p{};
  fill(p.fileExam, "monit");
  EXPECT_NE(add_patient2(&p), 0);
  EXPECT_EQ(deleteDB_Exam("monit"), -1);
  EXPECT_EQ(closeDB(), 0);
  std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// Large duplicate sets (one operator, a common last name) keep working after
// many deletions: the orderings never meet examinations whose cards are gone.
TEST_F(PatientDBTest, LargeDuplicateSetsSurviveManyDeletions) {
  // First names repeat every 37 cards and dates every 28, so a pair of both would return only
  // after 1036 cards: among these 400 no two agree in both. Last name and operator are the same
  // throughout.
  const int n = 400;
  auto fileOf = [](int i) { return "monit" + std::to_string(100000 + i); };
  for (int i = 0; i < n; ++i) {
    FichePatient p = card(fileOf(i).c_str(), "Martin", ("P" + std::to_string(i % 37)).c_str(),
                          20240101 + i % 28);
    ASSERT_EQ(add_patient2(&p), 0) << i;
  }
  // The even numbers go, leaving 200 cards.
  for (int i = 0; i < n; i += 2) ASSERT_EQ(deleteDB_Exam(fileOf(i).c_str()), 0) << i;
  // Saves 100 of the odd survivors again, numbers 1, 5 up to 397, so the count stays 200. They now
  // share first name and date, and the orderings need a further rule to tell them apart.
  for (int i = 0; i < n; i += 4) {  // re-saves among the survivors
    FichePatient p = card(fileOf(i + 1).c_str(), "Martin", "Zed", 20250101);
    ASSERT_EQ(deleteDB_Exam(fileOf(i + 1).c_str()), 0);
    ASSERT_EQ(add_patient2(&p), 0);
  }
  for (const char* f : kFiles) EXPECT_EQ(dump(f).size(), size_t(n / 2)) << f;
  // The sets put back after each deletion are still in the cards' order.
  auto item = [](const std::string& s) {
    DBT d;
    memset(&d, 0, sizeof d);
    d.data = const_cast<char*>(s.data());
    d.size = static_cast<u_int32_t>(s.size());
    return d;
  };
  using Compare = int (*)(DB*, const DBT*, const DBT*);
  const std::pair<const char*, Compare> orderings[] = {{"lastname.db", compare_PatientName},
                                                       {"username.db", compare_PatientNameUser}};
  for (auto [file, cmp] : orderings) {
    Entries e = dump(file);
    for (size_t i = 1; i < e.size(); ++i) {
      DBT a = item(e[i - 1].second), b = item(e[i].second);
      // Strictly less: two different examinations may not compare equal, even with the same names
      // and date.
      EXPECT_LT(cmp(dbp_patient, &a, &b), 0) << file << " at " << i;
    }
  }
  verifyAll();
}

}  // namespace
