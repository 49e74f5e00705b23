#include "diag/seams.h"

void upgradeBufferSpectre() {}
void setGainTablesForVessel(const ParamDop*) {}
