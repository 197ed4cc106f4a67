// The mouse driver layer: a thin wrapper over interrupt 33h. Without a driver
// every request is skipped and queries report zeros.
#pragma once
#include <cstdint>

namespace yako {

struct mparams {
  int16_t m1, m2, m3, m4;  // AX, BX, CX, DX
};

extern mparams mp;
extern mparams* tail;
extern int8_t mouseon;

void mouse(mparams* p);
int16_t mouse_init();

void show_cursor();
void hide_cursor();
void get_status(int16_t* button, int16_t* curx, int16_t* cury);

void pos_mouse(int16_t x, int16_t y);
void b_press(int16_t btn, int16_t* bnow, int16_t* bcount, int16_t* x, int16_t* y);
void b_release(int16_t btn, int16_t* bnow, int16_t* bcount, int16_t* x, int16_t* y);
void sethbounds(int16_t l, int16_t r);
void setvbounds(int16_t t, int16_t b);
void setgraphics(int16_t hspot, int16_t vspot, const void* cmask);
void settext(int16_t cursor, int16_t scrnmask, int16_t cursmask);
void motion(int16_t* x, int16_t* y);
void set_subroutine(int16_t mask, void (*func)());
void light_pen(int16_t sw);
void setspeed(int16_t x, int16_t y);
void conditional_off(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void set_threshold(int16_t x);

}  // namespace yako
