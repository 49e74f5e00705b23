// The emboli histogram's scales, kept with a saved monitoring so that its
// archive shows the same histogram again.
#pragma once

extern int nb_embole_max;  // the count scale: 20, doubled as needed
extern int emb_scale_max;  // scale of the emboli trend
