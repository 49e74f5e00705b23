// Ending the media drivers after a medium hung: the USB drivers are killed
// and started again, the network share's driver is slain. Each script is
// waited for.
#pragma once

// "/bin/kill_drivers_usb" then "/bin/script_usb"; 0.
int kill_driver_usb();
int killRestartDriverUSB();
// "/bin/slay -f -9 fs-cifs"; 0.
int killDriverNet();
