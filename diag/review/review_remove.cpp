/*
 * Confirms with the operator, changes the vessel list, then rebuilds the review around the vessel
 * returned. A negative return leaves the current index and the window untouched.
 */
#include "diag/review/review_remove.h"

#include "diag/exam/proto_model.h"
#include "diag/labels/flow_messages.h"
#include "diag/review/review_window.h"
#include "diag/state/diag_globals.h"
#include "diag/vessels/vessel_list.h"

int deleteVesselFromProtocol(int k) {
  const int next = deleteVessel(currentExam(), k);
  if (next < 0) return -1;
  index_exam_current = next;
  initWinPresentation();
  setModifiedState();
  return 0;
}

int launchDeleteSelectedSpectrum() {
  if (launchMsgDeleteSpectrum() != 1) return 0;
  return deleteVesselFromProtocol(index_exam_current);
}

int on_deleteSelectedSpectrum(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (launchMsgRemoveSpectrumFromPreview() != 1) return Pt_CONTINUE;
  const int next = leaveVesselOut(currentExam(), index_exam_current);
  if (next < 0) return Pt_CONTINUE;
  index_exam_current = next;
  initWinPresentation();
  // Only a saved state turns to modified; work never saved keeps its state, and with it its own
  // question on quitting.
  if (examSaved == STATE_SAVED) examSaved = STATE_MODIFIED;
  if (playbackSaved == STATE_SAVED) playbackSaved = STATE_MODIFIED;
  return Pt_CONTINUE;
}
