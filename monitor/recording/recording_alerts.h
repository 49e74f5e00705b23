// The alerts of the recording: a title, a text and one button, over the
// monitoring window. The texts are the system's own.
#pragma once

// Shows a modal alert with one button and waits for it.
void recordingAlert(const char* title, const char* text, const char* button = "OK");
