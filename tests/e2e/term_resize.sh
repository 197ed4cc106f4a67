# A terminal smaller than 80 x 24 shows a short notice instead of the screen,
# what is typed or clicked meanwhile is dropped, and the screen comes back
# whole once the terminal is large enough.
source "$(dirname "$0")/lib.bash"

start 70 20 "$BUILD/tools/keyecho" 100
wait_for "The screen needs 80 x 24 characters."
wait_for "This terminal has 70 x 20."
screen | grep -qF "keyecho" && fail "the screen shows through the notice"

# Typed and clicked while the notice is up: dropped.
keys x y
click 5 5
input_read
wait_for "This terminal has 70 x 20."

tm resize-window -t =t: -x 80 -y 25
wait_for "codes: 0"
keys a b
wait_for "codes: 2  last: 66"
screen | grep -qF "The screen needs" && fail "the notice stayed"
[ "$(screen | sed -n 2p)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || fail "frame not drawn again whole"
expect_codes 2 "65 66"

# Narrower only, then lower only: the notice again, with the new size.
tm resize-window -t =t: -x 79 -y 25
wait_for "This terminal has 79 x 25."
tm resize-window -t =t: -x 80 -y 23
wait_for "This terminal has 80 x 23."
# 80 x 24 is enough: the screen without its line 25, which nothing draws on.
tm resize-window -t =t: -x 80 -y 24
wait_for "codes: 2  last: 66"
screen | grep -qF "The screen needs" && fail "the notice stayed at 80 x 24"

# Larger than needed: the screen at the top left, the rest blank.
tm resize-window -t =t: -x 100 -y 30
wait_for "codes: 2  last: 66"
[ "$(screen | sed -n 2p)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || fail "frame not at the top left"
[ -z "$(screen | sed -n '26,30p' | tr -d ' ')" ] || fail "lines below the screen not blank"
keys c
expect_codes 3 "65 66 67"

# Tiny: the notice is cut to fit.
tm resize-window -t =t: -x 20 -y 2
wait_for "The screen needs 80"
[ "$(screen | sed -n 1p)" = "The screen needs 80 " ] || [ "$(screen | sed -n 1p)" = "The screen needs 80" ] ||
  fail "notice not cut to the width: '$(screen | sed -n 1p)'"
tm resize-window -t =t: -x 80 -y 25
expect_codes 3 "65 66 67"
echo "ok: resize"
