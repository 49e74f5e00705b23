// The kind toggles of the export dialog in tcddiag: which one is set when
// the dialog opens and which are ghosted, from the stored kind, the window
// the dialog opens over and the examination archive's state. The stored kind
// itself is never changed here.
#pragma once

struct ExportKindState {
  int set = 0;            // the ExportKind whose toggle is set
  unsigned ghosted = 0;   // bit k: the toggle of kind k is blocked and ghosted
  bool ghosts(int kind) const { return (ghosted >> kind) & 1u; }
};

// stored: the kind of fileDialog.cfg; overDoppler: the dialog's parent is
// the Doppler window (else the review); mode_archive and flag_archive as
// the program holds them; columns: the vessel the texts would come from has
// recorded columns (one never acquired has no envelope and no beat).
ExportKindState exportKindState(int stored, bool overDoppler, int modeArchive, int flagArchive, bool columns = true);

// Whether the vessel selected in the review has columns to export (always
// over the Doppler window).
bool selectedVesselHasColumns();

struct PtWidget_t;
// Sets the dialog's toggles by exportKindState over `parent`.
void initExportKinds(PtWidget_t* parent);
