// tcdhome: the home program, always running on the device.
#include "common/export/export_dialog.h"
#include "home/base1.h"
#include "home/startup.h"
#include "platform/devroot.h"
#include "platform/gui/display_lost.h"
#include "platform/gui/photon.h"
#include "sim/install.h"

int main(int argc, char* argv[]) {
  platform::anchorDeviceRoot();
  sim::installSimulatedDevices();
  ApContext_t context{"tcdhome:common"};
  if (ApInitialize(argc, argv, &context) != 0) return 1;
  // The shared export dialog first: the home program's variant may replace callbacks of it.
  registerExportDialogCallbacks();
  registerHomeCallbacks();
  gui::setDisplayLostHandler(endWithoutDisplay);
  start(argc, argv);
  if (!ApLinkWindow(nullptr, "base1")) return 1;
  PtMainLoop();
  return 0;
}
