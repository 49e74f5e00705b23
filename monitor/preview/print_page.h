// Printing of the preview page and of the report letter through the print
// dialog, on the printer or into a print file.
#pragma once

// The page pane of the preview; nothing while a live recording runs.
void launchMsgPrintPage();
// The letter with its header; 0, or -1 on a printer, memory or dialog failure.
int launchMsgPrintLetter();
// The printer alert over the preview.
void AlertPrintAbort();
