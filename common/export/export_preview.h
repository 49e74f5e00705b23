// Export kind 3: the preview page as a JPEG picture.
#pragma once

// Writes the page container of the preview as `path` with its extension made
// ".jpg": 0, or -1 with no file left behind (no page, picture not made, file
// not written).
int exportPreview(const char* path);
