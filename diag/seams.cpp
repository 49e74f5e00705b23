#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

// No printed review pages yet: the examination file carries no page image.
int writeReviewPageImages(FILE*) { return 0; }
// No snapshot image yet: its section body is an empty length word.
int getSizeImgSnapshot() { return 0; }
int saveBufferImageInFile(FILE* stream) {
  const uint32_t none = 0;
  return std::fwrite(&none, 4, 1, stream) == 1 ? 0 : -1;
}
int loadBufferImageInFile(FILE* stream, uint32_t size) {
  return std::fseek(stream, static_cast<long>(size) + 4, SEEK_CUR) == 0 ? 0 : -1;
}

void showModeEnvOutput() {}
void stopSoundTrack() {}

void initWinPresentation() {}

void openDialogVessel() {}
void openDialogAddNextVessel() {}
int mode_sound_track = 0;
void showModuleSoundTrack(int) {}
void playSoundTrack(int) {}


