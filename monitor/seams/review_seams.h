// Review that the spine calls: the presentation window and
// page images (see README.md in this folder).
#pragma once
#include "platform/gui/ap_runtime.h"

void initWinPresentation();
// The letter window's save button follows flag_letter_saved.
void showLetterSaveState();
// The preview page's header labels.
void setInfoPres(PtWidget_t* examBy, PtWidget_t* referredBy, PtWidget_t* patient, PtWidget_t* userAddress,
                 PtWidget_t* date);
