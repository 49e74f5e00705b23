/*
 * Passes message labels on to the shared report functions, so monitor code needs only these two
 * calls.
 */
#include "monitor/labels/message_texts.h"

#include "common/report/message_alert.h"

std::string msgText(const char* label) { return messageText(label); }

int showAlert(PtWidget_t* parent, const char* titleLabel, const char* textLabel, const char* buttonLabel,
              int flags) {
  return messageAlert(parent, titleLabel, textLabel, buttonLabel, flags);
}
