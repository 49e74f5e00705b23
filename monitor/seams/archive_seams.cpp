/*
 * Answers the preview page lookup with null, so callers must test the result.
 */
#include "monitor/seams/archive_seams.h"

PtWidget_t* previewPageWidget() { return nullptr; }
