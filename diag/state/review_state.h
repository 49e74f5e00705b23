// Flags of the review window that the print, export, settings files and the
// Doppler window's dialogs read as well as the review itself.
#pragma once
#include "platform/gui/pt_types.h"

// 1 while the review is up.
extern int flag_preview;
// 0 vessel pages only, 1 vessel pages and a recap page, 2 recap page only.
extern int mode_config_print;
// 1: the recap page carries the global comment.
extern int mode_display_comment;
// 1: Tab follows the review slots, 0 the protocol.
extern int flag_switch_vessel;
// Page count after the last build or page change, and the page shown.
extern int nb_page_rapport;
extern int current_page_preview;
extern PgColor_t color_default_spectrum, color_active_spectrum;
// 1 while a text field of the review (the comment, a remark) has the focus.
extern int mode_focus_text;
