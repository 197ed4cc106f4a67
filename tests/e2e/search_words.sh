# The search in a real terminal, a table of queries and the lines they list:
# words that name a record in any of its forms keep that record's lines,
# other words match where a word begins; reopened, the search shows the
# last query selected, so that a new one typed replaces it.
source "$(dirname "$0")/lib.bash"

make_board
run_editor
wait_for "Security Attributes"

# query QUERY COUNT FRAGMENT...: the query typed over the last one lists
# COUNT lines, the first of them holding these fragments in order.
query() {
  local q=$1 count=$2 k=5 fragment
  shift 2
  keys /
  wait_line 3 "Find a setting:"
  typed "$q"
  if [ "$count" = 0 ]; then
    wait_line 5 "no matching setting"
  else
    wait_line 23 "$count found."
  fi
  for fragment in "$@"; do
    line_shows $k "$fragment" || fail "query '$q', line $k: '$(line $k)', expected '$fragment'"
    k=$((k + 1))
  done
  keys Escape
  wait_for "Press ESC or Right Button to Exit"
}

room_c_whisper='Public Room "C" > K. Allow whispering?'
room_c_colour='Public Room "C" > M. Room Colors > E. Whisper text color'
club3_whisper='Club YAKO Room "3" > F. Allow whispering?'
query 'whisp room c' 2 "$room_c_whisper" "$room_c_colour"
query 'room "c" whisp' 2 "$room_c_whisper" "$room_c_colour"
query 'Public Room "C" whisp' 2 "$room_c_whisper" "$room_c_colour"
query 'room_c whisp' 2 "$room_c_whisper" "$room_c_colour"
query 'club 3 whisp' 1 "$club3_whisper"
query 'club room 3 whisp' 1 "$club3_whisper"
query 'default whisp' 3 "Default Settings > K. Allow whispering?" \
  "Default Settings > M. Room Colors > E. Whisper text color" "D. Club... > Default Settings > F."
query 'allow_whisper room_j' 1 'Public Room "J" > K. Allow whispering?'
query 'isper' 0
query 'debu' 1 "B. Global Pref. Switches > L. Enable DEBUG mode?"

# Every line shortened alike: the menu item to one width, the values in one
# column.
keys /
typed 'default whisp'
wait_line 23 "3 found."
l=$(line 6)
pre=${l%%"Lt Gray"*}
column=${#pre}
for k in 5 6 7; do
  l=$(line $k)
  pre=${l%%" > "*}
  [ ${#pre} = 11 ] || fail "line $k: menu item of ${#pre} characters: '$l'"
  [ "${l:column:1}" != " " ] && [ "${l:column-1:1}" = " " ] || fail "line $k: the value not in column $column: '$l'"
done
keys Escape
wait_for "Press ESC or Right Button to Exit"

# The last query again, selected: Down keeps it, and the list it found.
keys /
wait_line 3 "Find a setting: DEFAULT WHISP"
wait_line 23 "3 found."
keys Escape
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"
echo "ok: search words"
