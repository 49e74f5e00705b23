// The index recap table and the global comment on the review's last page:
// one row a filled slot (right-side vessels left, left-side ones right),
// 36 pixels apart, up to 50 rows, the comment under them.
#pragma once
#include <functional>

#include "diag/pages/recap_cells.h"
#include "platform/gui/ap_runtime.h"

constexpr int kCommentMaxHeight = 100;

// Builds the recap when `page` is the last page; nothing otherwise.
void showTabIndexRecap(int page);
void removeTabIndexRecap();
// Clears the recap tables without destroying (the window went with them).
void forgetTabIndexRecap();
void displayGlobalComment();
// Bottom of the recap pane in the frame (0 when there is none).
int recapBottom();
// A comment change is kept while the text stays at most 100 pixels high;
// a line feed adds the height of the current line.
bool commentChangeFits(int text_height, bool starts_with_line_feed, int line_height);
void registerRecapCallbacks();
