/*
 * Shows the version dialog and leads from it, by a double click, to the password dialog and on to
 * the config_ondix program. Both dialogs are modules over base1, looked up by name before they are
 * created or destroyed, so a repeated request opens no second copy. A password goes from
 * typedPassword through servicePasswordAccepted to launchConfigOndix or refusePassword. The
 * dialogs keep no state here: the typed text is read from its widget at each try.
 */
#include "home/about_dialog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/dialogs/widget_text.h"
#include "devlib/board_channel.h"
#include "devlib/board_commands.h"
#include "home/home_alerts.h"
#include "home/home_globals.h"
#include "platform/proc/pt_spawn.h"

namespace {

// The service password, lower-case form; the upper-case form is derived.
constexpr const char kServicePassword[] = "vesta";
constexpr const char* kDefaultSystemVersion = "QNX 6.2.0 (SE)";

void destroy(const char* module) {
  if (PtWidget_t* w = ApWidget(module)) PtDestroyWidget(w);
}

std::string upperCase(const char* s) {
  std::string u = s;
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The board's firmware answer; -1 without a board or an answer.
int queryFirmware() {
  // The board is asked only when modeReadOnly is 0; firmwareVersionText later turns the -1 into
  // dashes.
  int word = modeReadOnly == 0 ? getVersion386() : -1;
  if (word == -1) std::printf("error recup status cde version 386!\n");
  return word;
}

void launchConfigOndix() {
  std::printf("password OK\n");
  PtBlockedList_t* blocked = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, Pg_BLACK);
  const char* argv[] = {"config_ondix", nullptr};
  int status = PtSpawnWait("/home/config_ondix", argv, nullptr, nullptr, nullptr);
  // Given back before the status is looked at, so a failed launch leaves no window blocked.
  PtUnblockWindows(blocked);
  // Only -1 is a failed launch, and it keeps the password dialog open for another try; any other
  // status closes it.
  if (status == -1) {
    std::printf("error launch win config_ondix\n");
    return;
  }
  std::printf("launch win config_ondix OK\n");
  destroy("dialog_password");
}

// Only the key going down counts, so releasing the same Enter is not a second try.
bool isEnter(PtCallbackInfo_t* cb) {
  if (!cb || !cb->event || cb->event->type != Ph_EV_KEY) return false;
  const PhKeyEvent_t& k = cb->event->data.key;
  return PkIsKeyDown(k.key_flags) && (k.key_sym == Pk_Return || k.key_sym == Pk_KP_Enter);
}

const char* typedPassword() { return PtGetString(ApWidget("PtTextPassword"), Pt_ARG_TEXT_STRING); }

// A refused password is said so; the dialog stays, its field emptied for
// the next try.
void refusePassword() {
  std::printf("password refused\n");
  homeAlert("PtLabelModeReadOnlyTitle", "PtLabelMsgPasswordRefused", {"PtButtonOK"});
  if (PtWidget_t* text = ApWidget("PtTextPassword")) {
    PtSetResource(text, Pt_ARG_TEXT_STRING, "", 0);
    PtContainerGiveFocus(text, nullptr);
  }
}

}  // namespace

// The word is a handle that readStatus turns into an answer. With size 12 and result 3 the letter
// is 'a' + 3 - 1 = 'c' and the text "QV386 : 12 c"; a result outside 1 to 26 shows '?'.
std::string firmwareVersionText(int word) {
  if (word == -1) return "QV386 : ---";
  BoardAnswer answer{};
  readStatus(&answer, uint32_t(word));
  // The result byte numbers the firmware's revision letter from 1 ("a").
  char letter = answer.result >= 1 && answer.result <= 26 ? char('a' + answer.result - 1) : '?';
  char text[40];
  std::snprintf(text, sizeof text, "QV386 : %d %c", int(answer.size), letter);
  return text;
}

// Null is refused. Both comparisons are exact, so a mixed-case entry fails even with upperToo.
bool servicePasswordAccepted(const char* typed, bool upperToo) {
  if (!typed) return false;
  return std::strcmp(typed, kServicePassword) == 0 || (upperToo && upperCase(kServicePassword) == typed);
}

int openDialogAboutSoftware(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (!ApWidget("dialog_version")) ApCreateModule("dialog_version", ApWidget("base1"), nullptr);
  return Pt_CONSUME;
}

int aff_Version(PtWidget_t*, ApInfo_t* info, PtCallbackInfo_t*) {
  // The labels are filled before the dialog is realized, so it appears complete; a null info is
  // treated as that same phase.
  if (info && info->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  setText("PtLabelNameProg", name_doppler);
  if (PtWidget_t* e = ApWidget("PtLabelExposantVersion"))
    PtSetResource(e, Pt_ARG_COLOR, std::strcmp(name_doppler, "Fenu") == 0 ? Pg_BLACK : Pg_TRANSPARENT, 0);
  const char* system = std::getenv("VERSION_QNX");
  if (!system) {
    // The default also goes into the environment, so the next opening finds it there.
    setenv("VERSION_QNX", kDefaultSystemVersion, 1);
    system = kDefaultSystemVersion;
  }
  setText("PtLabelVersionQNX", system);
  setText("PtLabelVersion386", firmwareVersionText(queryFirmware()).c_str());
  return Pt_CONTINUE;
}

int on_closeVersion(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  destroy("dialog_version");
  return Pt_CONSUME;
}

int on_configOndix(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  if (!cb || !cb->event || cb->event->type != Ph_EV_BUT_PRESS || cb->event->data.ptr.click_count < 2)
    return Pt_CONTINUE;
  // The version dialog goes first, so the password dialog does not open on top of it.
  destroy("dialog_version");
  if (!ApWidget("dialog_password")) ApCreateModule("dialog_password", ApWidget("base1"), nullptr);
  return Pt_CONSUME;
}

int initDialogPassword(PtWidget_t*, ApInfo_t* info, PtCallbackInfo_t*) {
  // Focus waits until the dialog is realized, when the text field can take it.
  if (info && info->reason == ABR_POST_REALIZE)
    if (PtWidget_t* text = ApWidget("PtTextPassword")) PtContainerGiveFocus(text, nullptr);
  return Pt_CONTINUE;
}

int on_validPassword(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  // Other keys pass on with Pt_CONTINUE, so typing into the field still works.
  if (!isEnter(cb)) return Pt_CONTINUE;
  if (servicePasswordAccepted(typedPassword(), true)) launchConfigOndix();
  else refusePassword();
  return Pt_END;
}

int on_launchWinConfigOndix(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (servicePasswordAccepted(typedPassword(), false)) launchConfigOndix();
  else refusePassword();
  return Pt_CONSUME;
}

int on_closePassword(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  destroy("dialog_password");
  return Pt_CONSUME;
}
