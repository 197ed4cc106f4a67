// The mouse driver layer: each call fills the request record and raises
// interrupt 33h through the platform, or does nothing without a driver.
#include "console/mouse.h"

#include "platform/mousedrv.h"

namespace yako {

mparams mp;
mparams* tail = nullptr;
int8_t mouseon = 0;

namespace {

platform::REGS16 RegsOf(const mparams& p) {
  platform::REGS16 r;
  r.ax = static_cast<uint16_t>(p.m1);
  r.bx = static_cast<uint16_t>(p.m2);
  r.cx = static_cast<uint16_t>(p.m3);
  r.dx = static_cast<uint16_t>(p.m4);
  return r;
}

void StoreRegs(const platform::REGS16& r, mparams& p) {
  p.m1 = static_cast<int16_t>(r.ax);
  p.m2 = static_cast<int16_t>(r.bx);
  p.m3 = static_cast<int16_t>(r.cx);
  p.m4 = static_cast<int16_t>(r.dx);
}

void Request(int16_t function, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
  tail->m1 = function;
  tail->m2 = bx;
  tail->m3 = cx;
  tail->m4 = dx;
  mouse(tail);
}

// A far pointer in ES:DX: the address's low 16 bits in DX, the next 16 in ES.
void SetFarAddress(platform::REGS16& r, uintptr_t address) {
  r.dx = static_cast<uint16_t>(address & 0xFFFF);
  r.es = static_cast<uint16_t>((address >> 16) & 0xFFFF);
}

// Functions 5 and 6: the buttons held now, the count and the position of
// the button's last press or release, as the driver answered in AX to DX.
void TakeButtonLog(int16_t* bnow, int16_t* bcount, int16_t* x, int16_t* y) {
  *bnow = tail->m1;
  *bcount = tail->m2;
  *x = tail->m3;
  *y = tail->m4;
}

}  // namespace

void mouse(mparams* p) {
  if (!mouseon) return;
  platform::REGS16 r = RegsOf(*p);
  platform::int33(r);
  StoreRegs(r, *p);
}

int16_t mouse_init() {
  mouseon = 1;
  tail = &mp;
  if (platform::dos_major_version() < 2) {
    mouseon = 0;
    return 0;
  }
  mp.m1 = mp.m2 = mp.m3 = mp.m4 = 0;
  if (platform::dos_major_version() >= 3) {
    mouse(tail);
  } else {
    uint16_t es = 0, bx = 0;
    platform::getvect33(es, bx);
    if (es == 0 && bx == 0)
      mp.m1 = 0;
    else
      mouse(tail);
  }
  mouseon = static_cast<int8_t>(mp.m1 & 0xFF);
  return mp.m1;
}

void show_cursor() {
  if (mouseon) Request(1);
}

void hide_cursor() {
  if (mouseon) Request(2);
}

void get_status(int16_t* button, int16_t* curx, int16_t* cury) {
  if (!mouseon) {
    *button = *curx = *cury = 0;
    return;
  }
  Request(3);
  *button = tail->m2;
  *curx = tail->m3;
  *cury = tail->m4;
}

void pos_mouse(int16_t x, int16_t y) {
  if (mouseon) Request(4, 0, x, y);
}

void b_press(int16_t btn, int16_t* bnow, int16_t* bcount, int16_t* x, int16_t* y) {
  if (!mouseon) {
    *bnow = *bcount = *x = *y = 0;
    return;
  }
  Request(5, btn);
  TakeButtonLog(bnow, bcount, x, y);
}

void b_release(int16_t btn, int16_t* bnow, int16_t* bcount, int16_t* x, int16_t* y) {
  if (!mouseon) return;
  Request(6, btn);
  TakeButtonLog(bnow, bcount, x, y);
}

void sethbounds(int16_t l, int16_t r) {
  if (mouseon) Request(7, 0, l, r);
}

void setvbounds(int16_t t, int16_t b) {
  if (mouseon) Request(8, 0, t, b);
}

// These three pass a segment register, SI or DI, so they raise the
// interrupt themselves rather than through mouse().
void setgraphics(int16_t hspot, int16_t vspot, const void* cmask) {
  if (!mouseon) return;
  platform::REGS16 r;
  r.ax = 9;
  r.bx = static_cast<uint16_t>(hspot);
  r.cx = static_cast<uint16_t>(vspot);
  SetFarAddress(r, reinterpret_cast<uintptr_t>(cmask));
  platform::int33(r);
}

void settext(int16_t cursor, int16_t scrnmask, int16_t cursmask) {
  if (mouseon) Request(10, cursor, scrnmask, cursmask);
}

void motion(int16_t* x, int16_t* y) {
  if (!mouseon) return;
  Request(11);
  *x = tail->m3;
  *y = tail->m4;
}

void set_subroutine(int16_t mask, void (*func)()) {
  if (!mouseon) return;
  platform::REGS16 r;
  r.ax = 12;
  r.cx = static_cast<uint16_t>(mask);
  SetFarAddress(r, reinterpret_cast<uintptr_t>(func));
  platform::int33(r);
}

void light_pen(int16_t sw) {
  if (mouseon) Request(sw ? 13 : 14);
}

void setspeed(int16_t x, int16_t y) {
  if (mouseon) Request(15, 0, x, y);
}

void conditional_off(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!mouseon) return;
  platform::REGS16 r;
  r.ax = 16;
  r.cx = static_cast<uint16_t>(x1);
  r.dx = static_cast<uint16_t>(y1);
  r.si = static_cast<uint16_t>(x2);
  r.di = static_cast<uint16_t>(y2);
  platform::int33(r);
}

void set_threshold(int16_t x) {
  if (mouseon) Request(19, 0, 0, x);
}

}  // namespace yako
