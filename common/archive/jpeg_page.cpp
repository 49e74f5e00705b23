/*
 * Turns pixels into a JPEG stream at the current position of an open file, using libjpeg.
 * writeJPEG asks a callback for each pixel, and convBMPtoFILEpJPEG checks a bitmap file, then
 * flips and reorders its rows; both end with packed top-down RGB in compressRgb. Library errors
 * leave through my_error_exit and longjmp, so compressRgb returns -1 and its callers still free
 * their buffers. The destination file stays open and belongs to the caller.
 */
#include "common/archive/jpeg_page.h"
#include "platform/files/regular_file.h"

#include <jpeglib.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

// Largest side libjpeg accepts.
constexpr long kMaxSide = 65500;

// `pub` must stay the first member: the library hands back a pointer to it, and my_error_exit
// casts that pointer to the whole struct to find `jump`.
struct JpegError {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

}  // namespace

// Fatal errors of the library (a failed write among them) come back here
// instead of ending the program.
extern "C" void my_error_exit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  // Valid only while compressRgb is still running, as the jump target lives in its stack frame.
  longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

namespace {

// Compresses packed top-down RGB rows; the caller owns the buffer.
int compressRgb(FILE* file, int width, int height, const unsigned char* rgb, int quality) {
  jpeg_compress_struct cinfo;
  JpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.pub);
  jerr.pub.error_exit = my_error_exit;
  // Set before the first library call that can fail. An error in any later call resumes here with
  // a nonzero value.
  if (setjmp(jerr.jump)) {
    jpeg_destroy_compress(&cinfo);
    return -1;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg takes a non-const row pointer though it only reads the samples. next_scanline is
    // advanced by the library, so the loop needs no counter of its own.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Finishing flushes the destination and fails on a write error.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return 0;
}

// Asks for one item of n bytes, so a partial read counts as a failure.
bool readAt(FILE* f, long offset, void* out, size_t n) {
  return fseek(f, offset, SEEK_SET) == 0 && fread(out, n, 1, f) == 1;
}

// Builds the value byte by byte, since bitmap fields are little-endian and may be unaligned.
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

int writeJPEG(FILE* file, int width, int height, const PixelRGBFn& pixel, int quality) {
  if (!file || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return -1;
  // Widened before multiplying: at the largest accepted sides the product is 65500 x 65500 x 3,
  // about 12.9 billion, far beyond an int.
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
  auto* rgb = static_cast<unsigned char*>(malloc(bytes));
  if (!rgb) {
    perror("Error malloc:");
    return -1;
  }
  unsigned char* p = rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Called row by row from the top, left to right; the top byte of the result is dropped.
      uint32_t c = pixel(x, y);
      *p++ = static_cast<unsigned char>(c >> 16);
      *p++ = static_cast<unsigned char>(c >> 8);
      *p++ = static_cast<unsigned char>(c);
    }
  }
  int ret = compressRgb(file, width, height, rgb, quality);
  free(rgb);
  return ret;
}

int convBMPtoFILEpJPEG(const char* bitmap_path, FILE* file, int quality) {
  FILE* bmp = platform::fopenRegularFile(bitmap_path);
  if (!bmp) {
    fprintf(stderr, "impossible d'ouvrir  le fichier:%s\n", bitmap_path);
    return -1;
  }
  unsigned char head[14], info[40];
  struct stat st;
  if (fstat(fileno(bmp), &st) != 0 || !readAt(bmp, 0, head, sizeof head) ||
      !readAt(bmp, 14, info, sizeof info) || head[0] != 'B' || head[1] != 'M') {
    fprintf(stderr, "not a bitmap file: %s\n", bitmap_path);
    fclose(bmp);
    return -1;
  }
  // Offsets 4, 8 and 14 within `info` are the width, height and bits per pixel of the bitmap's
  // 40-byte info header.
  uint32_t pixel_offset = le32(head + 10);
  int32_t width = static_cast<int32_t>(le32(info + 4));
  int32_t height = static_cast<int32_t>(le32(info + 8));
  unsigned bits = info[14] | info[15] << 8;
  // Only bottom-up 24-bit pictures are made by the converter; anything else
  // would be read with the wrong pixel size or past the end of the file.
  long row_len = (static_cast<long>(width) * bits / 8 + 3) & ~3L;
  // The limit on the pixel offset is the 14 + 40 header bytes. Comparing offset plus pixel bytes
  // with the file size before allocating keeps a small file with large claimed sides from causing
  // a huge allocation.
  if (bits != 24 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      pixel_offset < 54 ||
      static_cast<long long>(pixel_offset) + static_cast<long long>(row_len) * height > st.st_size) {
    fprintf(stderr, "malformed bitmap %s: %dx%d, %u bits\n", bitmap_path, width, height, bits);
    fclose(bmp);
    return -1;
  }
  size_t total = static_cast<size_t>(row_len) * static_cast<size_t>(height);
  auto* tab = static_cast<unsigned char*>(malloc(total));
  // As large as the padded input although packed rows may need less, since row_len is never below
  // width x 3.
  auto* tab_buf = static_cast<unsigned char*>(malloc(total));
  if (!tab || !tab_buf) {
    fprintf(stderr, "unable to allocate memory tab_buf\n");
    free(tab);
    free(tab_buf);
    fclose(bmp);
    return -1;
  }
  if (!readAt(bmp, static_cast<long>(pixel_offset), tab, total)) {
    fprintf(stderr, "short bitmap file: %s\n", bitmap_path);
    free(tab);
    free(tab_buf);
    fclose(bmp);
    return -1;
  }
  fclose(bmp);
  // Bottom row first, blue-green-red -> top row first, red-green-blue, packed.
  const size_t out_len = static_cast<size_t>(width) * 3;
  // Row 0 of the file is the bottom one and goes to row height - 1. The source steps by the padded
  // length and the destination by the packed one, which drops the padding.
  for (int32_t r = 0; r < height; ++r) {
    const unsigned char* src = tab + static_cast<size_t>(r) * row_len;
    unsigned char* dst = tab_buf + static_cast<size_t>(height - 1 - r) * out_len;
    for (int32_t x = 0; x < width; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  int ret = compressRgb(file, width, height, tab_buf, quality);
  free(tab);
  free(tab_buf);
  return ret;
}
