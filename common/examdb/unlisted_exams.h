// Examinations that a save killed between the file's commit and its index
// entry left out of the exam index: found in the archive folder and entered
// with the card each file carries.
#pragma once

// Enters in the open exam index (init ... closeDB) every examination file of
// the device folder `archiveDir` that the index does not list. A file is an
// examination when it starts with a version word and a patient card naming
// the file itself; anything else (the crash-restore copy, folders, files
// being written) is left alone. The number of examinations entered.
int enterUnlistedExams(const char* archiveDir);
