// The rules by which each kind of setting is shown, given a new value and
// found damaged.
#include "store/values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "platform/bytes.h"
#include "platform/letters.h"
#include "store/image.h"
#include "store/quoting.h"

namespace yako {

namespace {

namespace acc = field::acc;

// A whole number: an optional sign, then one to six digits and nothing else.
bool NumberOf(std::string_view text, long& value) {
  // A lone "-" or "+" loses its sign here and then fails as empty. Only one sign is taken off, so
  // "--5" fails at the digit test.
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (negative || text[0] == '+')) text.remove_prefix(1);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Six digits at most keep the number within 999999, so from_chars cannot overflow and its result
  // needs no check. Leading zeros count too: "0000001" is refused. On failure value is left as it
  // was.
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), digit)) return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (negative) value = -value;
  return true;
}

// --- The kinds -----------------------------------------------------------------------------

int8_t ByteAt(const uint8_t* at) { return static_cast<int8_t>(at[0]); }
// The two bytes are read as a signed number, so FF FF is -1. Levels and counts both go through
// here, and their fault rules can therefore meet negative numbers.
int16_t LevelAt(const uint8_t* at) { return static_cast<int16_t>(GetLE16(at)); }

// The number a value is given by: the shown one for words numbered from 1.
long NumberFor(const WordList& words, int value) { return words.numbered ? value + 1L : value; }

std::string OfferedWords(const WordList& words) {
  const std::string numbers = std::to_string(NumberFor(words, 0)) + " to " +
                              std::to_string(NumberFor(words, words.count - 1));
  if (words.numbered) return numbers;
  // A short list and the colours' names are given whole: nobody guesses a colour's name.
  std::string list;
  if (words.count <= 4 || words.word == kColorNames.word) {
    for (int k = 0; k < words.count; ++k) list += (k ? ", " : "") + std::string(words.word[k]);
  } else {
    list = std::string(words.word[0]) + " to " + words.word[words.count - 1];
  }
  return list + " (or " + numbers + ")";
}

// Reads one byte less than the slot, so a slot without a terminating zero shows its first 45
// characters. PathFault reads all 46 and reports it.
std::string ShownPath(const Setting&, const uint8_t* at) {
  const std::string text = SlotText(at, kPathSlotSize - 1);
  return text.empty() ? ".\\" : text;
}

std::string ShownFileName(const Setting&, const uint8_t* at) { return SlotText(at, kFileNameWidth); }

// Whatever is not 0 shows as the second word, so a stored 5 shows as Yes. The 5 is lost in that,
// which is why ExactValueText compares bytes and FlagFault looks at the stored number.
std::string ShownFlag(const Setting& s, const uint8_t* at) { return s.words->word[ByteAt(at) != 0 ? 1 : 0]; }

// A byte without a word shows as its number, moved up by one for lists numbered from 1, so that
// the number shown is the one WordIndex takes.
std::string ShownWord(const Setting& s, const uint8_t* at) {
  const char* word = WordOf(*s.words, ByteAt(at));
  return word ? word : std::to_string(NumberFor(*s.words, ByteAt(at)));
}

std::string ShownLevel(const Setting&, const uint8_t* at) { return std::to_string(LevelAt(at)); }

std::string ShownLetters(const Setting&, const uint8_t* at) {
  // One place for each attribute letter and one for the terminating zero.
  char letters[kAttributeLetters + 1];
  return decodeaccess(GetLE32(at), letters);
}

std::string ShownBytes(const Setting& s, const uint8_t* at) { return HexText(at, static_cast<size_t>(s.length)); }

std::string ShownCount(const Setting&, const uint8_t* at) { return std::to_string(LevelAt(at)); }

// A control byte anywhere in a value given as text, or "".
std::string ControlTrouble(std::string_view text) {
  // Only the first control byte is named. It is escaped, because the message may go to a terminal:
  // a tab comes out as \x09.
  const auto bad = std::find_if(text.begin(), text.end(), IsControl);
  if (bad == text.end()) return "";
  return "a value cannot hold a control byte (" + ByteEscape(static_cast<unsigned char>(*bad)) + ")";
}

std::string PutPath(const Setting&, std::string_view text, uint8_t* at) {
  // The backslash the editor adds may be given too.
  if (text.empty()) return "";  // the slot stays empty, as in a new file (the editor reads it as ".\\")
  const size_t most = kPathWidth + (text.back() == '\\' ? 1 : 0);
  if (text.size() > most)
    return "a path has at most " + std::to_string(kPathWidth) + " characters before its trailing backslash";
  char given[kPathWidth + 2] = {};  // the longest path taken, its backslash and a zero
  std::copy(text.begin(), text.end(), given);
  StoreDirectory(reinterpret_cast<char*>(at), given);
  return "";
}

// A character of a DOS file name besides letters and digits (and the upper
// half, DOS characters of their own).
bool IsNameCharacter(char c) {
  // std::isalnum is undefined for a negative char, so the byte is made unsigned first.
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || byte >= 0x80 || std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// An 8.3 name: one to eight name characters, then at most a dot and three more.
bool IsShortName(std::string_view text) {
  // The name is split at its first dot. A second dot ends up in the extension and is no name
  // character there, so "A.B.C" is refused, while "README." passes with an empty extension.
  const size_t dot = text.find('.');
  const std::string_view base = text.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
         std::all_of(base.begin(), base.end(), IsNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), IsNameCharacter);
}

std::string PutFileName(const Setting&, std::string_view text, uint8_t* at) {
  // An empty text is taken and leaves the slot empty: no file name. Longer names are refused here
  // instead of being cut by StoreFileName.
  if (!text.empty() && !IsShortName(text))
    return Quoted(text) + " is no DOS file name: at most 8 letters, digits or !#$%&'()-@^_`{}~, a dot and 3 more";
  StoreFileName(reinterpret_cast<char*>(at), std::string(text).c_str());
  return "";
}

// Where the first "grey" of a text begins, in any case, or npos.
size_t GreyAt(std::string_view text) {
  constexpr std::string_view kGrey = "grey";
  for (size_t at = 0; at + kGrey.size() <= text.size(); ++at)
    if (EqualNoCase(text.substr(at, kGrey.size()), kGrey)) return at;
  return std::string_view::npos;
}

// Whether two words are the same as words are compared: in any case, and
// the first "grey" of each spelt "gray", as the colours' names have it.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t at = 0;
  while (at < a.size() && LowerAtoZ(a[at]) == LowerAtoZ(b[at])) ++at;
  if (at == a.size()) return true;
  // Else only an "e" against an "a" may be a "grey" against a "gray".
  if (std::min(LowerAtoZ(a[at]), LowerAtoZ(b[at])) != 'a' || std::max(LowerAtoZ(a[at]), LowerAtoZ(b[at])) != 'e')
    return false;
  const size_t grey_a = GreyAt(a), grey_b = GreyAt(b);
  const auto letter = [](std::string_view text, size_t grey, size_t at) {
    return grey != std::string_view::npos && at == grey + 2 ? 'a' : LowerAtoZ(text[at]);
  };
  for (size_t k = 0; k < a.size(); ++k)
    if (letter(a, grey_a, k) != letter(b, grey_b, k)) return false;
  return true;
}

// The value a word or a number for it stands for; -1 when none.
int WordIndex(const WordList& words, std::string_view text) {
  for (int k = 0; k < words.count; ++k)
    if (SameWord(text, words.word[k])) return k;
  long number = 0;
  if (!NumberOf(text, number)) return -1;
  const long value = words.numbered ? number - 1 : number;
  return value >= 0 && value < words.count ? static_cast<int>(value) : -1;
}

std::string PutWord(const Setting& s, std::string_view text, uint8_t* at) {
  const int value = WordIndex(*s.words, text);
  if (value < 0) return Quoted(text) + " is not one of " + OfferedWords(*s.words);
  at[0] = static_cast<uint8_t>(value);
  return "";
}

std::string LevelRange() { return std::to_string(kLowestLevel) + " to " + std::to_string(kHighestLevel); }

// Checks one level by itself. Whether a minimum lies above its maximum depends on a second
// setting, which this rule does not see; LevelFault compares the two in the file.
std::string PutLevel(const Setting&, std::string_view text, uint8_t* at) {
  long level = 0;
  if (!NumberOf(text, level) || level < kLowestLevel || level > kHighestLevel)
    return Quoted(text) + " is no access level: a number from " + LevelRange();
  PutLE16(at, static_cast<uint16_t>(level));
  return "";
}

std::string PutCount(const Setting&, std::string_view text, uint8_t* at) {
  long count = 0;
  if (!NumberOf(text, count) || count < INT16_MIN || count > INT16_MAX)
    return Quoted(text) + " is no count: a number from " + std::to_string(INT16_MIN) + " to " +
           std::to_string(INT16_MAX);
  // The cast keeps the bits of a negative count: -1 becomes FF FF, which LevelAt reads back as -1.
  // Such a count is taken here, so that a shown one can be put back, and CountFault reports it.
  PutLE16(at, static_cast<uint16_t>(count));
  return "";
}

std::string PutLetters(const Setting&, std::string_view text, uint8_t* at) {
  // A copy, so that encodeaccess gets a terminated buffer of its own and not the caller's text.
  std::string letters(text);
  // The letters may come in any order and either case. With 24 letters the first one refused is Y,
  // so "zyx" fails at its z.
  if (!EqualNoCase(letters, "ALL"))
    for (char c : letters)
      if (std::toupper(static_cast<unsigned char>(c)) < 'A' ||
          std::toupper(static_cast<unsigned char>(c)) >= 'A' + kAttributeLetters)
        return Quoted(text) + " is no set of attribute letters: letters A to X, or ALL";
  PutLE32(at, encodeaccess(letters.data()));
  return "";
}

// A run shorter than the range is taken: the bytes behind it stay zero, as CleanBytes left them.
// The form in braces is stricter and wants the full length.
std::string PutBytes(const Setting& s, std::string_view text, uint8_t* at) {
  std::vector<uint8_t> bytes;
  if (!HexBytes(text, bytes)) return Quoted(text) + " is no run of hex bytes";
  // Has to come before the copy, because the buffer behind `at` is just s.length bytes long.
  if (bytes.size() > static_cast<size_t>(s.length))
    return std::to_string(bytes.size()) + " bytes given for a range of " + std::to_string(s.length);
  std::copy(bytes.begin(), bytes.end(), at);
  return "";
}

std::string NoFault(const Setting&, const uint8_t*) { return ""; }

std::string PathFault(const Setting&, const uint8_t* at) {
  // Reads the whole slot, so a text of 46 characters means that no byte in it is zero. An empty
  // slot passes both tests, as a new file has it.
  const std::string text = SlotText(at, kPathSlotSize);
  if (text.size() == static_cast<size_t>(kPathSlotSize))
    return "the path has no terminating zero in its " + std::to_string(kPathSlotSize) + " bytes";
  if (!text.empty() && text.back() != '\\') return "the path " + Quoted(text) + " does not end with a backslash";
  return "";
}

std::string FileNameFault(const Setting&, const uint8_t* at) {
  // One character past the width is read: finding 13 of them means that the terminating zero is
  // not in its place.
  if (SlotText(at, kFileNameWidth + 1).size() > static_cast<size_t>(kFileNameWidth))
    return "the file name is longer than " + std::to_string(kFileNameWidth) + " characters";
  return "";
}

// Declared ahead because of a circle: ShownAt needs kRules, kRules names the fault functions, and
// these call NotOneOf, which needs ShownAt.
std::string ShownAt(const Setting& s, const uint8_t* at);

// "holds 5 (shown as Yes), not one of No, Yes (or 0 to 1)"
std::string NotOneOf(const Setting& s, long stored, const std::string& offered, const uint8_t* at) {
  const std::string shown = ShownAt(s, at);
  std::string text = "holds " + std::to_string(stored);
  if (shown != std::to_string(stored)) text += " (shown as " + shown + ")";
  return text + ", not one of " + offered;
}

std::string FlagFault(const Setting& s, const uint8_t* at) {
  return ByteAt(at) == 0 || ByteAt(at) == 1 ? "" : NotOneOf(s, ByteAt(at), OfferedWords(*s.words), at);
}

std::string WordFault(const Setting& s, const uint8_t* at) {
  return WordOf(*s.words, ByteAt(at)) ? "" : NotOneOf(s, ByteAt(at), OfferedWords(*s.words), at);
}

// The minimum level of the record whose maximum this is, or null.
const Setting* MinimumOf(const Setting& maximum) {
  // Levels repeat in records of one size, so the remainder of the distance from the first record
  // tells which field this is. A minimum gives another remainder and so null.
  if ((maximum.offset - kAccessOffset) % static_cast<long>(kAccessRecordSize) != static_cast<long>(acc::maxlevel))
    return nullptr;
  return SettingAt(maximum.offset - static_cast<long>(acc::maxlevel - acc::minlevel));
}

std::string LevelFault(const Setting& s, const uint8_t* at) {
  const int level = LevelAt(at);
  if (level < kLowestLevel || level > kHighestLevel) return NotOneOf(s, level, LevelRange(), at);
  // A maximum below its minimum: the security screen never leaves one.
  const Setting* minimum = MinimumOf(s);
  // Steps back from the maximum to its minimum, so `at` must point into the whole file and not at
  // a copy of the one setting. Without a minimum the distance is 0 and low stays at `at`.
  const uint8_t* low = at - (s.offset - (minimum ? minimum->offset : s.offset));
  // Equal levels are in order. A minimum of 50 with a maximum of 20 is reported at the maximum,
  // naming the minimum's key.
  if (!minimum || level >= LevelAt(low)) return "";
  return "the maximum " + std::to_string(level) + " is below the minimum " + std::to_string(LevelAt(low)) + " (" +
         std::string(minimum->key) + ")";
}

std::string CountFault(const Setting&, const uint8_t* at) {
  const int count = LevelAt(at);
  return count >= 0 ? "" : "holds " + std::to_string(count) + ", below 0";
}

std::string LettersFault(const Setting&, const uint8_t* at) {
  const uint32_t set = GetLE32(at);
  // Bits outside the attribute letters have no letter to show them, so the message gives the whole
  // number in hex.
  if ((set & ~kAllAttributes) == 0) return "";
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(set));
  return std::string("holds ") + hex + ", with bits that are no letter A to X";
}

// What a kind needs: shown reads the bytes, put writes a text into a zeroed buffer of the
// setting's length, fault judges the bytes in place. put and fault return "" when all is well.
struct KindRules {
  Kind kind;
  std::string (*shown)(const Setting&, const uint8_t*);
  std::string (*put)(const Setting&, std::string_view, uint8_t*);
  std::string (*fault)(const Setting&, const uint8_t*);
};

// RulesOf takes the kind's value as the index, so the rows must stand in the order of Kind. A new
// kind needs its row here and its name in KindName.
constexpr KindRules kRules[] = {
    {Kind::kUnused, ShownBytes, PutBytes, NoFault},
    {Kind::kPath, ShownPath, PutPath, PathFault},
    {Kind::kFileName, ShownFileName, PutFileName, FileNameFault},
    {Kind::kYesNo, ShownFlag, PutWord, FlagFault},
    {Kind::kTwoWords, ShownFlag, PutWord, FlagFault},
    {Kind::kStep, ShownWord, PutWord, WordFault},
    {Kind::kColor, ShownWord, PutWord, WordFault},
    {Kind::kLevel, ShownLevel, PutLevel, LevelFault},
    {Kind::kLetters, ShownLetters, PutLetters, LettersFault},
    {Kind::kCount, ShownCount, PutCount, CountFault},
};

// Every kind has its rules, at the place its value gives.
constexpr bool EachKindInItsPlace() {
  for (size_t k = 0; k < std::size(kRules); ++k)
    if (kRules[k].kind != static_cast<Kind>(k)) return false;
  // Kind::kCount is a kind of its own, the last one, and not the number of kinds. The table
  // therefore has one row more than its value.
  return std::size(kRules) == static_cast<size_t>(Kind::kCount) + 1;
}
static_assert(EachKindInItsPlace());

const KindRules& RulesOf(const Setting& s) { return kRules[static_cast<size_t>(s.kind)]; }
std::string ShownAt(const Setting& s, const uint8_t* at) { return RulesOf(s).shown(s, at); }

// Room for the bytes of one setting: in place for all but the long unused
// ranges, so that a value is tried without asking for memory.
class SettingBytes {
 public:
  explicit SettingBytes(const Setting& s) : size_(static_cast<size_t>(s.length)) {
    if (size_ > sizeof inside_) outside_.resize(size_);
  }
  uint8_t* data() { return size_ > sizeof inside_ ? outside_.data() : inside_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  uint8_t inside_[64] = {};
  std::vector<uint8_t> outside_;
};

// The bytes a value given as text stands for, put onto a clean slot: the
// whole of the setting's bytes, nothing of what they held before.
std::string CleanBytes(const Setting& s, std::string_view text, SettingBytes& bytes) {
  std::fill_n(bytes.data(), bytes.size(), 0);
  if (std::string trouble = ControlTrouble(text); !trouble.empty()) return trouble;
  return RulesOf(s).put(s, text, bytes.data());
}

// "{05}": a setting's stored bytes, in hex within braces.
bool IsExactForm(std::string_view text) { return text.size() >= 2 && text.front() == '{' && text.back() == '}'; }

// The length must match exactly, since these bytes replace all of the setting's. "{05}" fits a
// setting of one byte and is refused for a level, which has two.
std::string ExactBytes(const Setting& s, std::string_view text, std::vector<uint8_t>& bytes) {
  if (!HexBytes(text.substr(1, text.size() - 2), bytes) || bytes.size() != static_cast<size_t>(s.length))
    return Quoted(text) + " is not the setting's " + std::to_string(s.length) + (s.length == 1 ? " byte" : " bytes") +
           " in hex within braces";
  return "";
}

// Bytes as their hex runs in braces, as a value that no word names is given.
std::string BracedHex(const uint8_t* at, size_t n) {
  std::string out = "{";
  out += HexText(at, n);
  out += '}';
  return out;
}

}  // namespace

// --- Interface ---------------------------------------------------------------------------------

std::string SlotText(const uint8_t* at, int most) {
  const char* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, static_cast<size_t>(most)));
}

std::string RangeText(long first, long end) {
  return "bytes " + std::to_string(first) + "-" + std::to_string(end - 1);
}

// The slot must have 46 bytes and must not overlap text, because of the memcpy. The result always
// ends in a backslash and a zero.
void StoreDirectory(char* slot, const char* text) {
  constexpr int kSlotText = kPathSlotSize - 1;  // characters a slot holds besides its zero
  int length = static_cast<int>(strnlen(text, kSlotText));
  std::memcpy(slot, text, length);
  // An empty text becomes "." and gets its backslash below. This also makes length at least 1,
  // which the look at slot[length - 1] relies on.
  if (length == 0) slot[length++] = '.';
  if (slot[length - 1] != '\\') {
    // 45 characters without a backslash are cut to 44, so the backslash takes index 44 and the
    // zero index 45, the last byte of the slot.
    if (length > kSlotText - 1) length = kSlotText - 1;
    slot[length++] = '\\';
  }
  slot[length] = 0;
  UpperCaseAtoZ(slot, static_cast<size_t>(length));
}

void StoreFileName(char* name, const char* text) {
  const size_t length = strnlen(text, kFileNameWidth);
  std::memcpy(name, text, length);
  name[length] = 0;
  UpperCaseAtoZ(name, length);
}

std::string ValueText(const Setting& s, const std::vector<uint8_t>& file) {
  return RulesOf(s).shown(s, file.data() + s.offset);
}

std::string ExactValueText(const Setting& s, const std::vector<uint8_t>& file) {
  const std::string shown = ValueText(s, file);
  if (s.kind == Kind::kUnused) return shown;
  const uint8_t* at = file.data() + s.offset;
  const auto gives_these_bytes = [&](std::string_view text) {
    SettingBytes clean(s);
    return CleanBytes(s, text, clean).empty() && std::equal(clean.data(), clean.data() + clean.size(), at);
  };
  if (s.kind == Kind::kLevel && !LevelFault(s, at).empty()) return BracedHex(at, static_cast<size_t>(s.length));
  if (gives_these_bytes(shown)) return shown;
  // An empty path slot, as a new file has it, shows as ".\" but is given as "".
  if (gives_these_bytes("")) return "";
  return BracedHex(at, static_cast<size_t>(s.length));
}

std::string PutValue(const Setting& s, std::string_view text, std::vector<uint8_t>& file) {
  if (IsExactForm(text)) {
    std::vector<uint8_t> bytes;
    const std::string error = ExactBytes(s, text, bytes);
    if (error.empty()) std::copy(bytes.begin(), bytes.end(), file.begin() + s.offset);
    return error;
  }
  SettingBytes bytes(s);
  const std::string error = CleanBytes(s, text, bytes);
  if (error.empty()) std::copy(bytes.data(), bytes.data() + bytes.size(), file.begin() + s.offset);
  return error;
}

bool GivenExactly(std::string_view text) { return IsExactForm(text); }

std::string PutUnusedBytes(long offset, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& file) {
  const Setting* s = SettingAt(offset);
  const long end = offset + static_cast<long>(bytes.size());
  // end is one past the last byte. A range from 230 with 282 bytes takes bytes up to an end of
  // 512, and one byte more is refused, even where another setting follows.
  if (!s || s->kind != Kind::kUnused || end > s->offset + s->length)
    return RangeText(offset, end) + " do not lie in one unused range";
  std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
  return "";
}

std::string KindName(const Setting& s) {
  constexpr const char* kNames[] = {"bytes", "path", "file name", "yes/no", "word", "word", "colour", "level",
                                    "letters", "count"};
  // The names are picked by the kind's value, in the same order as kRules; this catches a missing
  // or surplus name but not two that are swapped.
  static_assert(std::size(kNames) == static_cast<size_t>(Kind::kCount) + 1);
  return kNames[static_cast<size_t>(s.kind)];
}

std::string OfferedValues(const Setting& s) {
  switch (s.kind) {
    case Kind::kUnused: return std::to_string(s.length) + (s.length == 1 ? " byte in hex" : " bytes in hex");
    case Kind::kPath: return "a path of at most " + std::to_string(kPathWidth) + " characters and its backslash";
    case Kind::kFileName: return "an 8.3 file name, or none";
    case Kind::kColor: break;  // every name: a script offers them
    case Kind::kLevel: return std::to_string(kLowestLevel) + "-" + std::to_string(kHighestLevel);
    case Kind::kLetters: return "A-X or ALL";
    case Kind::kCount: return "a number, 0: the host's highest node";
    default: break;
  }
  std::string words;
  for (int k = 0; k < s.words->count; ++k) {
    if (k) words += '|';
    words += s.words->word[k];
  }
  return words;
}

std::string StoredFault(const Setting& s, const std::vector<uint8_t>& file) {
  return RulesOf(s).fault(s, file.data() + s.offset);
}


}  // namespace yako
