// The line editor: edits one text field in place on its screen line.
#pragma once
#include <cstdint>

namespace yako {

struct stringinput {
  int16_t nextline;    // line to go to: y + 1, y - 1, a clicked line, or 100 to leave
  const char* string;  // the edited text without trailing blanks; valid until the next call
  int8_t lastchar;     // the code that ended the edit: 13, 180, 172, 27 or 5
};

constexpr int kMaxInputWidth = 45;
extern int8_t inputwidth;

stringinput EditString(int y, int xbase, const char* oldstr, const char* origstr, int8_t promptnum,
                       uint8_t helpidx);
int ShowString(int x, int y, const char* msg, int xloc);
char* TrimSpace(char* string);

}  // namespace yako
