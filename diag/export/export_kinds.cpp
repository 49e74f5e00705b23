#include "diag/export/export_kinds.h"

#include "common/export/export_dialog.h"
#include "diag/diag_globals.h"
#include "diag/export/export_binding.h"
#include "platform/gui/photon.h"

namespace {

constexpr unsigned bit(int kind) { return 1u << kind; }
// Trend indices (2) has no writer here, FCA and FCR (7, 8) are not kinds of
// this program: never offered.
constexpr unsigned kNeverOffered = bit(2) | bit(7) | bit(8);

}  // namespace

ExportKindState exportKindState(int stored, bool overDoppler, int modeArchive, int flagArchive, bool columns) {
  ExportKindState st;
  st.ghosted = kNeverOffered;
  // An archive without its vessel files has only its review pages to give.
  if (modeArchive == 2 && flagArchive != 2) {
    st.set = 3;
    if (flagArchive == 1) st.ghosted |= bit(1) | bit(4) | bit(6) | bit(5);
    return st;
  }
  const bool known = stored == 1 || stored == 3 || stored == 4 || stored == 5 || stored == 6;
  const bool product = stored == 4 || stored == 6;
  const bool text = stored == 1 || stored == 5;
  // A kind that cannot be offered over this window falls back to the
  // window's natural one: the page over the review, the envelope over the
  // Doppler window (where no review page exists).
  if (!known || (overDoppler && stored == 3) || (!overDoppler && product) || (!overDoppler && text && !columns))
    st.set = overDoppler ? 1 : 3;
  else
    st.set = stored;
  if (overDoppler) {
    st.ghosted |= bit(3);
    if (st.set == 4) st.ghosted |= bit(1) | bit(6) | bit(5);
    if (st.set == 6) st.ghosted |= bit(1) | bit(4) | bit(5);
  }
  // The video and the sound are made by the Doppler window's export, which
  // opens the dialog on its own kind: any other opening would copy what an
  // earlier export left, or nothing.
  if (!(overDoppler && st.set == 4)) st.ghosted |= bit(4);
  if (!(overDoppler && st.set == 6)) st.ghosted |= bit(6);
  if (!overDoppler && !columns) st.ghosted |= bit(1) | bit(5);
  return st;
}

void initExportKinds(PtWidget_t* parent) {
  const bool overDoppler = parent && parent == ApWidget("doppler");
  const ExportKindState st =
      exportKindState(typeExportData, overDoppler, mode_archive, flag_archive, selectedVesselHasColumns());
  const long blocked = Pt_BLOCKED | Pt_GHOST;
  for (int k = 1; k <= 8; ++k) {
    PtWidget_t* toggle = ApWidget(exportKindToggle(k));
    if (!toggle) continue;
    PtSetResource(toggle, Pt_ARG_FLAGS, (k == st.set ? Pt_SET : 0L) | (st.ghosts(k) ? blocked : 0L), Pt_SET | blocked);
  }
}
