// The security attributes screen: the access rules of the Default Settings,
// the public and club rooms and four features (records 0 to 22 of `access`),
// one record at a time on rows A to H.
#pragma once

#include "console/lineedit.h"
#include "console/prompts.h"
#include "store/lines.h"

namespace yako {

constexpr int kSecurityRecords = kSecurityRecordsShown;  // records 0 to 22; 23 to 31 are left alone
constexpr int kSecurityRows = kSecurityLineCount + 1;    // the chooser, then the table's lines

// Draws every row of prompt5, the selected one last. Returns roomno.
int DisplayAllSecurity(int roomno, int selected);
// Draws one row: a cleared line while the record's rows are hidden by its
// use-default switch, otherwise letter, label and value, the value
// highlighted when line is selected. Returns roomno.
int DisplaySecurityLine(int roomno, int line, int selected);
// Draws the value of row x of record roomno at the value column of msg, then
// clears the rest of the line on black. Returns 0.
int DisplaySecurity(int x, int roomno, const PromptRow* msg, int selected);
// After an edit of row x (4 to 7): redraws the row without its highlight and
// returns the row to select next, from the editor's next line.
int RedisplayAttr(int roomno, const stringinput& e, int x);

}  // namespace yako
