/*
 * Holds one captured screen and moves it in and out of the examination file's stream. Loading
 * builds the new picture apart and swaps it in once it has been checked; dropSnapshot releases the
 * old one and resets the colour state with it.
 */
#include "diag/files/snapshot_image.h"

#include <cstdio>

#include "common/archive/snapshot_block.h"
#include "common/display/print_background.h"

PhImage_t* ImgSnapshot = nullptr;
uint32_t size_ImgSnapshot = 0;

namespace {
// The colours the image was last shown with: recolouring is not idempotent
// between the two modes, so it is applied only on a change.
int shown_white = 0;
}  // namespace

void setSnapshotBackColor(int white) {
  if (!ImgSnapshot || white == shown_white) return;
  recolourSnapshot(ImgSnapshot, white);
  shown_white = white;
}

void dropSnapshot() {
  freeSnapshotImage(ImgSnapshot);
  ImgSnapshot = nullptr;
  shown_white = 0;
}

int getSizeImgSnapshot() {
  if (!ImgSnapshot) return 0;
  return static_cast<int>(kStoredImageHeaderSize + static_cast<size_t>(ImgSnapshot->bpl) * ImgSnapshot->size.h);
}

int saveBufferImageInFile(FILE* stream) {
  if (!ImgSnapshot) {
    const uint32_t none = 0;
    return std::fwrite(&none, 4, 1, stream) == 1 ? 0 : -1;
  }
  return writeSnapshotBlock(stream, size_ImgSnapshot, ImgSnapshot);
}

int loadBufferImageInFile(FILE* stream, uint32_t size) {
  // Without a picture there is still the length word to step over, so that the stream stands at
  // the next section.
  if (size == 0) return std::fseek(stream, 4, SEEK_CUR) == 0 ? 0 : -1;
  // size leaves out the 4-byte length word in front: from offset 0, a size of 120 ends at 124.
  const long end = std::ftell(stream) + static_cast<long>(size) + 4;
  PhImage_t* image = nullptr;
  uint32_t asked = 0;
  if (readSnapshotBlock(stream, &asked, &image, end) != 0) return -1;
  if (std::ftell(stream) != end) {
    freeSnapshotImage(image);
    return -1;
  }
  // Also sets shown_white to 0, so a loaded picture is taken to have the colours of that mode.
  dropSnapshot();
  ImgSnapshot = image;
  size_ImgSnapshot = asked;
  return 0;
}
