/*
 * Checks loading a protocol by name through the list file, which maps each name to a path. The
 * fixture writes a real two-vessel protocol and its list under the test root, and the tests then
 * compare the return code and the globals the load leaves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "diag/exam/probe_records.h"
#include "diag/files/load_protocol.h"
#include "diag/files/proto_file.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"

namespace {

class LoadProtocolTest : public DiagRootTest {
 protected:
  void SetUp() override {
    DiagRootTest::SetUp();
    initCurrentPenRecords();
    std::filesystem::create_directories(dev("/home/listProto"));
    Exam exam;
    std::strcpy(exam.head.name, "Carotid");
    for (const char* n : {"ICA", "ICA"}) exam.vessels.emplace_back(create_exam(n, SIDE_RIGHT));
    // The first vessel's 8 ties the load to CurrentPen8M, whose gain and decalage the test expects
    // in the globals.
    exam.vessels[0]->param.probefrequency = 8;
    exam.vessels[0]->param.resolcode = 1;
    exam.vessels[0]->param.version = 2;
    FILE* out = std::fopen(dev("/home/listProto/carotid.pro").c_str(), "wb");
    ASSERT_EQ(saveProto(&exam, out), 0);
    // Closing flushes the protocol to disk before a test loads it.
    std::fclose(out);
    writeFile("/home/config/listProto",
              "Carotid|/home/listProto/carotid.pro\nOther|/home/listProto/other.pro\n");
  }
  void TearDown() override {
    freeProto(proto_current);
    DiagRootTest::TearDown();
  }
};

TEST_F(LoadProtocolTest, NamedProtocolIsLoaded) {
  CurrentPen8M.gain = 21;
  CurrentPen8M.decalage = 48;
  // A nonzero start value makes the later check for 0 prove a reset.
  index_exam_current = 5;
  ASSERT_EQ(loadParamDoppler("Carotid"), 0);
  ASSERT_NE(proto_current, nullptr);
  EXPECT_STREQ(proto_current->head.name, "Carotid");
  EXPECT_EQ(proto_current->vessels.size(), 2u);
  EXPECT_EQ(gainValue, 21);
  EXPECT_EQ(current_decalage, 48);
  EXPECT_EQ(proto_current->vessels[0]->param.mode_hs, 1);
  EXPECT_EQ(index_exam_current, 0);
  EXPECT_EQ(modeProto, 1);
}

TEST_F(LoadProtocolTest, NameMissingFromTheListLoadsNothing) {
  // One letter longer than the listed "Carotid", so a prefix match would fail here.
  EXPECT_EQ(loadParamDoppler("Carotids"), 2);
  EXPECT_EQ(proto_current, nullptr);
  EXPECT_EQ(loadParamDoppler("Other"), 2);  // listed, file missing
  EXPECT_EQ(proto_current, nullptr);
  std::filesystem::remove(dev("/home/config/listProto"));
  EXPECT_EQ(loadParamDoppler("Carotid"), 2);
}

}  // namespace
