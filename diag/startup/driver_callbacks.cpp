#include "diag/startup/driver_callbacks.h"

#include "diag/acquisition/vessel_acquisition.h"
#include "diag/diag_globals.h"
#include "diag/proto_model.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_types.h"

namespace {

// Freezes the live vessel; a frozen one stays as it is.
int freezeVessel(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftStarted) stopAcquisition();
  return Pt_CONTINUE;
}

// Stores the frozen current vessel: vessel file and restore copy. A live
// vessel is not stored (its rings are still being written).
int storeVessel(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftStarted || !proto_current) return Pt_CONTINUE;
  if (index_exam_current < 0 || index_exam_current >= static_cast<int>(proto_current->vessels.size()))
    return Pt_CONTINUE;
  saveAcquisition(proto_current, index_exam_current);
  return Pt_CONTINUE;
}

}  // namespace

void registerDriverCallbacks() {
  ApRegisterCallback("freezeVessel", freezeVessel);
  ApRegisterCallback("storeVessel", storeVessel);
}
