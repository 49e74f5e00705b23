// Event dispatch: keys to the focused window (its hot keys first, then the
// focused widget, then the window's own handlers), pointer events to the
// widget under the pointer and up through its parents, drags.
#include <algorithm>

#include "platform/gui/gui_internal.h"
#include "platform/gui/pt_balloon.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_loop.h"

namespace gui {

namespace {

PtWidget_t* g_grab = nullptr;  // widget that took the last press

struct Drag {
  bool active = false;
  PtWidget_t* window = nullptr;
  PhRect_t rect{}, boundary{};
  PhPoint_t start{};
} g_drag;

bool alive(PtWidget_t* w) {
  if (!w) return false;
  bool found = false;
  forEachWidget([&](PtWidget_t* x) { found |= x == w; });
  return found && !w->destroyed;
}

const PtWidgetClass_t* eventClass(PtWidget_t* w) {
  for (auto* c = w->cls; c; c = c->super)
    if (c->event) return c;
  return nullptr;
}

PtWidget_t* focusWindow() {
  auto& wins = topWindows();
  for (auto it = wins.rbegin(); it != wins.rend(); ++it) {
    PtWidget_t* w = *it;
    if (!visible(w) || PtWidgetIsClass(w, PtMenu)) continue;
    return w->block_count > 0 ? nullptr : w;
  }
  return nullptr;
}

PtWidget_t* hitTest(PtWidget_t* w, PhPoint_t p) {
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    PtWidget_t* c = *it;
    if (!c->realized) continue;
    PhRect_t r = absRect(c);
    if (p.x < r.ul.x || p.x > r.lr.x || p.y < r.ul.y || p.y > r.lr.y) continue;
    if (PtWidget_t* inner = hitTest(c, p)) return inner;
    // Plain groups without handlers let the pointer through to what is behind.
    return c;
  }
  return nullptr;
}

void collectHotkeys(PtWidget_t* w, std::vector<PtWidget_t*>& out) {
  if (!w->realized) return;
  for (auto& c : w->callbacks)
    if (c.kind == Pt_CB_HOTKEY && c.key_sym && !c.removed) {
      out.push_back(w);
      break;
    }
  for (auto* c : w->children) collectHotkeys(c, out);
}

// Every open menu but the one anchored to `keep`.
void closeMenus(PtWidget_t* keep = nullptr) {
  std::vector<PtWidget_t*> menus;
  for (auto* w : topWindows())
    if (PtWidgetIsClass(w, PtMenu) && w->realized && (!keep || w->anchor != keep)) menus.push_back(w);
  for (auto* m : menus)
    if (alive(m) && m->realized) PtMenuClose(m);
}

void deliverDrag(PtWidget_t* win, PhEvent_t* ev) {
  std::vector<PtWidget_t*> takers;
  std::function<void(PtWidget_t*)> walk = [&](PtWidget_t* w) {
    if (!w->realized) return;
    for (auto& c : w->callbacks)
      if ((c.kind == Pt_CB_RAW || c.kind == Pt_CB_FILTER) && (c.event_mask & Ph_EV_DRAG)) {
        takers.push_back(w);
        break;
      }
    for (auto* c : w->children) walk(c);
  };
  walk(win);
  for (auto* w : takers) {
    if (!alive(w)) continue;
    if (invoke(w, Pt_CB_FILTER, ev->subtype, ev, nullptr) == Pt_END) return;
    if (invoke(w, Pt_CB_RAW, ev->subtype, ev, nullptr) == Pt_END) return;
  }
}

}  // namespace

bool deliverKey(PhEvent_t* ev) {
  auto& k = ev->data.key;
  if (PkIsKeyDown(k.key_flags)) PtDeflateBalloon();
  PtWidget_t* win = focusWindow();
  if (!win) return false;
  // Return and Escape end a number being typed: Return applies it, Escape
  // drops it. In a dialog they are its OK and Cancel as well, so the key goes
  // on and the dialog's own Enter reads the number applied. In a program's
  // window they are commands of their own: the key the field took goes no
  // further.
  if (PtWidget_t* typing = PkIsKeyDown(k.key_flags) ? numericTypingIn(win) : nullptr) {
    const bool enter = k.key_sym == Pk_Return || k.key_sym == Pk_KP_Enter;
    const bool escape = k.key_sym == Pk_Escape;
    const bool fieldOnly = win->program_window && (enter || escape);
    if (enter) numericCommit(typing, ev);
    if (fieldOnly) {
      if (escape) numericTypedKey(typing, k);
      return true;
    }
  }
  if (!alive(win)) return true;
  if (invoke(win, Pt_CB_FILTER, 0, ev, nullptr) == Pt_END || !alive(win)) return true;
  // Hot keys bound to a key act on its press and consume it.
  if (PkIsKeyDown(k.key_flags)) {
    std::vector<PtWidget_t*> hk;
    collectHotkeys(win, hk);
    for (auto* w : hk) {
      if (!alive(w) || isEffectivelyBlocked(w)) continue;
      for (auto& c : std::vector<CallbackEntry>(w->callbacks)) {
        if (c.kind != Pt_CB_HOTKEY || !c.key_sym || c.removed) continue;
        if (c.key_sym != k.key_sym && c.key_sym != k.key_cap) continue;
        if ((k.key_mods & c.key_mods) != c.key_mods) continue;
        PtCallbackInfo_t info{Pt_CB_HOTKEY, 0, ev, nullptr};
        c.fn(w, c.data, &info);
        return true;
      }
    }
  }
  // Catch-all hot keys of the window (key handlers of the programs' windows).
  for (auto& c : std::vector<CallbackEntry>(win->callbacks)) {
    if (c.kind != Pt_CB_HOTKEY || c.key_sym || c.removed) continue;
    PtCallbackInfo_t info{Pt_CB_HOTKEY, 0, ev, nullptr};
    if (c.fn(win, c.data, &info) == Pt_END || !alive(win)) return true;
  }
  PtWidget_t* f = win->focus;
  if (f && (!alive(f) || !visible(f) || isEffectivelyBlocked(f))) f = nullptr;
  for (PtWidget_t* w = f; w && w != win; w = w->parent) {
    if (invoke(w, Pt_CB_FILTER, 0, ev, nullptr) == Pt_END || !alive(w)) return true;
    if (invoke(w, Pt_CB_RAW, 0, ev, nullptr) == Pt_END || !alive(w)) return true;
    if (w == f) {
      // Catch-all hot keys of the focused widget itself.
      for (auto& c : std::vector<CallbackEntry>(w->callbacks)) {
        if (c.kind != Pt_CB_HOTKEY || c.key_sym || c.removed) continue;
        PtCallbackInfo_t info{Pt_CB_HOTKEY, 0, ev, nullptr};
        if (c.fn(w, c.data, &info) == Pt_END || !alive(w)) return true;
      }
      if (auto* cls = eventClass(w); cls && cls->event(w, ev)) return true;
    }
  }
  if (!alive(win)) return true;
  if (invoke(win, Pt_CB_RAW, 0, ev, nullptr) == Pt_END) return true;
  if (k.key_sym == Pk_Tab && PkIsKeyDown(k.key_flags) && !(k.key_mods & Pk_KM_FrontPanel)) {
    PtContainerFocusNext(win, ev);
    return true;
  }
  return true;
}

bool deliverPointer(PtWidget_t* win, PhEvent_t* ev) {
  if (!win || !visible(win)) return false;
  PhPoint_t p = ev->data.ptr.pos;
  if (g_drag.active && (ev->type & (Ph_EV_PTR_MOTION_BUTTON | Ph_EV_PTR_MOTION | Ph_EV_BUT_RELEASE))) {
    int dx = p.x - g_drag.start.x, dy = p.y - g_drag.start.y;
    PhRect_t r = g_drag.rect;
    int w = r.lr.x - r.ul.x, h = r.lr.y - r.ul.y;
    int nx = std::clamp(r.ul.x + dx, int(g_drag.boundary.ul.x), std::max<int>(g_drag.boundary.ul.x, g_drag.boundary.lr.x - w));
    int ny = std::clamp(r.ul.y + dy, int(g_drag.boundary.ul.y), std::max<int>(g_drag.boundary.ul.y, g_drag.boundary.lr.y - h));
    if (ev->type == Ph_EV_BUT_RELEASE) {
      g_drag.active = false;
      PhEvent_t dev{};
      dev.type = Ph_EV_DRAG;
      dev.subtype = Ph_EV_DRAG_COMPLETE;
      dev.data.drag.rect = PhRect_t{{short(nx), short(ny)}, {short(nx + w), short(ny + h)}};
      dev.data.drag.pos = p;
      g_grab = nullptr;
      if (alive(g_drag.window)) deliverDrag(g_drag.window, &dev);
    }
    return true;
  }
  if (ev->type == Ph_EV_BUT_PRESS) PtDeflateBalloon();
  if (win->block_count > 0) {
    if (ev->type == Ph_EV_PTR_MOTION) pointerOver(nullptr);
    return false;
  }
  PtWidget_t* target = nullptr;
  if ((ev->type & (Ph_EV_BUT_RELEASE | Ph_EV_PTR_MOTION_BUTTON)) && alive(g_grab) && windowOf(g_grab) == win)
    target = g_grab;
  else
    target = hitTest(win, p);
  if (!target) target = win;
  // A press closes the open menus; a combo box's own list is left for its
  // click to close.
  if (ev->type == Ph_EV_BUT_PRESS && !PtWidgetIsClass(win, PtMenu))
    closeMenus(PtWidgetIsClass(target, PtComboBox) ? target : nullptr);
  // A press elsewhere leaves the field being typed in: the number is applied
  // before the press acts (an OK button then reads it).
  if (ev->type == Ph_EV_BUT_PRESS) {
    PtWidget_t* typing = numericTypingIn(win);
    if (typing && typing != target) {
      numericCommit(typing, ev);
      if (!alive(win)) return true;
    }
  }
  if (ev->type == Ph_EV_PTR_MOTION) pointerOver(target);
  if (ev->type == Ph_EV_BUT_RELEASE) g_grab = nullptr;
  for (PtWidget_t* w = target; w; w = w->parent) {
    if (isEffectivelyBlocked(w)) return false;
    if (invoke(w, Pt_CB_FILTER, 0, ev, nullptr) == Pt_END || !alive(w)) return true;
    if (invoke(w, Pt_CB_RAW, 0, ev, nullptr) == Pt_END || !alive(w)) return true;
    if (g_drag.active) return true;
    if (PtWidgetIsClass(w, PtScrollContainer) && scrollContainerPointer(w, ev)) {
      if (ev->type == Ph_EV_BUT_PRESS) g_grab = w;
      return true;
    }
    if (ev->type == Ph_EV_WHEEL) continue;
    auto* cls = eventClass(w);
    if (cls && (w->flags & Pt_SELECTABLE)) {
      if (ev->type == Ph_EV_BUT_PRESS) g_grab = w;
      cls->event(w, ev);
      return true;
    }
  }
  return true;
}

void deliverEvent(PhEvent_t* ev) {
  if (ev->type == Ph_EV_KEY) {
    deliverKey(ev);
    return;
  }
  if (!(ev->type & (Ph_EV_BUT_PRESS | Ph_EV_BUT_RELEASE | Ph_EV_PTR_MOTION_BUTTON | Ph_EV_PTR_MOTION | Ph_EV_WHEEL)))
    return;
  PhPoint_t sp = ev->data.ptr.pos;
  if (g_drag.active && alive(g_drag.window)) {
    ev->data.ptr.pos = PhPoint_t{short(sp.x - g_drag.window->area.pos.x), short(sp.y - g_drag.window->area.pos.y)};
    deliverPointer(g_drag.window, ev);
    return;
  }
  if (g_grab && alive(g_grab) && (ev->type & (Ph_EV_BUT_RELEASE | Ph_EV_PTR_MOTION_BUTTON))) {
    PtWidget_t* win = windowOf(g_grab);
    ev->data.ptr.pos = PhPoint_t{short(sp.x - win->area.pos.x), short(sp.y - win->area.pos.y)};
    deliverPointer(win, ev);
    return;
  }
  auto& wins = topWindows();
  for (auto it = wins.rbegin(); it != wins.rend(); ++it) {
    PtWidget_t* w = *it;
    if (!visible(w)) continue;
    if (sp.x < w->area.pos.x || sp.y < w->area.pos.y || sp.x >= w->area.pos.x + w->area.size.w ||
        sp.y >= w->area.pos.y + w->area.size.h)
      continue;
    ev->data.ptr.pos = PhPoint_t{short(sp.x - w->area.pos.x), short(sp.y - w->area.pos.y)};
    deliverPointer(w, ev);
    return;
  }
  if (ev->type == Ph_EV_BUT_PRESS) closeMenus();
  if (ev->type == Ph_EV_PTR_MOTION) pointerOver(nullptr);
}

void startDrag(PtWidget_t* window, const PhRect_t& rect, const PhRect_t& boundary, PhPoint_t start) {
  g_drag.active = true;
  g_drag.window = window;
  g_drag.rect = rect;
  g_drag.boundary = boundary;
  g_drag.start = start;
}

}  // namespace gui

int PhInitDrag(long, unsigned, const PhRect_t* rect, const PhRect_t* boundary, unsigned, const PhDim_t*,
               const PhDim_t*, const PhDim_t*, const PhPoint_t* ptrpos, const void*) {
  using namespace gui;
  if (!rect) return -1;
  // The drag belongs to the window that took the last press.
  PtWidget_t* win = g_grab ? windowOf(g_grab) : nullptr;
  if (!win) {
    auto& wins = topWindows();
    if (wins.empty()) return -1;
    win = wins.back();
  }
  PhRect_t b = boundary ? *boundary : PhRect_t{{0, 0}, {short(win->area.size.w - 1), short(win->area.size.h - 1)}};
  PhPoint_t start = ptrpos ? *ptrpos : PhPoint_t{short((rect->ul.x + rect->lr.x) / 2), short((rect->ul.y + rect->lr.y) / 2)};
  startDrag(win, *rect, b, start);
  return 0;
}
