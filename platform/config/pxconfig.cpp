/*
 * Offers a C-style interface for reading and writing settings, with one file open at a time per
 * thread. Opening parses the whole file into a ConfigDocument held in g_open, and reads and writes
 * then work on that copy in memory. Disk contents change at PxConfigClose, and just when a write
 * succeeded. A null section argument means the section last selected by PxConfigSection or by the
 * section iteration. Readers return 1 for a usable stored value and 0 when the default was taken.
 */
#include "platform/config/pxconfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/config/config_document.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

namespace {

// Larger files are not settings files: refuse them rather than load them.
constexpr off_t kMaxConfigSize = platform::kMaxSettingsFile;

struct OpenConfig {
  std::string name;  // the device path as the caller gave it (for messages)
  std::string path;  // mapped into the device root
  int mode = PXCONFIG_READ;
  platform::ConfigDocument doc;
  bool dirty = false;
  std::string current;  // selected section
  bool hasCurrent = false;
  // A copy of the names made by PxConfigFirstSection, so sections added during the walk are not
  // visited.
  std::vector<std::string> iteration;
  size_t next = 0;
};

// Each thread has its own open file and selected section, so a handle opened in one thread is not
// seen in another.
thread_local std::optional<OpenConfig> g_open;

bool readWholeFile(const std::string& path, std::string& out, bool& missing) {
  const bool read = platform::readRegularFile(path, out, kMaxConfigSize);
  // errno counts only after a failed read. Telling a missing file from an unreadable one lets
  // PxConfigOpen create the first without touching the second.
  missing = !read && errno == ENOENT;
  return read;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    // An interrupted write is repeated, and a short one continues from where it stopped. A result
    // of 0 counts as failure, which avoids looping forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Writes the file through a temporary name in the same folder, so that a
// crash leaves either the old or the new file, never half of one.
bool replaceFile(const std::string& path, const std::string& data) {
  // The process id keeps two processes that save the same file from sharing a temporary name.
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when writing failed.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

const std::string* sectionOf(const char* section) {
  if (!g_open) return nullptr;
  if (section) {
    // The copy outlives the call, but the next call with a named section in this thread overwrites
    // it, so the pointer is for immediate use.
    static thread_local std::string named;
    named = section;
    return &named;
  }
  return g_open->hasCurrent ? &g_open->current : nullptr;
}

// The raw value of a key, or nullptr (no file, no section, key missing).
const std::string* lookup(const char* section, const char* entry, int* line) {
  const std::string* s = sectionOf(section);
  if (!s || !entry) return nullptr;
  return g_open->doc.find(*s, entry, line);
}

void reportBadValue(const char* section, const char* entry, int line, const std::string& value, const char* kind) {
  const std::string* s = sectionOf(section);
  std::fprintf(stderr, "%s:%d: [%s] \"%s\": \"%s\" is not %s; the default is used\n", g_open->name.c_str(), line,
               s ? s->c_str() : "", entry, value.c_str(), kind);
}

// Accepts an optional sign, then decimal digits or 0x and hexadecimal digits, with nothing after
// them. On failure `out` is left unchanged.
bool parseLong(const std::string& text, long long lo, long long hi, long long& out) {
  const char* p = text.c_str();
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  // Rejects text without digits, such as an empty value, "-" or "0x".
  if (!*p) return false;
  unsigned long long v = 0;
  for (; *p; ++p) {
    int d;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    else if (base == 16 && *p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    else if (base == 16 && *p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    else return false;
    v = v * unsigned(base) + unsigned(d);
    // Stopping at 2^40 keeps the next multiplication by 10 or 16 far from overflowing 64 bits.
    if (v > (1ull << 40)) return false;
  }
  long long s = neg ? -(long long)v : (long long)v;
  // Hexadecimal values stand for the bit pattern of the 32-bit or 16-bit word.
  if (base == 16 && !neg && s > hi && s <= 2 * hi + 1) s -= 2 * (hi + 1);
  if (s < lo || s > hi) return false;
  out = s;
  return true;
}

bool parseBool(const std::string& text, int& out) {
  std::string t;
  // Only ASCII letters are lowered, so the result does not depend on the locale.
  for (char c : text) t += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (t == "yes" || t == "on" || t == "true" || t == "1") out = 1;
  else if (t == "no" || t == "off" || t == "false" || t == "0") out = 0;
  else return false;
  return true;
}

int writeValue(const char* section, const char* entry, const std::string& value) {
  if (!g_open) return 0;
  const std::string* s = sectionOf(section);
  if (g_open->mode == PXCONFIG_READ || !s || !entry) return 0;
  using platform::ConfigDocument;
  // Checked before storing, because a line break or a misplaced '=' or ']' would be read back as
  // different lines or names.
  if (!ConfigDocument::validSection(*s) || !ConfigDocument::validKey(entry) || !ConfigDocument::validValue(value)) {
    std::fprintf(stderr, "%s: [%s] \"%s\": name or value cannot be stored in a configuration file\n",
                 g_open->name.c_str(), s->c_str(), entry);
    return 0;
  }
  g_open->doc.set(*s, entry, value);
  g_open->dirty = true;
  return 1;
}

}  // namespace

int PxConfigOpen(const char* cfgname, int mode) {
  if (!cfgname || (mode != PXCONFIG_READ && mode != PXCONFIG_WRITE && mode != PXCONFIG_CREATE)) return 0;
  // An open file has to be closed first; replacing it here would lose its unsaved changes.
  if (g_open) {
    std::fprintf(stderr, "%s: cannot open, %s is still open\n", cfgname, g_open->name.c_str());
    return 0;
  }
  OpenConfig cfg;
  cfg.name = cfgname;
  cfg.path = platform::devicePath(cfgname);
  cfg.mode = mode;
  std::string text;
  bool missing = false;
  if (!readWholeFile(cfg.path, text, missing)) {
    // Just a missing file may be created. One that exists but cannot be read, or is too large,
    // fails in every mode, so its contents are not replaced by an empty document.
    if (!missing || mode != PXCONFIG_CREATE) return 0;
    // Create it now, so that a caller learns at once that it cannot be.
    int fd = ::open(cfg.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    ::close(fd);
    text.clear();
  }
  const std::string& name = cfg.name;
  cfg.doc = platform::ConfigDocument::parse(text, [&name](int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s (line ignored)\n", name.c_str(), line, what.c_str());
  });
  // g_open is set last, so a failed open leaves the thread with no file open.
  g_open = std::move(cfg);
  return 1;
}

int PxConfigClose() {
  if (!g_open) return 0;
  OpenConfig cfg = std::move(*g_open);
  // The file counts as closed before it is saved, so after a failed write the changes are gone and
  // a new open is possible.
  g_open.reset();
  // Without a successful write the file is left alone, and its spacing and line endings stay as
  // they were.
  if (cfg.mode == PXCONFIG_READ || !cfg.dirty) return 1;
  if (!replaceFile(cfg.path, cfg.doc.serialize())) {
    std::fprintf(stderr, "%s: cannot write the configuration file: %s\n", cfg.name.c_str(), std::strerror(errno));
    return 0;
  }
  return 1;
}

int PxConfigSection(const char* section) {
  if (!g_open || !section) return 0;
  g_open->current = section;
  // The section is selected even when it does not exist and 0 is returned, so a following write
  // with a null section creates it.
  g_open->hasCurrent = true;
  return g_open->doc.hasSection(section) ? 1 : 0;
}

const char* PxConfigFirstSection() {
  if (!g_open) return nullptr;
  g_open->iteration = g_open->doc.sections();
  g_open->next = 0;
  return PxConfigNextSection();
}

const char* PxConfigNextSection() {
  if (!g_open || g_open->next >= g_open->iteration.size()) return nullptr;
  const std::string& s = g_open->iteration[g_open->next++];
  // Walking also selects, so reads with a null section apply to the name just returned.
  g_open->current = s;
  g_open->hasCurrent = true;
  // The string belongs to the iteration list and lasts until PxConfigFirstSection is called again
  // or the file is closed.
  return s.c_str();
}

int PxConfigReadString(const char* section, const char* entry, const char* dflt, char* value, int maxlen) {
  const std::string* v = lookup(section, entry, nullptr);
  const char* src = v ? v->c_str() : (dflt ? dflt : "");
  if (value && maxlen > 0) {
    // One byte is kept for the terminator: with maxlen 4, "abcdef" is stored as "abc", and the
    // result is still 1.
    size_t n = std::min(std::strlen(src), size_t(maxlen - 1));
    // memmove allows the default to be the output buffer itself, a way to keep the present value
    // when the key is missing.
    std::memmove(value, src, n);
    value[n] = '\0';
  }
  return v ? 1 : 0;
}

int PxConfigReadInt(const char* section, const char* entry, int dflt, int* value) {
  int line = 0;
  const std::string* v = lookup(section, entry, &line);
  long long parsed = dflt;
  bool ok = v && parseLong(*v, INT_MIN, INT_MAX, parsed);
  // A missing key takes the default silently; a value that is present but does not parse is also
  // reported with its line.
  if (v && !ok) reportBadValue(section, entry, line, *v, "an integer");
  if (value) *value = ok ? int(parsed) : dflt;
  return ok ? 1 : 0;
}

int PxConfigReadShort(const char* section, const char* entry, short dflt, short* value) {
  int line = 0;
  const std::string* v = lookup(section, entry, &line);
  long long parsed = dflt;
  bool ok = v && parseLong(*v, SHRT_MIN, SHRT_MAX, parsed);
  if (v && !ok) reportBadValue(section, entry, line, *v, "a short integer");
  if (value) *value = ok ? short(parsed) : dflt;
  return ok ? 1 : 0;
}

int PxConfigReadBool(const char* section, const char* entry, int dflt, int* value) {
  int line = 0;
  const std::string* v = lookup(section, entry, &line);
  int parsed = dflt;
  bool ok = v && parseBool(*v, parsed);
  if (v && !ok) reportBadValue(section, entry, line, *v, "a boolean");
  if (value) *value = ok ? parsed : dflt;
  return ok ? 1 : 0;
}

int PxConfigWriteString(const char* section, const char* entry, int, const char* value) {
  // The unnamed format argument has no effect, and a null value is stored as an empty one.
  return writeValue(section, entry, value ? value : "");
}

static std::string formatInt(int format, long long value, unsigned long long mask) {
  char buf[32];
  // The mask cuts the sign extension to the word's width: the short -2 is written as 0xfffe, which
  // parseLong turns back into -2.
  if (format == PXCONFIG_FMT_INT_HEX) std::snprintf(buf, sizeof buf, "0x%llx", (unsigned long long)value & mask);
  else std::snprintf(buf, sizeof buf, "%lld", value);
  return buf;
}

int PxConfigWriteInt(const char* section, const char* entry, int format, int value) {
  return writeValue(section, entry, formatInt(format, value, 0xffffffffull));
}

int PxConfigWriteShort(const char* section, const char* entry, int format, short value) {
  return writeValue(section, entry, formatInt(format, value, 0xffffull));
}

int PxConfigWriteBool(const char* section, const char* entry, int format, int value) {
  const char* text;
  switch (format) {
    case PXCONFIG_FMT_BOOL_ON: text = value ? "on" : "off"; break;
    case PXCONFIG_FMT_BOOL_TRUE: text = value ? "true" : "false"; break;
    // An unknown format falls back to yes or no; parseBool reads all three spellings.
    default: text = value ? "yes" : "no"; break;
  }
  return writeValue(section, entry, text);
}
