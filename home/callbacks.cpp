/*
 * Gives the home program's callbacks the names under which they are looked up at run time. It
 * gathers functions from the dialog, window, launch and set-up modules in one table and hands each
 * pair to ApRegisterCallback. The callbacks of the export part are registered by their own
 * function at the end.
 */
#include "home/about_dialog.h"
#include "home/base1.h"
#include "home/input_method.h"
#include "home/launch.h"
#include "home/proto_manage.h"
#include "home/setup_export.h"
#include "home/setup_menu.h"
#include "home/setup_tools.h"

// Must run before a module that uses these names is created.
void registerHomeCallbacks() {
  struct Entry {
    const char* name;
    ApCallbackF_t fn;
  };
  // The string is the lookup key and the compiler does not check it against the function, so
  // renaming a callback means keeping or changing both sides deliberately.
  const Entry entries[] = {
      {"addProtoinList", addProtoinList},
      {"select_exam", select_exam},
      {"on_launchProtocol", on_launchProtocol},
      {"on_fiche_user", on_fiche_user},
      {"on_fiche_patient", on_fiche_patient},
      {"on_setModeDiagnostic", on_setModeDiagnostic},
      {"on_setModeMonitoring", on_setModeMonitoring},
      {"on_setModeTestsPhysio", on_setModeTestsPhysio},
      {"on_launchFichePatient", on_launchFichePatient},
      {"on_launchFicheUser", on_launchFicheUser},
      {"on_launchWinArchive", on_launchWinArchive},
      {"on_edit_Proto", on_edit_Proto},
      {"newProto", newProto},
      {"onDelProto", onDelProto},
      {"restoreLastExam", restoreLastExam},
      {"on_keyboard", on_keyboard},
      {"on_openMenuDialog", on_openMenuDialog},
      {"on_exit", on_exit},
      {"on_launchDateTime", on_launchDateTime},
      {"on_launchLanguage", on_launchLanguage},
      {"on_launchNetConfig", on_launchNetConfig},
      {"on_launchNetPrinter", on_launchNetPrinter},
      {"on_launchMouse", on_launchMouse},
      {"launchFormatDvdRam", launchFormatDvdRam},
      {"launchFormatZip", launchFormatZip},
      {"launchFormatUsb", launchFormatUsb},
      {"openDialogAboutSoftware", openDialogAboutSoftware},
      {"aff_Version", aff_Version},
      {"on_closeVersion", on_closeVersion},
      {"on_configOndix", on_configOndix},
      {"initDialogPassword", initDialogPassword},
      {"on_validPassword", on_validPassword},
      {"on_launchWinConfigOndix", on_launchWinConfigOndix},
      {"on_closePassword", on_closePassword},
  };
  for (const Entry& e : entries) ApRegisterCallback(e.name, e.fn);
  registerHomeExportCallbacks();
}
