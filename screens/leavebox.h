// F10 on the main menu: leaving the editor without saving.
#pragma once

namespace yako {

// Asks "Leave without saving your changes? (Y/N)" in a box over the menu
// when the image has changes, and lists them under the question (the --diff
// lines of ImageChanges, as many as fit, then "and N more"); true when the
// editor is to be left without saving (the answer Y, or nothing to lose), and
// then leftwithoutsaving is set. F1 shows the box's help and asks again; any
// other answer puts the menu back as it was.
bool LeaveWithoutSaving();
// Whether the operator chose to leave without saving; the run sets it false
// before the menu.
extern bool leftwithoutsaving;

}  // namespace yako
