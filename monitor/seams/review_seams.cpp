#include "monitor/seams/review_seams.h"

void playSoundTrack(int) {}
void stopSoundTrack() {}
