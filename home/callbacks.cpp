#include "home/base1.h"
#include "home/launch.h"
#include "home/seams.h"

void registerHomeCallbacks() {
  struct Entry {
    const char* name;
    ApCallbackF_t fn;
  };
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
  };
  for (const Entry& e : entries) ApRegisterCallback(e.name, e.fn);
}
