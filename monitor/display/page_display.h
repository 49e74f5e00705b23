// Showing a page of the stored ring: the spectrum widget of a gate redrawn
// from the page's first column, with the indices of the beats up to the
// page's end.
#pragma once

// Shows the page starting at column c (-1: the last page) for the gate,
// with its indices and, for the first gate of a unit, the M-mode settings
// stored with the page's last column; returns num_col_aff.
int affSpectre(int c, int gate);
// Runs the beat analysis over the ordered ring from num_last_colonne to the
// end of the page from c, both directions, and shows and saves the gate's
// four forward and four reverse indices.
void affIndicesSpectre(int c, int gate);
