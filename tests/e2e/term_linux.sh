# The Linux console's forms (TERM=linux): its key sequences, no mouse, and
# 8 colours, bright foregrounds as bold, bright backgrounds in their dark form.
source "$(dirname "$0")/lib.bash"

start 80 25 env TERM=linux "$BUILD/tools/keyecho" 100
wait_for "codes: 0  "
wait_for "mouse: no"
[ "$(pane '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting turned on for the Linux console"

# F1-F5 are ESC [ [ A-E there; Home, End, Ins, Del, PgUp, PgDn ESC [ n ~.
for seq in '\033[[A' '\033[[B' '\033[[C' '\033[[D' '\033[[E' '\033[17~' '\033[21~' \
  '\033[1~' '\033[4~' '\033[2~' '\033[3~' '\033[5~' '\033[6~' '\033[A' '\033[D'; do
  bytes "$seq"
done
expect_codes 15 "159 160 161 162 163 164 168 171 179 182 183 173 181 172 175"

# Shifted function keys (F13 and up there) and F11, F12 are dropped; a mouse
# report gives nothing without a driver; the next key comes through.
for seq in '\033[25~' '\033[28~' '\033[34~' '\033[23~' '\033[24~' '\033[<0;11;6M' '\033[<0;11;6m' z; do
  bytes "$seq"
done
expect_codes 16 "159 160 161 162 163 164 168 171 179 182 183 173 181 172 175 90"

# Colours: the 16 backgrounds of keyecho's strip on line 23 come out as the
# 8 dark ones (no bright colour codes at all), the bright foregrounds bold.
strip=$(screen_colours | sed -n 23p)
printf '%s' "$strip" | grep -q $'\033\\[\\(9[0-7]\\|10[0-7]\\)m' && fail "bright colour codes sent to an 8-colour terminal"
printf '%s' "$strip" | grep -qF $'\033[1m' || fail "no bold for the bright foregrounds"
printf '%s' "$strip" | grep -qF $'\033[44m9' || fail "light blue background not shown as blue"
echo "ok: linux"
