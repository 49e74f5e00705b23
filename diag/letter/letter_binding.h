// The report letter window in tcddiag's form: flag_letter_saved 1 saved,
// 0 changed since, 2 never saved in this run; the header from the
// examination record and the vessel time; a saved letter marks the
// examination modified; font changes in the program's red.
#pragma once

// The review's Letter button: the letter window over the review.
void openReportLetter();
// At opening: a letter of an examination saved in the kind of
// mode_save_exam (read again from the settings file) opens as saved.
void initLetterSavedState();
// Lends the shared letter window this program's form and registers it.
void registerDiagLetterCallbacks();
