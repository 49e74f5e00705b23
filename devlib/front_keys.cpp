/*
 * Looks a key code up in a constant table and turns it into two key events, a press followed by a
 * release. The table is indexed by the code itself, so the position of an entry must equal its
 * code, and the unused codes 17-31 are filled with empty entries that keep 32-63 in place. The
 * only state that changes is verbose, which switches the trace and leaves the events alone.
 */
#include "devlib/front_keys.h"

#include <cstdio>

#include "devlib/key_symbols.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_types.h"

// The test is for equality with 1, so 2 is as quiet as 0.
int32_t verbose = 1;

namespace {

constexpr FrontPanelKey kNone{0, nullptr, 0};

// Codes 1-16 and 32-63; three pairs share a symbol (K_SIGN/K_F1,
// K_SPEED/K_F3, K_PEDAL1/K_VALID).
const FrontPanelKey kKeys[64] = {
    kNone,
    {1, "K_PEDAL4", kKeyPedal4},
    {2, "K_PEDAL3", kKeyPedal3},
    {3, "K_PEDAL2", kKeyPedal2},
    {4, "K_PEDAL1", kKeyPedal1},
    {5, "T_MOINS", '-'},
    {6, "T_SON_OFF", kKeySoundOnOff},
    {7, "T_END", Pk_End},
    {8, "T_ARROW_RIGHT", Pk_Right},
    {9, "T_PLUS", '+'},
    {10, "T_ARROW_DOWN", Pk_Down},
    {11, "T_ARROW_UP", Pk_Up},
    {12, "T_HOME", Pk_Home},
    {13, "T_ARROW_LEFT", Pk_Left},
    {14, "T_BASELINE_PLUS", kKeyBaselineDown},  // steps the baseline down, as '-' does
    {15, "T_SOUND_PLUS", kKeySoundPlus},
    {16, "T_SOUND_MINUS", kKeySoundMinus},
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    {32, "K_ENTER", Pk_Return},
    {33, "K_DEPTHPLUS", kKeyDepthPlus},
    {34, "K_DEPTHMOINS", kKeyDepthMinus},
    {35, "K_PROBE", kKeyProbeNext},
    {36, "K_RESOLUTION", kKeyResolPlus},
    {37, "K_SCROLLLEFT", Pk_Pg_Down},
    {38, "K_ALARM", Pk_Delete},
    {39, "K_F2", Pk_F2},
    {40, "K_ESC", Pk_Escape},
    {41, "K_GAINPLUS", kKeyGainPlus},
    {42, "K_GAINMOINS", kKeyGainMinus},
    {43, "K_CHANNEL", Pk_Tab},
    {44, "K_SIGN", Pk_F1},
    {45, "K_RESOL_MOINS", kKeyResolMinus},
    {46, "K_VALID", kKeyPedal1},
    {47, "K_PROBE_MOINS", kKeyProbePrevious},
    {48, "K_F4", Pk_F4},
    {49, "K_POWERPLUS", kKeyPowerPlus},
    {50, "K_POWERMOINS", kKeyPowerMinus},
    {51, "K_SPEED", Pk_F3},
    {52, "K_F1", Pk_F1},
    {53, "K_SAVE", kKeySave},
    {54, "K_PRINT", kKeyPrint},
    {55, "K_F5", Pk_F5},
    {56, "K_F6", Pk_F6},
    {57, "K_GATEPLUS", kKeyGatePlus},
    {58, "K_GATEMOINS", kKeyGateMinus},
    {59, "K_BASELINE", kKeyBaselineUp},
    {60, "K_FILTER", Pk_F11},
    {61, "K_SCROLLRIGHT", Pk_Pg_Up},
    {62, "K_START", 'r'},
    {63, "K_F3", Pk_F3},
};

void emitKey(uint32_t symbol, uint32_t flags) {
  PhEvent_t ev{};
  ev.type = Ph_EV_KEY;
  ev.emitter = 1;  // the device region
  ev.input_group = 1;
  ev.num_rects = 1;
  ev.data_len = sizeof(PhKeyEvent_t);
  PhKeyEvent_t key{};
  key.key_mods = Pk_KM_FrontPanel;
  key.key_flags = flags;
  key.key_cap = symbol;
  key.key_sym = symbol;
  PhRect_t rect{{0, 0}, {0, 0}};
  PhEmit(&ev, &rect, &key);
}

}  // namespace

// The unsigned parameter lets one comparison cover both ends: a negative argument wraps to a large
// number and gets kNone.
const FrontPanelKey& frontPanelKey(unsigned code) { return code < 64 ? kKeys[code] : kNone; }

int send_key(uint8_t code) {
  const FrontPanelKey& k = frontPanelKey(code);
  // The symbol decides, not the code, which covers 0, 17-31 and everything from 64 up. Returning
  // here also keeps the null name of kNone out of the trace below.
  if (k.symbol == 0) {
    printf("unknown code_clavier %x\n", code);
    return 0;
  }
  // Codes 44 and 52 emit the same symbol, so only this line tells them apart: "cmd K_SIGN 2c"
  // against "cmd K_F1 34".
  if (verbose == 1) printf("cmd %s %x\n", k.name, code);
  if (code == 32) printf("Enter\n");
  if (code == 40) printf("escape\n");
  emitKey(k.symbol, Pk_KF_Key_Down | Pk_KF_Sym_Valid | Pk_KF_Cap_Valid);  // 0xC1: press
  // The release still carries the symbol in key_sym but without the flag that marks it valid, so a
  // handler has to look at the flags to act once per key.
  emitKey(k.symbol, Pk_KF_Cap_Valid);                                     // 0x80: release
  return 0;
}
