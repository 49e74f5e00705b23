/*
 * Sends single command bytes to the keyboard controller over a serial port. The port name and
 * speed are globals that sendCmdToSerialPort reads at each call, so getParamSerialPort takes
 * effect from the next byte and has to come before the first one meant for "ser2".
 */
#include "devlib/keyboard_serial.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/devroot.h"
#include "platform/kernel/thread.h"

char nameSerialPort[5] = "ser1";
int32_t speedSerialPort = 4800;

namespace {

speed_t baud(int32_t speed) {
  switch (speed) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B4800;
  }
}

}  // namespace

void getParamSerialPort(int32_t type) {
  // Either name fills the five-byte buffer exactly, four characters and the terminator.
  std::strcpy(nameSerialPort, type != 0 ? "ser1" : "ser2");
  speedSerialPort = 4800;
}

int initportcom(const char* path, int32_t speed) {
  // Non-blocking open: a line without carrier must not hold the caller.
  int fd = open(platform::devicePath(path).c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  // Blocking again, so that the write waits for room in the output queue instead of failing.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  termios t{};
  // A device without terminal settings is left as it is and its descriptor still returned.
  if (tcgetattr(fd, &t) == 0) {
    cfsetispeed(&t, baud(speed));
    cfsetospeed(&t, baud(speed));
    t.c_cflag |= CLOCAL;
    tcsetattr(fd, TCSADRAIN, &t);
  }
  return fd;
}

int sendCmdToSerialPort(uint8_t byte) {
  std::string path = std::string("/dev/") + nameSerialPort;
  int fd = initportcom(path.c_str(), speedSerialPort);
  if (fd < 0) return -1;
  int rc = 0;
  if (write(fd, &byte, 1) != 1) {
    std::printf("Error writing cmd in %s, ", path.c_str());
    perror("pb sendCmdToSerialPort!!\n");
    rc = -1;
  }
  close(fd);
  return rc;
}

int resetKeyServ() {
  sendCmdToSerialPort(KEYSERV_RESET);
  return 0;
}

int autoDetectKeyServ() {
  sendCmdToSerialPort(KEYSERV_AUTODETECT);
  return 0;
}

int startKeyServ(int32_t type) {
  getParamSerialPort(type);
  int rc = resetKeyServ();
  delay(50);
  rc |= autoDetectKeyServ();
  delay(50);
  return rc;
}

int setAlarmPSoc(int level) { return sendCmdToSerialPort(static_cast<uint8_t>(KEYSERV_ALARM + level)); }

// The level is added to the command base: 16 gives 32 + 16 = 48. Callers keep to 0-16, since 48
// would come out as 80, the reset byte.
int setSoundValue(int value) { return sendCmdToSerialPort(static_cast<uint8_t>(KEYSERV_SOUND + value)); }
