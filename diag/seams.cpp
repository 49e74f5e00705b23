#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

void upgradeBufferSpectre() {}
void setGainTablesForVessel(const ParamDop*) {}
void initCurrentProbe(Exam*) {}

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

void initColumnProcessing() {}
void watchdogStartAcquisition(bool) {}
void handleStatusByte(int) {}
void acquireColumn(int) {}
int input_proc(void*, int, void*, size_t) { return 0; }

int val_retour_lancerVaisseau = 0;
int lancerVaisseau(Exam*, int) {
  val_retour_lancerVaisseau = 0;
  return 0;
}
int readParamProbeInFile() { return 0; }
void setTextButtonDopp() {}
void setModuleVaVModeM(int) {}
void showModeEnvOutput() {}
void createBuffImageDrawModeM(int) {}

void initWinPresentation() {}

int readWinArchiveCfg() { return 0; }
