// Test fixture: the review window of tcddiag built in the test process,
// headless, over an examination of unpaired vessels the test gives.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "diag/exam/proto_model.h"
#include "diag/exam/working_set.h"
#include "diag/files/settings.h"
#include "diag/flow/examination_flow.h"
#include "diag/review/review_window.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/tcddiag_resources.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_loop.h"

class ReviewWindowTest : public DiagRootTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(loadTcddiagResources());
    registerReviewCallbacks();
  }
  void SetUp() override {
    DiagRootTest::SetUp();
    setWorkingSetDir(DIR_RESTORE_EXAM);
    mode_archive = 1;
    flag_archive = 0;
    flag_snapshot = 0;
    flag_optimize_preview = 0;
    examSaved = playbackSaved = STATE_NEVER_SAVED;
  }
  void TearDown() override {
    if (PtWidget_t* w = ApWidget("presentation")) PtDestroyWidget(w);
    PtFlush();
    freeProto(proto_current);
    freeProto(proto_Archive);
    proto_current = proto_Archive = nullptr;
    DiagRootTest::TearDown();
  }
  // A live examination of `n` unpaired vessels V0, V1, ... (one a row),
  // then the review opened over it.
  static Exam* openReview(int n) {
    auto* exam = new Exam();
    std::strcpy(exam->head.name, "Review");
    for (int i = 0; i < n; ++i) {
      const std::string name = "V" + std::to_string(i);
      Vessel* v = create_exam(name.c_str(), SIDE_NONE);
      v->param.probefrequency = 2;
      v->param.version = 2;
      exam->vessels.emplace_back(v);
    }
    exam->head.nb_vaisseau = static_cast<uint32_t>(n);
    proto_current = exam;
    proto_Archive = nullptr;
    index_exam_current = 0;
    ApCreateModule("presentation", nullptr, nullptr, on_presentation);
    EXPECT_NE(ApWidget("presentation"), nullptr);
    return exam;
  }
};
