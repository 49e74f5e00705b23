/*
 * Creates both channels, attaches the first to the GUI loop, then registers the input procedure
 * and arms the pulse.
 */
#include "common/startup/gui_channels.h"

#include <cstdio>
#include <cstdlib>

#include "platform/kernel/channel.h"

GuiChannels startGuiChannels(PtInputCallbackProc_t input, struct sigevent* event) {
  GuiChannels c{};
  c.chid = ChannelCreate(_NTO_CHF_UNBLOCK);
  PhChannelAttach(c.chid, -1, nullptr);
  c.chidCommand = ChannelCreate(_NTO_CHF_UNBLOCK);
  c.pulse = PtAppCreatePulse(nullptr, -1);
  if (c.pulse == 0) {
    std::fprintf(stderr, "Initialization failed\n");
    std::exit(1);
  }
  PtAppAddInput(nullptr, 0, input, nullptr);
  // This fills the caller's event, which must not be delivered earlier.
  PtPulseArm(nullptr, c.pulse, event);
  return c;
}
