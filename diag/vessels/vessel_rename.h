// Naming and renaming a vessel of the examination: names stay unique per
// side, the contralateral vessel follows (or is unlinked, or deleted when the
// vessel loses its side), vessels of one name are numbered again in
// examination order, and the restore copy is rewritten, since renaming may
// renumber vessel files.
#pragma once
#include "diag/exam/proto_model.h"

// Gives vessel k the name (cut to the name field) and the side (1 right,
// 2 left, 3 none). A paired vessel first asks what becomes of its partner.
// 0, or -1 with nothing changed: an empty name, the same name and side on a
// paired vessel, Cancel in the partner question, or a name that cannot be
// made unique within the name field.
int renameVessel(Exam* exam, int k, const char* name, int side);
