// Drawing: lines, rectangles, polygons, text and palette images into the
// current draw target (a widget's window, or a raw widget's own surface
// while its draw function runs), plus fonts, shared-memory images and
// screen reads.
#pragma once
#include <cstddef>

#include "platform/gui/pt_types.h"

constexpr int Pg_DRAW_STROKE = 0x10;
constexpr int Pg_DRAW_FILL = 0x20;
constexpr int Pg_DRAW_FILL_STROKE = 0x30;
constexpr int Pg_CLOSED = 0x100;
constexpr int Pg_RELATIVE = 0x1;
constexpr int Pg_TEXT_LEFT = 0x1, Pg_TEXT_RIGHT = 0x2, Pg_TEXT_CENTER = 0x4, Pg_TEXT_TOP = 0x8,
              Pg_TEXT_BOTTOM = 0x10, Pg_TEXT_MIDDLE = 0x20;
constexpr int Pg_PALSET_SOFT = 0;

PgColor_t PgSetStrokeColor(PgColor_t c);
PgColor_t PgSetFillColor(PgColor_t c);
PgColor_t PgSetTextColor(PgColor_t c);
int PgSetStrokeWidth(int width);
int PgDrawLine(const PhPoint_t* p1, const PhPoint_t* p2);
int PgDrawILine(int x1, int y1, int x2, int y2);
int PgDrawRect(const PhRect_t* r, unsigned flags);
int PgDrawIRect(int x1, int y1, int x2, int y2, unsigned flags);
int PgDrawPolygon(const PhPoint_t* pts, int n, const PhPoint_t* pos, int flags);
int PgDrawPixel(int x, int y);
int PgSetFont(const char* font);
int PgDrawText(const char* text, int len, const PhPoint_t* pos, int flags);
int PgDrawString(const char* text, const PhPoint_t* pos);
// Palette for the following palette images (entries first .. first+num-1).
int PgSetPalette(const PgColor_t* palette, long palette_id, short first, short num, int flags,
                 long tag);
// One palette-byte (type 16) or direct image at pos, bytes_per_line apart.
int PgDrawImage(const void* ptr, int type, const PhPoint_t* pos, const PhDim_t* size, int bpl, long tag);
int PgDrawImagemx(const void* ptr, int type, const PhPoint_t* pos, const PhDim_t* size, int bpl, long tag);
int PgDrawPhImage(const PhPoint_t* pos, const PhImage_t* image, int flags);
int PgDrawPhImagemx(const PhPoint_t* pos, const PhImage_t* image, int flags);
// Translation added to every following coordinate (Pg_RELATIVE adds to the current one).
int PgSetTranslation(const PhPoint_t* t, int flags);
int PgSetUserClip(const PhRect_t* r);  // nullptr removes it
int PgSetClipping(unsigned short n, const PhRect_t* rects);
int PgFlush();
int PgFlushCx(void* dc);
// Draw contexts: the programs only pass them around.
void* PhDCGetCurrent();
void* PgSetRegionCx(void* dc, long region);
void* PgDefaultGC(void* gc);
int PgSetRegion(long region);
long PtWidgetRid(struct PtWidget_t* w);

// Shared-memory images are plain pixel buffers here.
void* PgShmemCreate(size_t size, const char* name);
int PgShmemDestroy(void* addr);
// Screen reads from the 1024 x 768 frame buffer: the size of the buffer
// to give PgReadScreen, and the read itself (a direct image whose header
// sits at the start of the buffer).
size_t PgReadScreenSize(const PhRect_t* rect);
PhImage_t* PgReadScreen(const PhRect_t* rect, void* buffer);

// Fonts.
constexpr uint32_t PF_STYLE_BOLD = 0x1;
constexpr uint32_t PF_STYLE_ITALIC = 0x2;
constexpr int MAX_FONT_TAG = 80;
// "Helvetica", 0, 14 -> "helv14"; returns buf.
char* PfGenerateFontName(const char* description, uint32_t flags, uint32_t size, char* buf);
PhRect_t* PfExtentText(PhRect_t* extent, const PhPoint_t* pos, const char* font, const char* str,
                       unsigned len);

// Images.
PhImage_t* PhCreateImage(PhImage_t* buf, short w, short h, int type, const PgColor_t* palette,
                         int ncolors, int shmem);
PhImage_t* PiDuplicateImage(const PhImage_t* image, unsigned short flags);
int PiGetPixelRGB(const PhImage_t* image, unsigned short x, unsigned short y, PgColor_t* value);
void PhReleaseImage(PhImage_t* image);
// Writes an image as PNG; 0 on success.
int PiWritePng(const PhImage_t* image, const char* path);
