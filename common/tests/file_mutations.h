// Seeded damage of a good file for the reader tests: truncations, inserted
// and removed bytes at every boundary the caller names, counts and sizes set
// to 0, -1 and huge, out-of-range table indices, names that climb out of
// their folder, and a fixed number of random byte changes. The same seed
// gives the same variants on every run.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace mutation {

struct Variant {
  std::string what;  // for the failure message
  std::string bytes;
};

struct Plan {
  std::vector<size_t> boundaries;  // where sections, records and counts begin
  std::vector<size_t> words;       // 32-bit counts and sizes
  std::vector<std::pair<size_t, std::vector<uint8_t>>> indices;  // one-byte table indices and the values to try
  std::vector<std::pair<size_t, size_t>> names;                  // name fields: offset, width
  int randomChanges = 48;
  uint32_t seed = 2112;
};

// The section headers ("TAG\0", type, size) of a tagged file: each header is
// a boundary and its size word a size.
inline void addTaggedSections(const std::string& good, Plan& plan) {
  static const char kTag[4] = {'T', 'A', 'G', '\0'};
  for (size_t at = good.find(std::string(kTag, 4)); at != std::string::npos;
       at = good.find(std::string(kTag, 4), at + 1)) {
    plan.boundaries.push_back(at);
    plan.boundaries.push_back(at + 12);
    plan.words.push_back(at + 8);
  }
}

inline std::vector<Variant> variants(const std::string& good, const Plan& plan) {
  std::vector<Variant> out;
  auto add = [&](std::string what, std::string bytes) { out.push_back({std::move(what), std::move(bytes)}); };
  std::vector<size_t> cuts = plan.boundaries;
  cuts.push_back(0);
  cuts.push_back(good.size());
  for (size_t at : cuts) {
    if (at > good.size()) continue;
    const std::string where = " at " + std::to_string(at);
    add("cut" + where, good.substr(0, at));
    if (at > 0) add("cut one short" + where, good.substr(0, at - 1));
    for (size_t n : {size_t(1), size_t(4)}) {
      add("inserted " + std::to_string(n) + where, good.substr(0, at) + std::string(n, '\x5A') + good.substr(at));
      if (at + n <= good.size()) add("removed " + std::to_string(n) + where, good.substr(0, at) + good.substr(at + n));
    }
  }
  for (size_t at : plan.words) {
    if (at + 4 > good.size()) continue;
    for (uint32_t v : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x10000u}) {
      std::string b = good;
      std::memcpy(&b[at], &v, 4);
      add("word " + std::to_string(v) + " at " + std::to_string(at), std::move(b));
    }
  }
  for (const auto& [at, values] : plan.indices) {
    if (at >= good.size()) continue;
    for (uint8_t v : values) {
      std::string b = good;
      b[at] = static_cast<char>(v);
      add("index " + std::to_string(v) + " at " + std::to_string(at), std::move(b));
    }
  }
  for (const auto& [at, width] : plan.names) {
    if (at + width > good.size()) continue;
    for (const char* name : {"../../../../x", "a/b", "..", ".", "", "a\nb"}) {
      std::string b = good;
      std::memset(&b[at], 0, width);
      std::memcpy(&b[at], name, std::min(width - 1, std::strlen(name)));
      add(std::string("name \"") + name + "\" at " + std::to_string(at), std::move(b));
    }
  }
  std::mt19937 random(plan.seed);
  for (int k = 0; k < plan.randomChanges && !good.empty(); ++k) {
    std::string b = good;
    const size_t at = random() % good.size();
    const uint32_t value = random();
    switch (value % 4) {
      case 0: b[at] = static_cast<char>(value >> 8); break;
      case 1: b.insert(at, 1 + (value >> 8) % 7, static_cast<char>(value >> 16)); break;
      case 2: b.erase(at, 1 + (value >> 8) % 7); break;
      default: b.resize(at); break;
    }
    add("random change " + std::to_string(k) + " at " + std::to_string(at), std::move(b));
  }
  return out;
}

}  // namespace mutation
