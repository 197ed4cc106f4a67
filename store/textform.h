// "YAKO.CFG" as text: an INI-style file with the text form's version on its
// first line, one [section] per screen record, "key = value" in the screens'
// words under a comment naming the screen and line, and the bytes no screen
// shows as hex lines in [unused]. Writing it from the file's bytes, and
// applying a text, or --set's "KEY=VALUE" arguments, to them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yako {

constexpr int kTextFormVersion = 1;

// Whether a key is `name` or lies under it ("public.room_c.tearbar" under
// "public.room_c" and "public"); every key lies under "".
bool KeyUnder(std::string_view key, std::string_view name);
// Whether a name is a section of the text form ("public.room_c", "public",
// "unused"), in any case.
bool IsSection(std::string_view name);
// The text form of a section and the sections under it, as importable as the
// whole text.
std::string SectionText(const std::vector<uint8_t>& file, std::string_view section);

// A text without the byte order mark of UTF-8, which some editors put first.
std::string_view WithoutByteOrderMark(std::string_view text);

// Whether file bytes begin as the text form does.
bool IsTextForm(const std::vector<uint8_t>& bytes);

// The text form of file bytes (4096 of them or more). Each note becomes a
// comment line after the version line.
std::string ExportText(const std::vector<uint8_t>& file, const std::vector<std::string>& notes);

// Where an assignment was given: a line of a text, whose name all its lines
// share ("NAME:LINE"), or a place told in words of its own ("--set ARG").
struct GivenAt {
  GivenAt(std::string text) : name(std::make_shared<const std::string>(std::move(text))) {}
  GivenAt(std::shared_ptr<const std::string> text_name, int text_line) : name(std::move(text_name)), line(text_line) {}
  std::shared_ptr<const std::string> name;
  int line = 0;  // 0: the name tells it all
};
// "NAME:LINE", or the name.
std::string WhereText(const GivenAt& at);

// One "key = value" of a text or of --set: the full key in lower case, the
// value as written, and where it was given.
struct Assignment {
  GivenAt where;
  std::string key;
  std::string value;
};

// Why a document is no text at all, or "": it holds a zero byte (a binary
// file such as YAKO.CFG), or its first line that is not blank nor a comment
// is neither a [section] nor a "key = value" line.
std::string NotTextTrouble(std::string_view text);

// The assignments of a text named `name`; what is wrong with its lines is
// added to errors as "NAME:LINE: what".
std::vector<Assignment> ReadTextForm(std::string_view text, const std::string& name, std::vector<std::string>& errors);
// The assignments of --set's arguments, each "KEY=VALUE".
std::vector<Assignment> ReadSetArguments(const std::vector<std::string>& args, std::vector<std::string>& errors);

// Applies assignments to file bytes (4096 of them or more) through the rules
// of each setting (store/values.h); the length and the bytes past 4095 are
// the text's when it gives them, else the file's own. A level range whose
// minimum ends above its maximum is an error naming both, unless one of them
// was given as stored bytes ("{...}"). Every error is added to errors as
// "WHERE: what"; when there is any, given before or found now, the bytes stay
// as they were.
void ApplyAssignments(const std::vector<Assignment>& list, std::vector<uint8_t>& file,
                      std::vector<std::string>& errors);

}  // namespace yako
