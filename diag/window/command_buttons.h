// Texts and states of the Doppler window's command buttons and the protocol
// progress bar, by acquisition state.
#pragma once

void setTextButtonDopp();
