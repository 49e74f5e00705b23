// The examination header the review, the letter and the printed pages show:
// the examination, its time and clock, and its cards' labels.
#pragma once
#include "diag/exam/proto_model.h"
#include "platform/gui/pt_types.h"

// The examination the review shows: the opened one, else the live one.
Exam* reviewedExam();
// The header's time (HHMMSS): the snapshot's in the snapshot view, else the
// latest freeze among the acquired vessels; -1 when there is none.
int timeOfReview();
// A header clock at that time; the mask hides the clock without a time.
void setReviewClock(PtWidget_t* clock, PtWidget_t* mask, int hhmmss);
// Header labels by name from the examination's cards.
void setInfoPres(Exam* exam, PtWidget_t* examBy, PtWidget_t* referedBy, PtWidget_t* patient, PtWidget_t* address,
                 PtWidget_t* date, PtWidget_t* protocol);
