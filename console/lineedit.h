// The line editor: edits one text field in place on its screen line.
#pragma once
#include <cstdint>

#include "console/frame.h"

namespace yako {

struct stringinput {
  int16_t nextline;    // line to go to: y + 1, y - 1, a clicked line, or kLeaveScreen
  const char* string;  // the edited text without trailing blanks; valid until the next call
  int8_t lastchar;     // the code that ended the edit: 13, 180, 172, 27 or 5
};

// The next line of an edit ended by Esc, a right click or the leave hint.
constexpr int16_t kLeaveScreen = 100;
// Whether an edit's next line leaves the screen: kLeaveScreen, or a click on
// line 23, the line above the hint line.
inline bool LeavesScreen(const stringinput& e) { return e.nextline >= kHintLine - 1; }

constexpr int kMaxInputWidth = 45;
extern int8_t inputwidth;

stringinput EditString(int y, int xbase, const char* oldstr, const char* origstr, int8_t promptnum,
                       uint8_t helpidx);
int ShowString(int x, int y, const char* msg, int xloc);
char* TrimSpace(char* string);

}  // namespace yako
