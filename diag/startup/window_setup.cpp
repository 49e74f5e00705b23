/*
 * Prepares the two possible start windows just before they are realized, and lets only one of them
 * open. The value of flag_archive decides: 1 opens the review window, anything else the Doppler
 * window, which is then set up for a stored examination or a live protocol. Both Doppler set-ups
 * bind the labels, record what counts as already saved, and then launch the current vessel. Steps
 * that talk to the board are skipped when modeReadOnly is set.
 */
#include "diag/startup/window_setup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/archive/letter.h"
#include "common/records/device_options.h"
#include "common/report/letter_window.h"
#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/board/default_probe.h"
#include "diag/dialogs/vessel_dialog.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_deps.h"
#include "diag/files/exam_file.h"
#include "diag/intake/interrupt_thread.h"
#include "diag/modem/modem_module.h"
#include "diag/panes/spectre_pane.h"
#include "diag/panes/visavis_pane.h"
#include "diag/replay/sound_controls.h"
#include "diag/review/review_window.h"
#include "diag/state/diag_globals.h"
#include "diag/window/command_buttons.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_types.h"


namespace {

// Looks up the four label families by built names, from PtLabelValIndice0 to
// PtLabelValIndiceVaVN5. The longest takes 22 bytes with its NUL, so the 32-byte buffer leaves
// room. Both set-ups call this before launching a vessel.
void bindIndexLabels() {
  char name[32];
  for (int k = 0; k < 6; ++k) {
    std::snprintf(name, sizeof name, "PtLabelValIndice%d", k);
    ptLabelIndice[k] = ApWidget(name);
    std::snprintf(name, sizeof name, "PtLabelValIndiceN%d", k);
    ptLabelIndiceN[k] = ApWidget(name);
    std::snprintf(name, sizeof name, "PtLabelValIndiceVaV%d", k);
    ptLabelIndiceVaV[k] = ApWidget(name);
    std::snprintf(name, sizeof name, "PtLabelValIndiceVaVN%d", k);
    ptLabelIndiceVaVN[k] = ApWidget(name);
  }
}

void setWindowTitle(PtWidget_t* window, const ProtoHeader& head) {
  // strnlen stops at the end of the array, so a name that fills it without a NUL is still read
  // correctly.
  const std::string title(head.name, strnlen(head.name, sizeof head.name));
  PtSetResource(window, Pt_ARG_WINDOW_TITLE, title.c_str(), 0);
}

// Gain gauges full; the volume button only where the keyboard
// micro-controller does not drive the loudspeaker.
void setGaugesAndVolume() {
  for (const char* gauge : {"PtGaugeGainDopp", "PtGaugeGainVaVDopp"})
    if (PtWidget_t* w = ApWidget(gauge)) PtSetResource(w, Pt_ARG_GAUGE_VALUE, 32, 0);
  // With flag_pSoc set the button stays as it is. Otherwise it is shrunk to 0 by 0 and blocked, so
  // it can be neither seen nor pressed.
  if (flag_pSoc) return;
  if (PtWidget_t* volume = ApWidget("PtButtonVolume")) {
    const PhDim_t none{0, 0};
    PtSetResource(volume, Pt_ARG_DIM, &none, 0);
    PtSetResource(volume, Pt_ARG_FLAGS, Pt_BLOCKED, Pt_BLOCKED);
  }
}

// The M-mode word of the acquisition unit is the one state: the probe file
// gives it at start, and the module is shown exactly while it is 1. A record
// that cannot show the module (no depth gate) starts with M-mode off.
void setUpModeM() {
  if (CurrentParamSpectre.modeM != 1) return;
  setModuleVaVModeM(1);
  if (!modeMWidgets.pane) CurrentParamSpectre.modeM = 0;
}

// The board steps here are the EPLD set-up, also skipped while the signal processor is being
// debugged, and the playback mode. The rest runs without a board too.
int setUpArchiveWithVesselFiles(PtWidget_t* window) {
  if (modeReadOnly == 0 && !flag_debug_DSP) initEpld();
  setWindowTitle(window, proto_Archive->head);
  bindIndexLabels();
  setGaugesAndVolume();
  setUpModeM();
  setSavedState(KIND_EXAM, STATE_NEVER_SAVED);
  setSavedState(KIND_SNAPSHOT, STATE_NEVER_SAVED);
  // The open archive is itself a full examination, so only that kind starts as saved, and its file
  // name is recorded under the same kind. A snapshot or plain examination of it still counts as
  // never saved.
  setSavedState(KIND_FULL, STATE_SAVED);
  flag_letter_saved = 1;
  saveCurrentNameArchive(KIND_FULL, examFileNameOf(proto_Archive).c_str());
  lancerVaisseau(proto_Archive, index_exam_current);
  setTextButtonDopp();
  showModeEnvOutput();
  if (modeReadOnly == 0) setModePlaybackSoundTrack(0);
  return Pt_CONTINUE;
}

int setUpLiveProtocol(PtWidget_t* window) {
  // Without a board the window opens for the review only.
  const bool board = modeReadOnly == 0;
  setWindowTitle(window, proto_current->head);
  if (board) {
    clearFIFO();
    flag_error_386 = getVersion386();
    if (!flag_debug_DSP) initEpld();
  }
  bindIndexLabels();
  setSavedState(KIND_EXAM, STATE_NEVER_SAVED);
  setSavedState(KIND_SNAPSHOT, STATE_NEVER_SAVED);
  // Unlike an opened archive, a live examination has no file yet, so all three kinds start as
  // never saved.
  setSavedState(KIND_FULL, STATE_NEVER_SAVED);
  // A letter restored with an interrupted examination is the one saved.
  flag_letter_saved = text_letter ? 1 : 2;
  proto_current->head.flag_live = 0;
  externalInput = 0;
  if (board) setModeExtern(0, 0);
  showModeEnvOutput();
  if (board) {
    setModePlaybackSoundTrack(0);
    initDefaultProbe();
  }
  setGaugesAndVolume();
  setUpModeM();
  lancerVaisseau(proto_current, index_exam_current);
  setTextButtonDopp();
  return Pt_CONTINUE;
}

}  // namespace

int initDoppler(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // The function may be called for other reasons than the one before realizing. These pass through
  // untouched, so the set-up is not repeated.
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  // This test is the exact opposite of the one in initPresentation. With flag_archive at 1 this
  // window is refused and the review is built; with 0 or 2 it is the other way round.
  if (flag_archive == 1) return Pt_END;
  initSpectrePane();
  initVisavisPane();
  // The panes are initialised before either set-up, since both end by launching a vessel.
  showModeNameVessel();
  if (flag_archive == 2) return setUpArchiveWithVesselFiles(widget);
  return setUpLiveProtocol(widget);
}

int initPresentation(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (flag_archive != 1) return Pt_END;
  initWinPresentation();
  // An archive without vessel files is a snapshot or a plain examination, and flag_snapshot tells
  // which kind the name is recorded under.
  saveCurrentNameArchive(flag_snapshot == 1 ? KIND_SNAPSHOT : KIND_EXAM, examFileNameOf(proto_Archive).c_str());
  return Pt_CONTINUE;
}
