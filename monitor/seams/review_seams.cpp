#include "monitor/seams/review_seams.h"

void initWinPresentation() {}
void showLetterSaveState() {}
void setInfoPres(PtWidget_t*, PtWidget_t*, PtWidget_t*, PtWidget_t*, PtWidget_t*) {}
