// Small examinations in a fresh device root for the tests of the vessel list
// operations: vessels written as "MCA/R" or "MCA/La" (name, side, acquired
// with a vessel file holding its own text), the names read back the same
// way, and the restore copy read back as a crash would.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/settings.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/tcddiag_resources.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"

class ExamListTest : public DiagRootTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(loadTcddiagResources());
  }
  void SetUp() override {
    DiagRootTest::SetUp();
    setWorkingSetDir(DIR_RESTORE_EXAM);
    mode_archive = 1;
    flag_archive = 0;
    std::strcpy(label_no_name_vessel, "-");
    examSaved = playbackSaved = STATE_NEVER_SAVED;
  }
  void TearDown() override {
    freeProto(proto_current);
    freeProto(proto_Archive);
    setWorkingSetDir(DIR_RESTORE_EXAM);
    mode_archive = 1;
    index_exam_current = current_before_test_;
    DiagRootTest::TearDown();
  }

  // "MCA/R" or "MCA/La": name, side, and acquired with a vessel file holding
  // the vessel's own text.
  Exam* load(const std::vector<std::string>& entries) {
    freeProto(proto_current);
    auto* exam = new Exam();
    std::strcpy(exam->head.name, "List");
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string& s = entries[i];
      const size_t slash = s.find('/');
      const char c = s[slash + 1];
      Vessel* v = create_exam(s.substr(0, slash).c_str(), c == 'R' ? SIDE_RIGHT : c == 'L' ? SIDE_LEFT : SIDE_NONE);
      v->param.probefrequency = 2;
      v->param.depth = static_cast<uint8_t>(40 + i);
      v->param.version = 2;
      if (s.back() == 'a') {
        v->v.acquired = 1;
        v->blocks.resize(NB_BLOCKS_VESSEL);
        std::snprintf(v->v.file_name, sizeof v->v.file_name, "%s", vesselFileName(static_cast<int>(i)).c_str());
        writeFile(workingSetDir() + "/" + v->v.file_name, s.substr(0, slash + 2));
      }
      exam->vessels.emplace_back(v);
    }
    exam->head.nb_vaisseau = static_cast<uint32_t>(entries.size());
    searchAllVisavis(exam);
    proto_current = exam;
    proto_Archive = nullptr;
    index_exam_current = 0;
    // The last store of a live examination wrote the restore copy.
    if (mode_archive != 2) {
      EXPECT_EQ(saveRestoreProto(exam), 0);
    }
    return exam;
  }

  static std::string names(const Exam* exam) {
    std::ostringstream out;
    for (size_t i = 0; i < exam->vessels.size(); ++i) {
      const Vessel& v = *exam->vessels[i];
      out << (i ? " " : "") << v.v.name << "/" << "?RLN"[sideOf(v.v)] << (v.v.removed ? "x" : "");
    }
    return out.str();
  }

  // The crash: what the restore copy brings back, each acquired vessel shown
  // with the text of the file it names.
  std::string restored() {
    FILE* in = std::fopen(dev(FILE_RESTORE_EXAM).c_str(), "rb");
    if (!in) return "no restore copy";
    std::unique_ptr<Exam> exam(loadProtoExam(in));
    std::fclose(in);
    if (!exam) return "unreadable restore copy";
    std::ostringstream out;
    for (size_t i = 0; i < exam->vessels.size(); ++i) {
      const Vessel& v = *exam->vessels[i];
      out << (i ? " " : "") << v.v.name << "/" << "?RLN"[sideOf(v.v)] << (v.v.removed ? "x" : "");
      if (v.v.acquired) out << "=" << readFile(std::string(DIR_RESTORE_EXAM) + "/" + v.v.file_name);
    }
    return out.str();
  }

 private:
  const int current_before_test_ = index_exam_current;
};
