// Stand-in for the device's print-file-to-bitmap tool: writes the first page
// of a print file (PDF here) as a 24-bit Windows bitmap on standard output.
//   phs-to-bmp <print file> > out.bmp
// With PHS_TO_BMP_FAIL=1 in its environment it fails at once (status 1,
// nothing written), as a broken converter would: for the tests.
#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put16(std::vector<unsigned char>& b, uint16_t v) {
  b.push_back(v & 255);
  b.push_back(v >> 8);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255);
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* fail = getenv("PHS_TO_BMP_FAIL"); fail && std::string(fail) == "1") {
    fprintf(stderr, "phs-to-bmp: failing on request\n");
    return 1;
  }
  if (argc != 2) {
    fprintf(stderr, "usage: phs-to-bmp <print file>\n");
    return 2;
  }
  std::string base = "/tmp/phs-to-bmp-" + std::to_string(getpid());
  std::string cmd = "pdftoppm -r 72 -png -singlefile -f 1 -l 1 '" + std::string(argv[1]) + "' '" + base + "'";
  if (system(cmd.c_str()) != 0) {
    fprintf(stderr, "phs-to-bmp: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string png = base + ".png";
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  unlink(png.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    fprintf(stderr, "phs-to-bmp: cannot convert %s\n", argv[1]);
    return 1;
  }
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* px = cairo_image_surface_get_data(s);
  uint32_t row = uint32_t((w * 3 + 3) & ~3);
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  put32(out, 54 + row * uint32_t(h));
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, uint32_t(w));
  put32(out, uint32_t(h));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, row * uint32_t(h));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {  // bottom-up rows
    const uint32_t* line = reinterpret_cast<const uint32_t*>(px + size_t(y) * size_t(stride));
    size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      out.push_back(line[x] & 255);
      out.push_back((line[x] >> 8) & 255);
      out.push_back((line[x] >> 16) & 255);
    }
    while (out.size() - start < row) out.push_back(0);
  }
  cairo_surface_destroy(s);
  return fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
