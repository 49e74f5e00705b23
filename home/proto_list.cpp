/*
 * Keeps the protocol list by reading the whole file into ProtoLine records and, for a change,
 * writing them all back through AtomicFile. Nothing is cached: each lookup or change reads the
 * file again. Lines that are not entries stay in the records and are written back from raw, but
 * positions count listed lines only, so an index has to be resolved through that filter.
 */
#include "home/proto_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/archive/atomic_file.h"
#include "common/records/plain_name.h"
#include "home/mode_lists.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

// The bare folder is too short to pass; "/home/proto/abc" does, "/home/listConfig/abc" does not.
bool protoPathAllowed(const std::string& path) {
  const std::string folder = DIR_PROTO;
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         isPlainName(std::string_view(path).substr(folder.size()));
}

ProtoLine parseProtoLine(std::string raw) {
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  ProtoLine line;
  line.raw = raw;
  size_t bar = raw.find('|');
  // A line without a bar, or starting with one, is neither listed nor refused: it is kept
  // silently. A second bar becomes part of the path.
  if (bar != std::string::npos && bar > 0) {
    line.name = raw.substr(0, std::min(bar, MAX_NAME_PROTO_LOCAL));
    line.path = raw.substr(bar + 1);
    line.listed = protoPathAllowed(line.path);
    line.refused = !line.listed;
  }
  return line;
}

namespace {

// Adds the line read; a refused one is named on the console.
void takeLine(std::vector<ProtoLine>& lines, std::string raw) {
  lines.push_back(parseProtoLine(std::move(raw)));
  if (lines.back().refused)
    std::printf("listProto line %zu refused, not a protocol of %s: %s\n", lines.size(), DIR_PROTO,
                lines.back().raw.c_str());
}

// Writes the lines as the new list file; false when it could not.
bool writeProtoLines(const std::vector<ProtoLine>& lines) {
  AtomicFile out(platform::devicePath(FILE_LIST_PROTO_HOME));
  if (!out.open()) return false;
  // Written byte for byte: a line the list keeps but never shows stays
  // whole, zero bytes included.
  for (const ProtoLine& l : lines)
    if (std::fwrite(l.raw.data(), 1, l.raw.size(), out.stream()) != l.raw.size() ||
        std::fputc('\n', out.stream()) == EOF) {
      out.abandon();
      return false;
    }
  return out.commit();
}

}  // namespace

bool readProtoLines(std::vector<ProtoLine>& lines) {
  lines.clear();
  FILE* f = platform::fopenRegularFile(platform::devicePath(FILE_LIST_PROTO_HOME), platform::kMaxSettingsFile);
  if (!f) return false;
  std::string raw;
  // Set while a line lacks its line feed, so an unterminated last line is still taken and a
  // closing line feed adds no empty one.
  bool pending = false;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') {
      takeLine(lines, raw);
      raw.clear();
      pending = false;
    } else {
      raw.push_back(char(c));
      pending = true;
    }
  }
  if (pending) takeLine(lines, raw);
  std::fclose(f);
  return true;
}

bool protoEntryAt(int index, ProtoLine& entry) {
  std::vector<ProtoLine> lines;
  if (index < 0 || !readProtoLines(lines)) return false;
  // index falls only on listed lines, since && stops at the others: index 1 over listed, unlisted,
  // listed finds the third line.
  for (const ProtoLine& l : lines)
    if (l.listed && index-- == 0) {
      entry = l;
      return true;
    }
  return false;
}

bool findProtoEntry(const std::string& name, ProtoLine& entry) {
  std::vector<ProtoLine> lines;
  // A failed read leaves lines empty, so it ends as not found. Of duplicate names the first wins.
  readProtoLines(lines);
  for (const ProtoLine& l : lines)
    if (l.listed && l.name == name) {
      entry = l;
      return true;
    }
  return false;
}

bool protoNameStorable(const std::string& name) {
  return !name.empty() && name.size() <= MAX_NAME_PROTO_LOCAL && name.find_first_of("|\r\n") == std::string::npos;
}

ProtoListResult delProtoList(int index) {
  std::vector<ProtoLine> lines;
  if (index < 0 || !readProtoLines(lines)) {
    std::printf("erreur nom de fichier introuvable\n");
    return PROTO_LIST_MISSING;
  }
  size_t at = 0;
  int seen = -1;
  // at ends as the position among all lines, while seen counts the listed ones; reaching the end
  // means the index was too large.
  for (; at < lines.size(); ++at)
    if (lines[at].listed && ++seen == index) break;
  if (at == lines.size()) {
    std::printf("erreur nom de fichier introuvable\n");
    return PROTO_LIST_MISSING;
  }
  const std::string file = lines[at].path;
  lines.erase(lines.begin() + long(at));
  if (!writeProtoLines(lines)) {
    std::fprintf(stderr, "ltrunc error\n");
    return PROTO_LIST_WRITE_FAILED;
  }
  // Listed lines name a protocol file only (protoPathAllowed).
  if (std::remove(platform::devicePath(file).c_str()) != 0)
    std::printf("unable to delete %s: %s\n", file.c_str(), std::strerror(errno));
  // A protocol file that could not be removed still counts as success, the entry being gone from
  // the list.
  return PROTO_LIST_OK;
}

// The caller must have checked the name with protoNameStorable and looked for a duplicate; neither
// is done here.
ProtoListResult appendProtoLine(const std::string& name, const std::string& path) {
  std::vector<ProtoLine> lines;
  readProtoLines(lines);
  lines.push_back(parseProtoLine(name + "|" + path));
  return writeProtoLines(lines) ? PROTO_LIST_OK : PROTO_LIST_WRITE_FAILED;
}

bool delConfigList(const char* dir, const char* name) {
  std::string path = std::string(dir);
  // Accepts the folder with or without its closing slash.
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  if (std::remove(platform::devicePath(path).c_str()) == 0) return true;
  std::printf("unable to delete %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}
