// A fixture for the acquisition code of tcddiag run in-process: a 4000-column
// ring, the channel's processing state bound, and an examination of one
// vessel as the current one.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/live_indices.h"
#include "common/processing/param_spectre.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"

class AcquisitionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_length_ = buff_spectre_length;
    buff_spectre_length = BUFF_SPECTRE_SHORT;
    initRingTables();
    clearRings();
    num_colonne = 0;
    num_last_colonne = 0;
    num_col_aff = 0;
    bufferFill = 0;
    speedDopp = 1;
    flag_resol_monit_OK = 1;
    flag_protect_resol = 0;
    fftStarted = 1;
    modeReadOnly = 0;
    initStructParamSpectre(CurrentParamSpectre);
    initCurrentPenRecords();
    initColumnProcessing();
    // HR, RI, PI, S/D and two more: the vessel's index choice.
    const int32_t rows[6] = {0, 9, 10, 11, 1, 3};
    setIndices(canalM1.indices, rows, envDiag.filter, 0);
    initIndices(envDiag, canalM1);
    setParamAffineSpectre(0, 16, 20);

    exam_ = std::make_unique<Exam>();
    exam_->vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
    ParamDop& p = param();
    p = CurrentPen2M;
    p.signe = 0;
    p.decalage = 64;
    p.indiceP = 1;
    p.indiceN = 1;
    p.resolcode = 5;
    p.mode_hs = 0;
    p.courbe_aff = 1;
    saved_current_ = proto_current;
    saved_archive_ = proto_Archive;
    proto_current = exam_.get();
    proto_Archive = nullptr;
    index_exam_current = 0;
  }
  void TearDown() override {
    proto_current = saved_current_;
    proto_Archive = saved_archive_;
    fftStarted = 0;
    num_colonne = 0;
    buff_spectre_length = saved_length_;
  }

  ParamDop& param() { return exam_->vessels[0]->param; }
  Vessel& vessel() { return *exam_->vessels[0]; }
  static ColonneSpectre& raw(int c) { return *reinterpret_cast<ColonneSpectre*>(tab_ech_brut[c]); }
  static ColonneSpectre& fft(int c) { return *reinterpret_cast<ColonneSpectre*>(tab_ech_FFT[c]); }

  // Raw column c into processed column c with the vessel's settings, then
  // both directions' beat analysis, as the acquisition thread does.
  void process(int c) {
    const ParamDop& p = param();
    traitementSpectre(tab_ech_brut, tab_ech_FFT, p.signe, p.mode_hs, p.decalage, p.type_probe, 0, c);
    traitement(tab_ech_FFT, c, 1);
    traitement(tab_ech_FFT, c, -1);
  }

  std::unique_ptr<Exam> exam_;
  Exam* saved_current_ = nullptr;
  Exam* saved_archive_ = nullptr;
  int saved_length_ = 0;
};
