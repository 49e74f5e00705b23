// The picture of the monitoring window that the preview page shows and a
// snapshot archive keeps.
#pragma once

// Captures the monitoring window's working area as ImgSnapshot; 1, or -1
// when no memory is left for it (the previous snapshot stays).
int saveImageSnapshot();
