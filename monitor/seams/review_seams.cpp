#include "monitor/seams/review_seams.h"

// Only a snapshot archive opens the presentation window at start.
int initPresentation(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  return apinfo && apinfo->reason == ABR_PRE_REALIZE ? 2 : 0;
}
void playSoundTrack(int) {}
void stopSoundTrack() {}
void showLetterSaveState() {}
void setInfoPres(PtWidget_t*, PtWidget_t*, PtWidget_t*, PtWidget_t*, PtWidget_t*) {}
