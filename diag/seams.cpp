#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

void openDialogVessel() {}
void openDialogAddNextVessel() {}


