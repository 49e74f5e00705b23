/*
 * Writes the configuration block of an archive or preset to a file and reads it back, field by
 * field in one fixed order. The mode word is not part of the block: the caller passes it, and it
 * selects the trend record layout and the optional sections, so both directions need the same
 * value. The reader checks ranges as it goes, stops taking records at the first failure and can
 * hand back a sentence saying why. The preset reader wraps this with a leading mode word and a
 * check that nothing follows.
 */
#include "common/archive/config_block.h"

#include <cstring>
#include <string>

#include "common/archive/record_io.h"
#include "common/records/byte_codec.h"
#include "devlib/board_tables.h"

namespace {

constexpr const char* kWriteError = "Error writing configuration";

// Lays the record out at fixed offsets, four 32-bit words and then the raw timePressure bytes at
// 16, so the file does not depend on padding in the struct.
void encodeTO(const StructParamArchiveTO& to, uint8_t out[kParamArchiveTOSize]) {
  records::putU32(out, 0, uint32_t(to.age));
  records::putU32(out, 4, uint32_t(to.weight));
  records::putU32(out, 8, uint32_t(to.height));
  records::putU32(out, 12, uint32_t(to.pressure));
  records::putBytes(out, 16, to.timePressure, sizeof to.timePressure);
}

// The casts bring the sign back: a stored 0xFFFFFFFF becomes -1.
void decodeTO(const uint8_t in[kParamArchiveTOSize], StructParamArchiveTO& to) {
  to.age = int32_t(records::getU32(in, 0));
  to.weight = int32_t(records::getU32(in, 4));
  to.height = int32_t(records::getU32(in, 8));
  to.pressure = int32_t(records::getU32(in, 12));
  records::getBytes(in, 16, to.timePressure, sizeof to.timePressure);
}

}  // namespace

// The file holds no count of TO records. Writer and reader both derive it from the probe types of
// the four gates.
int countTORecords(const StructSondeArchive gates[4]) {
  int n = 0;
  for (int g = 0; g < 4; ++g) n += isTOProbe(gates[g].probeType) ? 1 : 0;
  return n;
}

// Returns 0 or -1. On failure the file may already hold part of the block, so the caller has to
// discard it.
int writeConfigurationBlock(FILE* file, uint32_t mode, const ConfigurationBlock& b) {
  RecordWriter w(file);
  w.i32(b.mode_widget, "Error writing mode_widget");
  w.i32(b.num_config, "Error writing num_config");
  for (int g = 0; g < 4; ++g) {
    uint8_t rec[kStructSondeArchiveSize];
    encodeStructSondeArchive(b.gates[g], rec);
    w.bytes(rec, sizeof rec, "Error writing paramDopp");
  }
  // A wrong number of records would shift everything after them, because the reader goes by the
  // gates. With two TO gates and one record the write stops here.
  if (static_cast<int>(b.to.size()) != countTORecords(b.gates)) {
    fprintf(stderr, "configuration: %zu TO records for %d TO gates\n", b.to.size(), countTORecords(b.gates));
    return -1;
  }
  for (const StructParamArchiveTO& to : b.to) {
    uint8_t rec[kParamArchiveTOSize];
    encodeTO(to, rec);
    w.bytes(rec, sizeof rec, "Error writing param TO");
  }
  w.i32(b.num_filter, "Error writing num_filter");
  const bool current = configCurrentTrendLayout(mode);
  for (int k = 0; k < kNbTrendSlots; ++k) {
    // Sized for the current record and used for the old one as well, of which only
    // kTrendIndexOldSize bytes are written.
    uint8_t rec[kTrendIndexSize];
    if (current)
      encodeTrendIndex(b.trends[k], rec);
    else
      encodeTrendIndexOld(b.trends[k], rec);
    w.bytes(rec, current ? kTrendIndexSize : kTrendIndexOldSize, "Error writing TrendIndex");
    w.u32(b.colors[k], "Error writing trend colour");
  }
  w.i32(b.trend_index, "Error writing trend_index");
  w.i32(b.flag_alarm, "Error writing flag_alarm");
  w.i32(b.flag_embole, "Error writing flag_embole");
  // Goes out as it lies in memory, as do inputs and paramSpectre below, so a change to their types
  // changes the file format.
  w.bytes(b.paramEmb, sizeof b.paramEmb, "Error writing ParamEmb");
  w.i32(b.flag_monitoring, "Error writing flag_monitoring");
  if (configHasInputSlots(mode)) {
    w.i32(b.mode_module_Q7, "Error writing mode_module_Q7");
    w.bytes(b.inputs, sizeof b.inputs, "Error writing InputIndex");
  }
  if (configHasParamSpectre(mode)) w.bytes(&b.paramSpectre, sizeof b.paramSpectre, "Error writing ParamSpectre");
  // Write errors are not handled one by one; the writer's state is tested once, after the last
  // field.
  if (!w.ok()) perror(kWriteError);
  return w.ok() ? 0 : -1;
}

// Fills b in place, so after a -1 it may hold a mixture of new and old values and must not be
// used. why may be null; it is set only on failure.
int readConfigurationBlock(FILE* file, uint32_t mode, ConfigurationBlock* b, long end, std::string* why) {
  RecordReader r(file, end);
  r.i32(&b->mode_widget, "Error read mode_widget");
  r.i32(&b->num_config, "Error read num_config");
  // Testing ok() first keeps values that were never read from being judged. Layouts 1 to 3 and
  // configurations 1 to 10 pass.
  if (r.ok() && (b->mode_widget < 1 || b->mode_widget > 3 || b->num_config < 1 || b->num_config > 10))
    r.refuse("configuration: unknown layout or configuration number",
             "its window layout or configuration number is unknown");
  if (r.ok()) printf("num_config = %d\n", b->num_config);
  for (int g = 0; g < 4 && r.ok(); ++g) {
    uint8_t rec[kStructSondeArchiveSize];
    if (r.bytes(rec, sizeof rec, "Error read paramDopp")) decodeStructSondeArchive(rec, sizeof rec, b->gates[g]);
    if (!r.ok()) break;
    // Checked before the next gate is read. The log counts gates from 0 and the sentence in why
    // from 1, so gate 0 is reported there as gate 1.
    if (const char* bad = gateRecordOutOfRange(b->gates[g])) {
      fprintf(stderr, "configuration: gate %d: %s out of range\n", g, bad);
      r.refuse("configuration: a gate record is out of range",
               "gate " + std::to_string(g + 1) + ": its " + bad + " is out of range");
    }
  }
  // Gates 0 and 1 form one pair, 2 and 3 the other. This needs both records of a pair, hence a
  // loop of its own after the gates.
  for (int u = 0; u < 2 && r.ok(); ++u) {
    if (const char* bad = gatePairOutOfRange(b->gates[2 * u], b->gates[2 * u + 1])) {
      fprintf(stderr, "configuration: unit %d: %s out of range\n", u, bad);
      r.refuse("configuration: a gate pair is out of range",
               "gates " + std::to_string(2 * u + 1) + " and " + std::to_string(2 * u + 2) +
                   ", paired on one probe, lie further apart than the gap control reaches");
    }
  }
  // A block that is used again would otherwise keep its earlier records and no longer match its
  // gates.
  b->to.clear();
  for (int g = 0; g < 4 && r.ok(); ++g) {
    // Records carry no gate number; their order is that of the TO gates. If gates 1 and 3 are TO,
    // to[0] belongs to gate 1 and to[1] to gate 3.
    if (!isTOProbe(b->gates[g].probeType)) continue;
    uint8_t rec[kParamArchiveTOSize];
    StructParamArchiveTO to{};
    if (r.bytes(rec, sizeof rec, "Error read param TO")) {
      decodeTO(rec, to);
      b->to.push_back(to);
    }
  }
  r.i32(&b->num_filter, "Error read num_filter");
  if (r.ok()) printf("num_filter = %d\n", b->num_filter);
  const bool current = configCurrentTrendLayout(mode);
  for (int k = 0; k < kNbTrendSlots && r.ok(); ++k) {
    uint8_t rec[kTrendIndexSize];
    if (!r.bytes(rec, current ? kTrendIndexSize : kTrendIndexOldSize, "Error read TrendIndex")) break;
    if (current) {
      decodeTrendIndex(rec, b->trends[k]);
      printf("TrendIndex %d OK: num_spectre = %d, name = %.60s\n", k, b->trends[k].num_spectre, b->trends[k].name);
    } else {
      decodeTrendIndexOld(rec, b->trends[k]);
      printf("Trend Index Old...\n");
    }
    const TrendIndex& t = b->trends[k];
    // Only slots in use are checked, so an unused one may hold anything. A num_spectre of -1 is
    // accepted besides gates 0 to 3.
    if (t.inUse == 1 && (t.num_spectre < -1 || t.num_spectre > 3 || t.entry < 0))
      r.refuse("configuration: trend slot names no gate or entry",
               "trend " + std::to_string(k + 1) + " names no gate or index");
    r.u32(&b->colors[k], "Error read trend colour");
  }
  r.i32(&b->trend_index, "Error read trend_index");
  // The upper bound is inclusive: kNbTrendSlots itself passes, although it is not an index into
  // trends.
  if (r.ok() && (b->trend_index < 0 || b->trend_index > kNbTrendSlots))
    r.refuse("configuration: trend_index out of range", "its selected trend is out of range");
  r.i32(&b->flag_alarm, "Error read flag_alarm");
  r.i32(&b->flag_embole, "Error read flag_embole");
  r.bytes(b->paramEmb, sizeof b->paramEmb, "Error read ParamEmb");
  r.i32(&b->flag_monitoring, "Error read flag_monitoring");
  if (configHasInputSlots(mode)) {
    r.i32(&b->mode_module_Q7, "Error read mode_module_Q7");
    r.bytes(b->inputs, sizeof b->inputs, "Error read InputIndex");
  }
  if (configHasParamSpectre(mode) && r.bytes(&b->paramSpectre, sizeof b->paramSpectre, "Error read ParamSpectre")) {
    ParamSpectre& p = b->paramSpectre;
    // Zero stands for a setting that was not given and gets its default. This comes before the
    // check below, which would otherwise judge the zero gains.
    if (p.threshold == 0) p.threshold = 20;
    if (p.word16 == 0) p.word16 = 100;
    if (p.modeMGain[0] == 0) p.modeMGain[0] = 6;
    if (p.modeMGain[1] == 0) p.modeMGain[1] = 6;
    for (int u = 0; u < 2 && r.ok(); ++u) {
      // The first gate of each pair stands for the probe, gate 0 for unit 0 and gate 2 for unit 1.
      // Without a probe type, code 0 is passed on instead of the stored code.
      const StructSondeArchive& first = b->gates[2 * u];
      if (const char* bad = modeMSettingOutOfRange(p.modeM, p.modeMValue[u], p.modeMGain[u],
                                                   first.probeType != 0 ? first.probeCode : 0)) {
        fprintf(stderr, "configuration: unit %d: %s out of range\n", u, bad);
        r.refuse("configuration: the M-mode settings are out of range",
                 std::string("the M-mode ") + bad + " of probe " + std::to_string(u + 1) + " is out of range");
      }
    }
  }
  // A refusal brings its own sentence; an empty one is reported as a file that ended too early.
  if (!r.ok() && why) *why = r.failure().empty() ? "the file ends before the configuration is complete" : r.failure();
  return r.ok() ? 0 : -1;
}

// Reads the mode word first because the block cannot be laid out without it. Both readers work on
// the same stream, so the block starts right after that word.
int readConfigurationPreset(FILE* file, const char* path, uint32_t* mode, ConfigurationBlock* block,
                            std::string* why, long end) {
  RecordReader r(file, end);
  const bool read = r.u32(mode, "Error read mode config") && readConfigurationBlock(file, *mode, block, r.end(), why) == 0;
  if (!read) {
    std::fprintf(stderr, "%s: malformed configuration\n", path);
    return -1;
  }
  // This check is here and not in readConfigurationBlock because in an archive further records
  // follow the block.
  if (r.remaining() != 0) {
    std::fprintf(stderr, "%s: %ld bytes after the configuration\n", path, r.remaining());
    if (why) *why = std::to_string(r.remaining()) + " bytes follow the configuration";
    return -1;
  }
  return 0;
}
