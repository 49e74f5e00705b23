#include "common/archive/snapshot_block.h"

#include <cstdlib>
#include <cstring>

#include "common/archive/record_io.h"
#include "common/records/byte_codec.h"
#include "platform/gui/pt_types.h"

using namespace records;

namespace {

int bytesPerPixel(int type) {
  switch (type) {
    case Pg_IMAGE_PALETTE_BYTE: return 1;
    case Pg_IMAGE_DIRECT_888: return 3;
    case Pg_IMAGE_DIRECT_8888: return 4;
  }
  return 0;
}

void encodeHeader(const PhImage_t& img, uint8_t out[kStoredImageHeaderSize]) {
  std::memset(out, 0, kStoredImageHeaderSize);
  putU32(out, 0, uint32_t(img.type));
  putU32(out, 4, img.image_tag);
  putU32(out, 8, uint32_t(img.bpl));
  putU16(out, 12, img.size.w);
  putU16(out, 14, img.size.h);
  putU32(out, 16, uint32_t(img.palette_tag));
  putU32(out, 20, uint32_t(img.colors));
  putU32(out, 28, img.transparent);
  out[32] = uint8_t(img.format);
  out[33] = uint8_t(img.flags);
  out[34] = uint8_t(img.ghost_bpl);
  out[35] = uint8_t(img.spare1);
  putU32(out, 40, uint32_t(img.mask_bpl));
  // 24 alpha, 36 ghost bitmap, 44 mask, 48 palette, 52 pixels: pointer slots.
}

void decodeHeader(const uint8_t in[kStoredImageHeaderSize], PhImage_t& img) {
  img = PhImage_t{};
  img.type = int(getU32(in, 0));
  img.image_tag = getU32(in, 4);
  img.bpl = int(getU32(in, 8));
  img.size.w = getU16(in, 12);
  img.size.h = getU16(in, 14);
  img.palette_tag = int(getU32(in, 16));
  img.transparent = getU32(in, 28);
  img.format = char(in[32]);
  img.ghost_bpl = 0;
  img.spare1 = char(in[35]);
  // The stored palette, ghost bitmap and mask are not in the file.
  img.colors = 0;
  img.mask_bpl = 0;
}

}  // namespace

int writeSnapshotBlock(FILE* file, uint32_t size, const PhImage_t* image) {
  if (!image || image->bpl < 0 || (image->bpl > 0 && image->size.h > 0 && !image->image)) {
    fprintf(stderr, "snapshot: no picture to write\n");
    return -1;
  }
  uint8_t head[kStoredImageHeaderSize];
  encodeHeader(*image, head);
  RecordWriter w(file);
  w.u32(size, "Error save size_ImgSnapshot");
  w.bytes(head, sizeof head, "Error save ImgSnapshot");
  w.bytes(image->image, size_t(image->bpl) * image->size.h, "Error save ImgSnapshot image");
  return w.ok() ? 0 : -1;
}

int readSnapshotBlock(FILE* file, uint32_t* size, PhImage_t** image, long end) {
  *image = nullptr;
  RecordReader r(file, end);
  uint8_t head[kStoredImageHeaderSize];
  if (!r.u32(size, "Error read size_ImgSnapshot") || !r.bytes(head, sizeof head, "Error read ImgSnapshot"))
    return -1;
  PhImage_t img;
  decodeHeader(head, img);
  const long long pixels = static_cast<long long>(img.bpl) * img.size.h;
  if (pixels > 0) {
    int bpp = bytesPerPixel(img.type);
    if (bpp == 0 || img.bpl < int(img.size.w) * bpp) return r.refuse("snapshot: header does not describe its pixels"), -1;
  }
  if (img.bpl < 0 || pixels > r.remaining()) return r.refuse("snapshot: picture larger than the file"), -1;
  auto* out = static_cast<PhImage_t*>(calloc(1, sizeof(PhImage_t)));
  if (!out) return -1;
  *out = img;
  out->image = static_cast<char*>(malloc(size_t(pixels) + 1));
  if (!out->image || !r.bytes(out->image, size_t(pixels), "Error read ImgSnapshot image")) {
    free(out->image);
    free(out);
    return -1;
  }
  out->flags = char(Ph_RELEASE_IMAGE);
  *image = out;
  return 0;
}

void freeSnapshotImage(PhImage_t* image) {
  if (!image) return;
  free(image->image);
  free(image);
}
