// helpc -o OUT SOURCE...: compiles the help sources (one entry each, see
// tools/lib/helpfile.h) into the help file OUT ("VOVEVID.ORE"). On any fault it
// names the source and line, writes nothing and removes an older OUT, so a
// failed build never leaves a stale help file behind.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/helpfile.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: helpc -o OUT SOURCE...\n");
  return 2;
}

bool read_whole(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return !in.bad();
}

int fail(const std::string& out, const std::string& message) {
  std::fprintf(stderr, "helpc: %s\n", message.c_str());
  std::remove(out.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o") {
      if (++i >= argc) return usage();
      out = argv[i];
    } else {
      sources.push_back(arg);
    }
  }
  if (out.empty() || sources.empty()) return usage();

  std::vector<yako::HelpEntry> entries;
  for (const std::string& path : sources) {
    std::string text;
    if (!read_whole(path, &text)) return fail(out, path + ": cannot be read");
    yako::HelpEntry entry;
    std::string error;
    if (!yako::ParseHelpSource(path, text, &entry, &error)) return fail(out, error);
    entries.push_back(entry);
  }

  std::string image;
  std::string error;
  if (!yako::BuildHelpFile(entries, &image, &error)) return fail(out, error);

  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(image.data(), static_cast<std::streamsize>(image.size()));
  file.close();
  if (!file) return fail(out, out + ": cannot be written");
  return 0;
}
