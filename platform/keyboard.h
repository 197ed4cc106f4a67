// The keyboard as the BIOS gives it, fed by the backend's byte stream: the
// terminal's key sequences turn into characters and scan codes, its mouse
// reports go to the mouse driver (platform/mousedrv.h).
#pragma once
#include <cstdint>

namespace platform {

// True when a key is waiting (after taking in whatever input is already there,
// without waiting). Always true once the input is gone.
int kbhit();
// Next key, waiting for one: a character, or 0 followed (on the next call) by
// the scan code of an extended key. Once the input is gone (hang-up, end of a
// script) every call returns 27 (Esc).
int getch();
// Push one character back; the next getch returns it.
int ungetch(int c);
// Pause for ms milliseconds.
void delay(unsigned ms);

// Block until a key is waiting or the mouse driver has news (a button went
// down or up, the pointer moved), or the input is gone. Renders the screen
// first. Does not use the processor while it waits.
void wait_input();
// Block until the mouse driver has news or the input is gone, whether or not
// keys are waiting (keys that arrive meanwhile are kept for later).
void wait_mouse();

// Text pasted into a terminal that marks pastes (bracketed paste) arrives as
// keys marked pasted; they reach getch and kbhit only while a text field
// says it takes them, and are dropped otherwise. A line end in a paste is
// Enter (CR LF one Enter), an Esc is dropped (the bytes after it are text).
// Returns whether pasted keys were taken before.
bool set_paste_typed(bool typed);
// A turn of the mouse wheel arrives as Up or Down (a 0 and the scan code)
// marked as the wheel's; it reaches getch and kbhit only while a list that
// scrolls says it takes it, and is dropped otherwise. Returns whether it
// was taken before.
bool set_wheel_scrolls(bool scrolls);
// Whether the key getch gave last came from the wheel.
bool key_from_wheel();

// True once the input is gone: hang-up, termination, end of a script.
bool input_gone();
// Marks the input as gone (the terminal backend calls it on a hang-up or a
// termination signal).
void set_input_gone();

// Milliseconds after an Esc within which further bytes make one key:
// 25, or the ESCDELAY environment variable.
int esc_delay_ms();

// Drops waiting keys and pending bytes and clears the gone flag (tests).
void reset_keyboard();

}  // namespace platform
