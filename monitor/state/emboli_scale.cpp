/*
 * Starts the emboli count scale at 20 and the trend scale at 50.
 */
#include "monitor/state/emboli_scale.h"

int nb_embole_max = 20;
int emb_scale_max = 50;
