/*
 * Gathers what the examination header shows and writes it into widgets the caller passes in. An
 * opened archive takes precedence over the live examination, and a card the examination lacks is
 * replaced by the current patient or user. Times are HHMMSS integers with -1 for none, which
 * setReviewClock answers by covering the clock with its mask.
 */
#include "diag/pages/exam_header.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/dialogs/widget_text.h"
#include "common/records/fiche_patient.h"
#include "common/report/header_texts.h"
#include "diag/exam/vessel_order.h"
#include "diag/files/exam_file.h"
#include "platform/gui/photon.h"

Exam* reviewedExam() { return proto_Archive ? proto_Archive : proto_current; }

// The header's time (HHMMSS): the snapshot's in the snapshot view, else the
// latest freeze among the acquired vessels; -1 when there is none.
int timeOfReview() {
  if (flag_snapshot == 1) return real_time_snapshot;
  int best = -1;
  // HHMMSS numbers sort like times of day, so the largest is the latest; empty slots are passed
  // over.
  for (Vessel* v : listVinOrder)
    if (v && v->v.acquired == 1) best = std::max(best, static_cast<int>(v->param.time_frozen));
  return best;
}

void setReviewClock(PtWidget_t* clock, PtWidget_t* mask, int hhmmss) {
  if (hhmmss >= 0 && clock) {
    // The clock takes seconds since midnight: 143025 gives 14 * 3600 + 30 * 60 + 25 = 52225.
    PtSetResource(clock, Pt_ARG_CLOCK_TIME, hhmmss / 10000 * 3600L + hhmmss / 100 % 100 * 60L + hhmmss % 100, 0);
    if (mask) PtWidgetToBack(mask);
  } else if (mask) {
    PtWidgetToFront(mask);
  }
}

void setInfoPres(Exam* exam, PtWidget_t* examBy, PtWidget_t* referedBy, PtWidget_t* patient, PtWidget_t* address,
                 PtWidget_t* date, PtWidget_t* protocol) {
  const FichePatient& fp = exam && exam->patient ? *exam->patient : CurrentPatient;
  const FicheUser& fu = exam && exam->user ? *exam->user : CurrentUser;
  setText(examBy, examinerText(fu).c_str());
  setText(referedBy, fp.ReferedBy);
  const char* years = "years-old";
  // The English default is replaced only when the message base opens and holds a non-empty text.
  if (const ApDBaseHandle db{ApOpenDBase("msgdbase")})
    if (const char* t = ApGetTextRes(db.get(), "PtLabelAge"); t && *t) years = t;
  setText(patient, patientText(fp, getAgePatient(fp.BirthDay, fp.BirthMonth, static_cast<int>(fp.BirthYear)), years).c_str());
  setText(address, userAddressText(fu).c_str());
  const int d = static_cast<int>(fp.dateExam);
  // The date is one YYYYMMDD number: the last two digits are the day, the two before them the
  // month.
  const int y = d / 10000, m = d / 100 % 100, day = d % 100;
  const char* lang = std::getenv("ABLANG");
  char text[40];
  // Only en_US puts the month first; an unset or different ABLANG gives day first.
  if (lang && std::strcmp(lang, "en_US") == 0) std::snprintf(text, sizeof text, "%02d/%02d/%d  -", m, day, y);
  else std::snprintf(text, sizeof text, "%02d/%02d/%d  -", day, m, y);
  setText(date, text);
  setText(protocol, exam ? exam->head.name : "");
}
