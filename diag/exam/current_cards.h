// The examination's patient and user cards against the program's current
// ones: a new examination copies them in, a restored one hands its own back.
#pragma once
#include <cstdint>

#include "diag/exam/proto_model.h"

// Today's date as the number YYYYMMDD (local time).
uint32_t todayDateExam();

// The examination takes a copy of the current patient, dated today, and of
// the current user.
void giveCurrentCardsToExam(Exam* exam);
// The current patient and user take the restored examination's cards; the
// examination is dated today. A card the copy lacks leaves the current one.
void takeCardsOfRestoredExam(Exam* exam);
