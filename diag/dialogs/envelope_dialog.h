// The envelope coefficient dialog dialog_spectre: coefficients A, X and S of
// the envelope detection, stored as soon as a field changes.
#pragma once

void registerEnvelopeDialogCallbacks();
