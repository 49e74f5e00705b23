#include "diag/export/export_kinds.h"

#include "common/export/export_dialog.h"
#include "diag/exam/proto_model.h"
#include "diag/state/diag_globals.h"
#include "diag/state/review_state.h"
#include "platform/gui/photon.h"

namespace {

constexpr unsigned bit(int kind) { return 1u << kind; }
// Trend indices has no writer here, FCA and FCR are not kinds of this
// program: never offered.
constexpr unsigned kNeverOffered = bit(EXPORT_TRENDS) | bit(EXPORT_FCA) | bit(EXPORT_FCR);
// The texts come from the vessel's recorded columns.
constexpr unsigned kTextKinds = bit(EXPORT_ENVELOPE) | bit(EXPORT_BTB);

}  // namespace

ExportKindState exportKindState(int stored, bool overDoppler, int modeArchive, int flagArchive, bool columns) {
  ExportKindState st;
  st.ghosted = kNeverOffered;
  // An archive without its vessel files has only its review pages to give.
  if (modeArchive == 2 && flagArchive != 2) {
    st.set = EXPORT_PREVIEW;
    if (flagArchive == 1) st.ghosted |= kTextKinds | bit(EXPORT_VIDEO) | bit(EXPORT_SOUND);
    return st;
  }
  const bool known = stored == EXPORT_ENVELOPE || stored == EXPORT_PREVIEW || stored == EXPORT_VIDEO ||
                     stored == EXPORT_BTB || stored == EXPORT_SOUND;
  const bool product = stored == EXPORT_VIDEO || stored == EXPORT_SOUND;
  const bool text = stored == EXPORT_ENVELOPE || stored == EXPORT_BTB;
  // A kind that cannot be offered over this window falls back to the
  // window's natural one: the page over the review, the envelope over the
  // Doppler window (where no review page exists).
  if (!known || (overDoppler && stored == EXPORT_PREVIEW) || (!overDoppler && product) ||
      (!overDoppler && text && !columns))
    st.set = overDoppler ? EXPORT_ENVELOPE : EXPORT_PREVIEW;
  else
    st.set = stored;
  if (overDoppler) {
    st.ghosted |= bit(EXPORT_PREVIEW);
    if (st.set == EXPORT_VIDEO) st.ghosted |= kTextKinds | bit(EXPORT_SOUND);
    if (st.set == EXPORT_SOUND) st.ghosted |= kTextKinds | bit(EXPORT_VIDEO);
  }
  // The video and the sound are made by the Doppler window's export, which
  // opens the dialog on its own kind: any other opening would copy what an
  // earlier export left, or nothing.
  if (!(overDoppler && st.set == EXPORT_VIDEO)) st.ghosted |= bit(EXPORT_VIDEO);
  if (!(overDoppler && st.set == EXPORT_SOUND)) st.ghosted |= bit(EXPORT_SOUND);
  if (!overDoppler && !columns) st.ghosted |= kTextKinds;
  return st;
}

bool selectedVesselHasColumns() {
  if (flag_preview != 1) return true;
  const Vessel* vessel = currentVessel();
  return vessel && vessel->v.acquired == 1 && fftStarted.load() != 1;
}

void initExportKinds(PtWidget_t* parent) {
  const bool overDoppler = parent && parent == ApWidget("doppler");
  const ExportKindState st =
      exportKindState(typeExportData, overDoppler, mode_archive, flag_archive, selectedVesselHasColumns());
  const long blocked = Pt_BLOCKED | Pt_GHOST;
  for (int k = kExportKindFirst; k <= kExportKindLast; ++k) {
    PtWidget_t* toggle = ApWidget(exportKindToggle(k));
    if (!toggle) continue;
    PtSetResource(toggle, Pt_ARG_FLAGS, (k == st.set ? Pt_SET : 0L) | (st.ghosts(k) ? blocked : 0L), Pt_SET | blocked);
  }
}
