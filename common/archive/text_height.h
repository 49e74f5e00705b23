// Page fit of a letter: the text must fit one printed page.
#pragma once
#include <span>

// Lines of 951 pixels or more in total do not fit a page.
constexpr int LETTER_PAGE_HEIGHT = 951;

// The upper and lower extents of one line of text, in pixels.
struct LineExtent {
  int top;
  int bottom;
};

// Height of the last measured text.
extern int text_height;

// Sums (bottom - top + 1) over the lines into text_height; 0 when the text
// fits the page, -1 when it does not.
int calculateTextHeight(std::span<const LineExtent> lines);
