// The settings of "YAKO.CFG", one byte each, named by their offset.
#include "store/settings.h"

#include <array>
#include <cstdio>

namespace yako {

namespace {

constexpr int kFileSize = 4096;

struct ByteKeys {
  std::array<char[10], kFileSize> names;
  std::array<Setting, kFileSize> settings;
  ByteKeys() {
    for (int i = 0; i < kFileSize; ++i) {
      std::snprintf(names[i], sizeof names[i], "byte.%04d", i);
      settings[i] = Setting{names[i], i, 1};
    }
  }
};

const ByteKeys& byte_keys() {
  static const ByteKeys keys;
  return keys;
}

// A byte as the lines show it; "-" where the image has none.
std::string byte_text(const std::vector<uint8_t>& image, size_t i) {
  return i < image.size() ? std::to_string(image[i]) : "-";
}

bool tails_differ(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  if (before.size() != after.size()) return true;
  for (size_t i = kFileSize; i < before.size(); ++i)
    if (before[i] != after[i]) return true;
  return false;
}

}  // namespace

const Setting* SettingAt(long offset) {
  if (offset < 0 || offset >= kFileSize) return nullptr;
  return &byte_keys().settings[static_cast<size_t>(offset)];
}

std::vector<std::string> DiffLines(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < static_cast<size_t>(kFileSize); ++i) {
    const std::string was = byte_text(before, i), now = byte_text(after, i);
    if (was != now) lines.push_back(std::string(SettingAt(static_cast<long>(i))->key) + ": " + was + " -> " + now);
  }
  if (tails_differ(before, after))
    lines.push_back("length: " + std::to_string(before.size()) + " -> " + std::to_string(after.size()));
  return lines;
}

}  // namespace yako
