// Texts of fixed-size labels broken into lines at their spaces, so that a
// question reads whole instead of being cut at the label's edge.
#pragma once
#include <string>

// `text` with line feeds put at spaces so that no line is wider than `width`
// pixels in `font`; a single word wider than that stays on its own line.
std::string wrapText(const std::string& text, const char* font, int width);
