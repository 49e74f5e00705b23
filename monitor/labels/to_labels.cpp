/*
 * Shows a patient's age, weight, height and pressure, with the time of the pressure, in the pane
 * of one gate.
 */
#include "monitor/labels/to_labels.h"

#include <cstdio>

#include "monitor/state/pane_widgets.h"
#include "monitor/labels/message_texts.h"
#include "platform/gui/photon.h"

namespace {

void setNumber(PtWidget_t* w, int value) {
  // Panes without this field are skipped, so the other values still appear.
  if (!w) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
}

}  // namespace

void showParamTO(int g, int age, int weight, int height, int pressure, const char* timeText) {
  if (g < 0 || g > 3) return;
  setNumber(ptTextAge[g], age);
  setNumber(ptTextWeight[g], weight);
  setNumber(ptTextHeight[g], height);
  setNumber(ptTextPressure[g], pressure);
  if (!ptLabelPressureTime[g]) return;
  const std::string label = msgText("PtLabelTimeMPA");
  // The numbers are already written by now; only the time label keeps its old text.
  if (label.empty()) {
    std::printf("Error ApGetTextRes label_time\n");
    return;
  }
  char text[96];
  // A null time leaves the place after the colon empty.
  std::snprintf(text, sizeof text, "(%s: %s)", label.c_str(), timeText ? timeText : "");
  PtSetResource(ptLabelPressureTime[g], Pt_ARG_TEXT_STRING, text, 0);
}
