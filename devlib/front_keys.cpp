#include "devlib/front_keys.h"

#include <cstdio>

#include "platform/gui/pt_loop.h"

int32_t verbose = 1;

namespace {

constexpr FrontPanelKey kNone{0, nullptr, 0};

// Codes 1-16 and 32-63; three pairs share a symbol (K_SIGN/K_F1,
// K_SPEED/K_F3, K_PEDAL1/K_VALID).
const FrontPanelKey kKeys[64] = {
    kNone,
    {1, "K_PEDAL4", 0xF0D9},
    {2, "K_PEDAL3", 0xF0D8},
    {3, "K_PEDAL2", 0xF0D7},
    {4, "K_PEDAL1", 0xF0D6},
    {5, "T_MOINS", 0x2D},
    {6, "T_SON_OFF", 0xF0DA},
    {7, "T_END", 0xF057},
    {8, "T_ARROW_RIGHT", 0xF053},
    {9, "T_PLUS", 0x2B},
    {10, "T_ARROW_DOWN", 0xF054},
    {11, "T_ARROW_UP", 0xF052},
    {12, "T_HOME", 0xF050},
    {13, "T_ARROW_LEFT", 0xF051},
    {14, "T_BASELINE_PLUS", 0x0BA3},
    {15, "T_SOUND_PLUS", 0x0BA6},
    {16, "T_SOUND_MINUS", 0x0BA7},
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    {32, "K_ENTER", 0xF00D},
    {33, "K_DEPTHPLUS", 0xF0CA},
    {34, "K_DEPTHMOINS", 0xF0CB},
    {35, "K_PROBE", 0xF0D2},
    {36, "K_RESOLUTION", 0xF0D0},
    {37, "K_SCROLLLEFT", 0xF056},
    {38, "K_ALARM", 0xF0FF},
    {39, "K_F2", 0xF0BF},
    {40, "K_ESC", 0xF01B},
    {41, "K_GAINPLUS", 0xF0D4},
    {42, "K_GAINMOINS", 0xF0D5},
    {43, "K_CHANNEL", 0xF009},
    {44, "K_SIGN", 0xF0BE},
    {45, "K_RESOL_MOINS", 0xF0D1},
    {46, "K_VALID", 0xF0D6},
    {47, "K_PROBE_MOINS", 0xF0D3},
    {48, "K_F4", 0xF0C1},
    {49, "K_POWERPLUS", 0xF0CE},
    {50, "K_POWERMOINS", 0xF0CF},
    {51, "K_SPEED", 0xF0C0},
    {52, "K_F1", 0xF0BE},
    {53, "K_SAVE", 0xF0DC},
    {54, "K_PRINT", 0xF0DB},
    {55, "K_F5", 0xF0C2},
    {56, "K_F6", 0xF0C3},
    {57, "K_GATEPLUS", 0xF0CC},
    {58, "K_GATEMOINS", 0xF0CD},
    {59, "K_BASELINE", 0x0BA4},
    {60, "K_FILTER", 0xF0C8},
    {61, "K_SCROLLRIGHT", 0xF055},
    {62, "K_START", 0x72},
    {63, "K_F3", 0xF0C0},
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

const FrontPanelKey& frontPanelKey(unsigned code) { return code < 64 ? kKeys[code] : kNone; }

int send_key(uint8_t code) {
  const FrontPanelKey& k = frontPanelKey(code);
  if (k.symbol == 0) {
    printf("unknown code_clavier %x\n", code);
    return 0;
  }
  if (verbose == 1) printf("cmd %s %x\n", k.name, code);
  if (code == 32) printf("Enter\n");
  if (code == 40) printf("escape\n");
  emitKey(k.symbol, Pk_KF_Key_Down | Pk_KF_Sym_Valid | Pk_KF_Cap_Valid);  // 0xC1: press
  emitKey(k.symbol, Pk_KF_Cap_Valid);                                     // 0x80: release
  return 0;
}
