// A storm of random keys and clicks through the whole program: nothing may
// crash, hang or draw off the screen, and the image may change only in the
// fields the screens edit.
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/screens.h"
#include "app/entry.h"
#include "store/image.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

// The image as the file holds it (the ranges the editor never touches stay zero).
std::vector<uint8_t> Snapshot() {
  std::vector<uint8_t> b(4096, 0);
  for (int k = 0; k < 5; ++k) std::memcpy(&b[46 * k], pathnames[k], 46);
  PutLE16(&b[512], static_cast<uint16_t>(totalnodes));
  std::memcpy(&b[523], switches, 20);
  std::memcpy(&b[575], colors, 14);
  for (int k = 0; k < 32; ++k) encode(access[k], &b[1024 + 32 * k]);
  for (int k = 0; k < 16; ++k) encode(publicroomprefs[k], &b[2048 + 64 * k]);
  for (int k = 0; k < 16; ++k) encode(yakoroomprefs[k], &b[3072 + 64 * k]);
  return b;
}

// Bytes some screen may change.
std::vector<bool> EditableBytes() {
  std::vector<bool> m(4096, false);
  auto mark = [&](int from, int len) {
    for (int i = from; i < from + len; ++i) m[static_cast<size_t>(i)] = true;
  };
  mark(0, 230);  // paths 0-4
  for (int sw : {0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 13, 14}) mark(523 + sw, 1);
  for (int k = 0; k <= 22; ++k) mark(1024 + 32 * k, 21);  // flag, levels, four sets
  for (int k = 0; k <= 11; ++k) {
    const int r = 2048 + 64 * k;
    mark(r + 0, 6);    // the six flags
    mark(r + 15, 1);   // review method
    mark(r + 16, 8);   // colours 0-7
    mark(r + 28, 16);  // action flags, action word file
  }
  for (int k = 0; k <= 8; ++k) {
    const int r = 3072 + 64 * k;
    mark(r + 0, 5);   // use-default and four permissions
    mark(r + 16, 7);  // colours 0-6
    mark(r + 26, 1);  // room type
  }
  return m;
}

// Defaults as a new file gets them, with paths and node count filled in.
void DemoImage() {
  ResetImage();
  for (int k = 0; k < 5; ++k) std::strcpy(pathnames[k], ".\\");
  std::strcpy(pathnames[2], "C:\\YAKO\\ACTION\\");
  totalnodes = 4;
  std::memcpy(switches, flagset, 20);
  for (auto& a : access) {
    a.usedefault = 1;
    a.maxlevel = 255;
  }
  const int8_t pubcol[8] = {10, 11, 14, 15, 7, 10, 13, 13};
  for (auto& p : publicroomprefs) {
    p.usedefault = p.express_exit = p.allow_replies = p.allow_whisper = p.allow_invite = 1;
    p.delete_empty = p.review_method = p.useaction = p.actioncomments = p.tearbar = 1;
    std::memcpy(p.colors, pubcol, 8);
    std::strcpy(p.actionwords, "YAKOACT.SYS");
  }
  const int8_t clubcol[7] = {15, 13, 12, 11, 10, 9, 15};
  for (int k = 0; k < 16; ++k) {
    auto& c = yakoroomprefs[k];
    c.usedefault = c.express_exit = c.allow_replies = c.allow_whisper = c.allow_invite = 1;
    c.delete_empty = 1;
    std::memcpy(c.colors, clubcol, 7);
    c.roomtype = clubyakorooms[k];
  }
}

// Every stored value out of its range; the bytes no screen shows carry one
// pattern per table, so copying the default record over another keeps them.
void DamagedImage() {
  for (int k = 0; k < 10; ++k) std::memset(pathnames[k], 'P' + k, 46);  // no terminators
  totalnodes = -7;
  for (int i = 0; i < 20; ++i) switches[i] = static_cast<int8_t>(-100 + 13 * i);
  for (int i = 0; i < 14; ++i) colors[i] = static_cast<int8_t>(100 + i);
  for (int k = 0; k < 32; ++k) {
    auto& a = access[k];
    a.usedefault = static_cast<int8_t>(k % 3 ? -5 : 0);
    a.minlevel = static_cast<int16_t>(-32000 + k);
    a.maxlevel = static_cast<int16_t>(31000 - k);
    a.required_attr = 0xFFFFFFFFu;
    a.exclude_attr = 0x80000001u;
    a.required_pref = 0x01FFFFFEu;
    a.exclude_pref = 0xDEADBEEFu;
    std::memset(a.reserved, 0xA5, sizeof a.reserved);
  }
  for (int k = 0; k < 16; ++k) {
    auto& p = publicroomprefs[k];
    std::memset(&p, 0, sizeof p);
    p.usedefault = static_cast<int8_t>(k % 2 ? 77 : 0);
    p.express_exit = p.allow_replies = p.allow_whisper = p.allow_invite = -1;
    p.delete_empty = 9;
    std::memset(p.common, 0x3C, sizeof p.common);
    p.review_method = -9;
    for (int i = 0; i < 12; ++i) p.colors[i] = static_cast<int8_t>(i < 8 ? -50 + 20 * i : 99);
    p.useaction = 3;
    p.actioncomments = -3;
    p.tearbar = 100;
    std::memset(p.actionwords, 'w', sizeof p.actionwords);
    std::memset(p.reserved, 0x5C, sizeof p.reserved);
  }
  for (int k = 0; k < 16; ++k) {
    auto& c = yakoroomprefs[k];
    std::memset(&c, 0, sizeof c);
    c.usedefault = static_cast<int8_t>(k % 2 ? -1 : 0);
    c.express_exit = c.allow_replies = c.allow_whisper = c.allow_invite = 42;
    c.delete_empty = 7;
    std::memset(c.common, 0x6E, sizeof c.common);
    for (int i = 0; i < 10; ++i) c.colors[i] = static_cast<int8_t>(i < 7 ? 16 + 30 * i : -99);
    c.roomtype = static_cast<int8_t>(k % 2 ? 100 : -100);
    std::memset(c.reserved4, 0x7E, sizeof c.reserved4);
  }
}

// One random input item as the terminal would send it.
void RandomItem(std::mt19937& rng, platform::ScriptedBackend& in) {
  static const std::vector<std::string> named = {
      "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[H", "\x1b[F", "\x1b[2~", "\x1b[3~",
      "\x1b[5~", "\x1b[6~", "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~", "\x1b[21~",
      "\x1b[23~", "\x1b[24~", "\x1b[1;2P", "\x1b[1;5C", "\x1b[Z", "\r", "\x7f", "\t", " ",
      "\x15", "\x05", "\x1bx", "\x1b[[A", "\xc3\xbc", "\x1b[1;3A"};
  const int pick = static_cast<int>(rng() % 100);
  if (pick < 2) {
    in.keys("\x1b");
  } else if (pick < 40) {
    in.keys(std::string(1, static_cast<char>("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-./\\:"[rng() % 67])));
  } else if (pick < 75) {
    in.keys(named[rng() % named.size()]);
  } else if (pick < 80) {
    in.keys(std::string(1, static_cast<char>(1 + rng() % 255)));
  } else {
    const int col = static_cast<int>(rng() % 80), row = static_cast<int>(rng() % 25);
    const int button = rng() % 10 == 0 ? 2 : (rng() % 20 == 0 ? 1 : 0);
    if (rng() % 4 == 0)
      in.press(col, row, button).move(static_cast<int>(rng() % 80), static_cast<int>(rng() % 25), button)
          .release(col, row, button);
    else
      in.click(col, row, button);
  }
}

class KeyStormTest : public ScreenTest {
 protected:
  void Storm(uint32_t seed, int items) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set YAKO_STORM_SEED to replay)");
    YCHelpPath = std::string(YAKO_BUILD_DIR) + "/";
    for (char& c : YCHelpPath)
      if (c == '/') c = '\\';
    std::mt19937 rng(seed);
    for (int i = 0; i < items; ++i) RandomItem(rng, input);
    const std::vector<uint8_t> before = Snapshot();
    const std::vector<bool> editable = EditableBytes();
    // The menu leaves on Esc; go back in until the whole storm has been read.
    int runs = 0;
    while (input.remaining() > 0 && runs < items) {
      DoProgram();
      ++runs;
      ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(input.remaining(), 0u);
    EXPECT_EQ(platform::stray_writes(), 0u);
    EXPECT_EQ(Line(25), std::string(80, ' '));
    const std::vector<uint8_t> after = Snapshot();
    int differing = 0, edited = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      if (editable[i])
        ++edited;
      else if (differing++ < 10)
        ADD_FAILURE() << "byte " << i << " changed from " << int(before[i]) << " to " << int(after[i]);
    }
    // A storm that reached the screens changes a good part of what they edit.
    EXPECT_GT(edited, 200);
    EXPECT_GT(runs, 100);
  }

  uint32_t Seed(uint32_t fallback) {
    const char* s = std::getenv("YAKO_STORM_SEED");
    return s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : fallback;
  }
};

TEST_F(KeyStormTest, DemoImageTakes100000RandomKeysAndClicks) {
  DemoImage();
  Storm(Seed(20261222), 100000);
}

TEST_F(KeyStormTest, DamagedImageTakes100000RandomKeysAndClicks) {
  DamagedImage();
  Storm(Seed(19950501), 100000);
}

}  // namespace
}  // namespace yako::test
