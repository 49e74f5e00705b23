/*
 * Takes an alert and returns at once, without waiting for the operator.
 */
#include "monitor/seams/recording_alert_seams.h"

void showModalAlert(const char*, const char*, const char*) {}
