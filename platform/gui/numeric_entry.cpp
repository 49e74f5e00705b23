// Numeric fields take typed digits as well as their arrows. The first digit
// typed starts a new entry in place of the value shown; the entry is applied
// by Enter or by leaving the field, held within the field's limits and shown
// with the field's precision. A digit that would take the entry past the
// field's maximum is refused, as a full text field refuses a character.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gui/gui_internal.h"

namespace gui {

namespace {

bool isFloat(PtWidget_t* w) { return PtWidgetIsClass(w, PtNumericFloat); }

bool isNumeric(PtWidget_t* w) {
  return w && (PtWidgetIsClass(w, PtNumericInteger) || PtWidgetIsClass(w, PtNumericFloat));
}

int precisionOf(PtWidget_t* w) {
  return isFloat(w) ? int(std::clamp(resLong(w, Pt_ARG_NUMERIC_PRECISION, 2), 0L, 9L)) : 0;
}

double lowest(PtWidget_t* w) { return resDouble(w, Pt_ARG_NUMERIC_MIN, -1e300); }
double highest(PtWidget_t* w) { return resDouble(w, Pt_ARG_NUMERIC_MAX, 1e300); }

std::string valueDigits(PtWidget_t* w) {
  char buf[64];
  if (isFloat(w)) std::snprintf(buf, sizeof buf, "%.*f", precisionOf(w), resDouble(w, Pt_ARG_NUMERIC_VALUE, 0));
  else std::snprintf(buf, sizeof buf, "%ld", resLong(w, Pt_ARG_NUMERIC_VALUE, 0));
  return buf;
}

// Whether an entry could still end within the limits once typed further.
bool acceptable(PtWidget_t* w, const std::string& entry) {
  if (entry.size() > 15) return false;
  const size_t dot = entry.find('.');
  if (dot != std::string::npos && int(entry.size() - dot - 1) > precisionOf(w)) return false;
  const bool negative = !entry.empty() && entry[0] == '-';
  if (negative && lowest(w) >= 0) return false;
  if (entry == "-" || entry == "." || entry == "-.") return true;
  const double v = std::strtod(entry.c_str(), nullptr);
  // More digits only take the magnitude further from zero.
  if (!negative && v > highest(w)) return false;
  if (negative && v < lowest(w)) return false;
  return true;
}

void edit(PtWidget_t* w, std::string entry) {
  w->typed = std::move(entry);
  w->typing = true;
  damageWidget(w);
}

}  // namespace

std::string numericShownDigits(PtWidget_t* w) { return w->typing ? w->typed : valueDigits(w); }

double numericStepSize(PtWidget_t* w) {
  const double inc = std::fabs(resDouble(w, Pt_ARG_NUMERIC_INCREMENT, 1));
  return std::max(inc, std::pow(10.0, -precisionOf(w)));
}

void numericApply(PtWidget_t* w, double v, PhEvent_t* ev) {
  const double scale = std::pow(10.0, precisionOf(w));
  v = std::round(std::clamp(v, lowest(w), highest(w)) * scale) / scale;
  v = std::clamp(v, lowest(w), highest(w));
  auto& s = res(w, Pt_ARG_NUMERIC_VALUE);
  s.d = v;
  s.l = long(v);
  w->typing = false;
  w->typed.clear();
  damageWidget(w);
  if (isFloat(w)) {
    PtNumericFloatCallback_t cb{Pt_NUMERIC_CHANGED, s.d};
    invoke(w, Pt_CB_NUMERIC_CHANGED, Pt_NUMERIC_CHANGED, ev, &cb);
  } else {
    PtNumericIntegerCallback_t cb{Pt_NUMERIC_CHANGED, int(s.l)};
    invoke(w, Pt_CB_NUMERIC_CHANGED, Pt_NUMERIC_CHANGED, ev, &cb);
  }
}

bool numericTypedKey(PtWidget_t* w, const PhKeyEvent_t& k) {
  const uint32_t sym = k.key_sym;
  if (sym == Pk_Escape) {
    if (!w->typing) return false;
    w->typing = false;
    w->typed.clear();
    damageWidget(w);
    return true;
  }
  if (sym == Pk_BackSpace) {
    std::string entry = numericShownDigits(w);
    if (!entry.empty()) entry.pop_back();
    edit(w, entry);
    return true;
  }
  const std::string before = w->typing ? w->typed : std::string();
  std::string entry;
  if (sym >= '0' && sym <= '9') entry = before + char(sym);
  else if (sym == '-' && before.empty()) entry = "-";
  else if ((sym == '.' || sym == ',') && isFloat(w) && before.find('.') == std::string::npos)
    entry = before + '.';
  else return false;
  // A refused character leaves the entry as it was.
  if (acceptable(w, entry)) edit(w, entry);
  return true;
}

void numericCommit(PtWidget_t* w, PhEvent_t* ev) {
  if (!w || !w->typing) return;
  const std::string entry = w->typed;
  w->typing = false;
  w->typed.clear();
  damageWidget(w);
  char* end = nullptr;
  const double v = std::strtod(entry.c_str(), &end);
  // An entry with no digit keeps the value.
  if (end == entry.c_str()) return;
  numericApply(w, v, ev);
}

PtWidget_t* numericTypingIn(PtWidget_t* window) {
  PtWidget_t* f = window ? window->focus : nullptr;
  return f && !f->destroyed && isNumeric(f) && f->typing ? f : nullptr;
}

}  // namespace gui
