// Saving the examination into the archive directory: the card checks, the
// name of the kind, the examination file and its exam-index entry.
#pragma once

struct FichePatient;

// Saves the examination under review (the archive one when open, else the
// live one) as kind 2 (examination), 3 (snapshot) or 4 (full examination
// with its vessel files). 1 saved; 2 not saved for want of a card (the card
// program or the user alert was shown); -1 the write failed (disk full,
// read-only folder) and the write-error alert was shown. Not saved, nothing
// of the save stays (no file, no folder, the kind's name and the cards as
// they were) and an earlier file of the name is untouched.
int saveExam(int kind);

// Enters the saved examination in the exam index of "/home/config" (old
// entries of the name replaced), only for the local archive directory.
void addExamInDBase(const char* name, const FichePatient* card);

// "You have not filled the patient file", "You must select a valid user",
// and the write-error alert.
void launchMsgValidPatient();
void launchMsgValidUser();
void launchMsgErrorSave();
