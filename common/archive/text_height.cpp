/*
 * Adds up line heights and leaves the total in the global text_height, whether or not the page
 * holds it.
 */
#include "common/archive/text_height.h"

#include <algorithm>
#include <climits>

int text_height = 0;

int calculateTextHeight(std::span<const LineExtent> lines) {
  long long sum = 0;
  // Both edges count: top 10 and bottom 19 make 10 pixels. Widening first keeps the subtraction
  // from overflowing.
  for (const LineExtent& l : lines) sum += static_cast<long long>(l.bottom) - l.top + 1;
  text_height = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  return sum < LETTER_PAGE_HEIGHT ? 0 : -1;
}
