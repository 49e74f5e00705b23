// Flags of the examination walked vessel by vessel, which the Doppler
// window's dialogs and menu read and set as well as the walk itself.
#pragma once

// 1 from the hand-over to the review window until the review is up: every
// command is refused meanwhile.
extern int token_end_job;
// The vessel to come back to after a vessel appended by the Add button (-1).
extern int index_restoreHP;
// 1 when the naming dialog renames, 0 when it names a just-stored vessel.
extern int flag_rename_vessel;
// 1 when the add-same-or-next dialog launches its choice, 0 when it only
// records it.
extern int flag_add_vessel_real;
