// The examination's messages and questions, in the language of the message
// database, over the window in front (the review when it is up, else the
// Doppler window).
#pragma once

// "No more vessel available".
void alertNbMaxVessel();
// "First vessel".
void launchMsgFirstVessel();
// "Last vessel" (an archive: nothing follows).
void launchMsgLastVessel();
// The end-of-protocol question: 1 finish the examination, 2 return to the
// current vessel, 3 add a vessel; 0 when closed without an answer.
int launchMsgEndExam();
// "This vessel cannot be deleted...".
void launchMsgUnableToDeleteVessel();
// The two confirmations: 1 OK, anything else cancels.
int launchMsgRemoveSpectrumFromPreview();
int launchMsgDeleteSpectrum();

// The text of a message-database label ("" when it has none).
const char* msgText(const char* label);

// What becomes of the contralateral vessel of a renamed one: the question
// to destroy it (`deleted`, the vessel loses its side) or to change it too.
// 1 Yes, 2 No, 3 Cancel; 0 when closed without an answer.
int launchMsgVisavis(bool deleted);
