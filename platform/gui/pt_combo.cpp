// The combo box: a field with an arrow. A click on the arrow opens the list
// of items under the field (a click on an item chooses it, a click elsewhere
// closes it). A combo box made editable (Pt_EDITABLE in its text flags) takes
// typed text in its field as a text field does, a click on the field giving
// it the focus; on any other a click on the field opens the list too. Up and
// Down choose the item before or after the one chosen.
#include <algorithm>

#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_list.h"

namespace gui {
bool textEvent(PtWidget_t* w, PhEvent_t* ev);
}

using namespace gui;

namespace {

constexpr int kArrowWidth = 16;
constexpr int kVisibleRows = 8;

std::vector<std::string>& items(PtWidget_t* w) { return res(w, Pt_ARG_ITEMS).items; }

std::string fontOf(PtWidget_t* w) {
  auto* s = findRes(w, Pt_ARG_TEXT_FONT);
  return (s && !s->s.empty()) ? s->s : std::string("TextFont09");
}

bool editable(PtWidget_t* w) { return (resLong(w, Pt_ARG_TEXT_FLAGS, 0) & Pt_EDITABLE) != 0; }

bool onArrow(PtWidget_t* w, PhEvent_t* ev) {
  return ev->data.ptr.pos.x - absOrigin(w).x >= w->area.size.w - kArrowWidth;
}

// The open list of a combo box, if any: a menu anchored to it.
PtWidget_t* dropDownOf(PtWidget_t* combo) {
  PtWidget_t* found = nullptr;
  forEachWidget([&](PtWidget_t* m) {
    if (!found && m->anchor == combo && !m->destroyed && PtWidgetIsClass(m, PtMenu)) found = m;
  });
  return found;
}

int chooseFromDropDown(PtWidget_t* list, void* data, PtCallbackInfo_t* info) {
  auto* combo = static_cast<PtWidget_t*>(data);
  auto* cb = info ? static_cast<PtListCallback_t*>(info->cbdata) : nullptr;
  if (!cb || info->reason_subtype != Pt_LIST_SELECTION_FINAL) return Pt_CONTINUE;
  const int pos = cb->item_pos;
  PtMenuClose(windowOf(list));
  PtContainerGiveFocus(combo, nullptr);
  PtListChooseItem(combo, pos, 1);
  return Pt_CONTINUE;
}

void openDropDown(PtWidget_t* combo) {
  const int n = int(items(combo).size());
  if (n == 0) return;
  PtWidget_t* menu = dropDownOf(combo);
  PtWidget_t* list = nullptr;
  if (!menu) {
    menu = PtCreateWidget(PtMenu, combo, 0, nullptr);
    list = PtCreateWidget(PtList, menu, 0, nullptr);
    PtSetWidgetName(list, (PtWidgetName(combo) + std::string("List")).c_str());
    PtAddCallback(list, Pt_CB_SELECTION, chooseFromDropDown, combo);
  } else {
    list = menu->children.empty() ? nullptr : menu->children.front();
  }
  if (!list) return;
  res(list, Pt_ARG_ITEMS).items = items(combo);
  res(list, Pt_ARG_TEXT_FONT).s = fontOf(combo);
  PtListGotoPos(list, std::max(1, PtListSelectedPos(combo)));
  const int rows = std::min(n, kVisibleRows);
  const int height = rows * (fontHeight(fontOf(combo)) + 2) + 4;
  PtWidget_t* win = windowOf(combo);
  const PhPoint_t o = absOrigin(combo);
  list->area = PhArea_t{{0, 0}, combo->area.size};
  list->area.size.h = static_cast<unsigned short>(height);
  list->realized = true;
  menu->area = PhArea_t{{short(win->area.pos.x + o.x), short(win->area.pos.y + o.y + combo->area.size.h)},
                        list->area.size};
  if (menu->surface) {
    cairo_surface_destroy(menu->surface);
    menu->surface = nullptr;
  }
  PtRealizeWidget(menu);
}

}  // namespace

namespace gui {

void comboDraw(PtWidget_t* w) {
  PtSuperClassDraw(PtBasic, w, nullptr);
  const std::string font = fontOf(w);
  const std::string& text = resString(w, Pt_ARG_TEXT_STRING);
  const int tx = w->area.pos.x + 4, ty = w->area.pos.y + (w->area.size.h - fontHeight(font)) / 2;
  drawText(text, font, PgColor_t(resLong(w, Pt_ARG_COLOR, 0)), tx, ty);
  // The text cursor at the end of the text while the field has the focus.
  PtWidget_t* win = windowOf(w);
  if (editable(w) && win && win->focus == w) {
    const PhRect_t e = textExtent(text, font);
    const int cx = tx + (text.empty() ? 0 : e.lr.x - e.ul.x + 1) + 1;
    PgSetStrokeColor(Pg_BLACK);
    PgDrawILine(cx, ty, cx, ty + fontHeight(font) - 1);
  }
  const int ax = w->area.pos.x + w->area.size.w - kArrowWidth;
  PgSetFillColor(0xC8C8C8);
  PgDrawIRect(ax, w->area.pos.y + 1, ax + kArrowWidth - 2, w->area.pos.y + w->area.size.h - 2, Pg_DRAW_FILL);
  PhPoint_t tri[3] = {{short(ax + 3), short(w->area.pos.y + w->area.size.h / 2 - 2)},
                      {short(ax + kArrowWidth - 5), short(w->area.pos.y + w->area.size.h / 2 - 2)},
                      {short(ax + (kArrowWidth - 2) / 2), short(w->area.pos.y + w->area.size.h / 2 + 3)}};
  PgSetFillColor(Pg_BLACK);
  PgDrawPolygon(tri, 3, nullptr, Pg_DRAW_FILL | Pg_CLOSED);
}

bool comboEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type == Ph_EV_BUT_PRESS) {
    PtContainerGiveFocus(w, ev);
    // Typing goes on at the end of the text shown.
    res(w, Pt_ARG_CURSOR_POSITION).l = long(resString(w, Pt_ARG_TEXT_STRING).size());
    w->sel_start = w->sel_end = 0;
    return true;
  }
  if (ev->type == Ph_EV_BUT_RELEASE) {
    if (onArrow(w, ev) || !editable(w)) {
      PtWidget_t* open = dropDownOf(w);
      if (open && open->realized) PtMenuClose(open);
      else openDropDown(w);
    }
    return true;
  }
  if (ev->type != Ph_EV_KEY) return false;
  const auto& k = ev->data.key;
  if (!PkIsKeyDown(k.key_flags)) return false;
  const int n = int(items(w).size());
  if ((k.key_sym == Pk_Up || k.key_sym == Pk_Down) && !(k.key_mods & Pk_KM_FrontPanel)) {
    if (n == 0) return true;
    const int sel = PtListSelectedPos(w);
    const int pos = std::clamp(k.key_sym == Pk_Down ? sel + 1 : sel - 1, 1, n);
    if (pos != sel) PtListChooseItem(w, pos, 1);
    return true;
  }
  if (!editable(w)) return false;
  const std::string before = resString(w, Pt_ARG_TEXT_STRING);
  if (!textEvent(w, ev)) return false;
  // A typed text is no longer the item it was chosen as.
  if (!w->destroyed && resString(w, Pt_ARG_TEXT_STRING) != before) {
    res(w, Pt_ARG_CBOX_SEL_ITEM).l = 0;
    damageWidget(w);
  }
  return true;
}

}  // namespace gui
