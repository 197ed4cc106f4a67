// F10 on the main menu: leaving the editor without saving.
#pragma once

namespace yako {

// Asks "Leave without saving your changes? (Y/N)" in a box over the menu
// when the image has changes, and lists them under the question (the --diff
// lines of ImageChanges); true when the editor is to be left without saving
// (the answer Y, or nothing to lose). When not all the changes fit, Up,
// Down, PgUp, PgDn and the wheel scroll them, and the bottom of the frame
// says which are shown ("9-17 of 30"). F1 shows the box's help and asks
// again; any other answer puts the menu back as it was.
bool LeaveWithoutSaving();

}  // namespace yako
