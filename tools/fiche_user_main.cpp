// Stand-in for the user card program: makes a user of the user list
// ("/home/config/user.cfg") the current user.
//   TCD_CARD_USER     the user's section (default: the first one)
//   TCD_CARD_CANCEL=1 the operator cancels: nothing written, status 1
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/records/fiche_patient.h"
#include "platform/config/pxconfig.h"

int main() {
  const char* cancel = std::getenv("TCD_CARD_CANCEL");
  if (cancel && std::strcmp(cancel, "1") == 0) return 1;
  if (!PxConfigOpen("/home/config/user.cfg", PXCONFIG_READ)) return 1;
  const char* wanted = std::getenv("TCD_CARD_USER");
  FicheUser* user = nullptr;
  for (const char* s = PxConfigFirstSection(); s && !user; s = PxConfigNextSection()) {
    if (wanted && std::strcmp(s, wanted) != 0) continue;
    std::string section = s;
    user = readUserSection(section.c_str());
  }
  PxConfigClose();
  if (!user) return 1;
  writeUserInFileInit(user);
  std::free(user);
  return 0;
}
