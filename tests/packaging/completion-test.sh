#!/usr/bin/env bash
# Sources quorvanectl's bash completion in a bash of its own (without the
# bash-completion package) and asks it for completions, one case a line:
# the command line up to the cursor, then what it must offer.
set -euo pipefail
completion=$(realpath "$1")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/saves"
touch "$folder/a.pfd" "$folder/B.PFD" "$folder/notes.txt"

status=0
while IFS='|' read -r line expected; do
  [ -z "$line" ] && continue
  got=$(cd "$folder" && bash --norc --noprofile -c '
    source "$1"
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _quorvanectl
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd" "' bash "$completion" "$line")
  if [ "$got" != "$expected" ]; then
    echo "not ok: \"$line\" offered \"$got\", expected \"$expected\""
    status=1
  else
    echo "ok: \"$line\""
  fi
done <<'CASES'
quorvanectl |apply device encode lift light profile status
quorvanectl --|--device --help --version
quorvanectl --device |emulator emulator: hidraw
quorvanectl --device emulator:sa|emulator:saves
quorvanectl --device emulator pro|profile
quorvanectl profile |export import list reset show switch
quorvanectl profile show --|--help --json
quorvanectl profile switch |1 2
quorvanectl profile switch 1 |
quorvanectl profile import |B.PFD a.pfd saves
quorvanectl profile export sa|saves
quorvanectl profile reset --|--all --help
quorvanectl encode a.pfd --slot |0 1
quorvanectl encode a.pfd --|--help --slot
quorvanectl device |read show watch
quorvanectl device watch --|--count --help
quorvanectl light |preview
quorvanectl light preview ff8000 --br|--breathing --brightness
quorvanectl light preview ff8000 --brightness |0 1 2 3
CASES
exit $status
