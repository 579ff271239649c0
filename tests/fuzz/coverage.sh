#!/bin/sh
# Line coverage of each fuzz target's reader, over the kept corpus and what
# the fuzz runs have collected, each replay on a display of its own (the
# game-object target opens a window). Run by make fuzz-coverage.
# usage: coverage.sh <coverage build> <kept corpora> <collected corpora> <target>...
set -e
build=$1 kept=$2 collected=$3
shift 3

# The sources each target drives.
readers() {
  case $1 in
    bmpimage)   echo imgkit/files/bmpimage_read.cpp imgkit/files/bmpheader.cpp imgkit/files/bmpimage_write.cpp ;;
    metaimage)  echo imgkit/files/loadimage.cpp imgkit/files/savemetaimage.cpp imgkit/files/metaimagetypes.cpp ;;
    configfile) echo skicore/game/configfile.cpp ;;
    botnames)   echo skicore/racers/botnames.cpp ;;
    packetstream) echo net/packetbuffer.cpp net/packetsizes.cpp ;;
    peermessage)  echo skicore/game/peermessage.cpp net/packets.cpp net/packet.cpp net/packetsizes.cpp ;;
    slopewarden)  echo skicore/game/slopewarden_messages.cpp skicore/game/slopewarden_membership.cpp \
                       skicore/game/slopewarden_results.cpp skicore/game/peermessage.cpp \
                       skicore/game/relayedpacket.cpp skicore/game/peerlog.cpp ;;
    *) echo "coverage.sh: no reader named for target $1" >&2; exit 1 ;;
  esac
}

mkdir -p "$build/profiles"
for target in "$@"; do
  program=$build/tests/fuzz/fuzz_${target}_replay
  profile=$build/profiles/$target
  corpora=$kept/$target
  [ -d "$collected/$target" ] && corpora="$corpora $collected/$target"
  rm -f "$profile".profraw
  LLVM_PROFILE_FILE=$profile.profraw "$(dirname "$0")/../with_display.sh" "$program" $corpora >"$profile.log" 2>&1 || {
    tail -n 20 "$profile.log"; exit 1; }
  llvm-profdata merge -sparse -o "$profile.profdata" "$profile.profraw"
  echo "== $target: $(tail -n 1 "$profile.log")"
  files=$(readers "$target")
  for file in $files; do
    [ -f "$file" ] || { echo "coverage.sh: $target reads $file, which is not there" >&2; exit 1; }
  done
  # llvm-cov names a lone file by its full path and several by what follows
  # their common folder: one report a file, each row named from the source
  # tree, and the total summed here.
  for file in $files; do
    llvm-cov report "$program" -instr-profile="$profile.profdata" -show-region-summary=false \
      -show-branch-summary=false "$file" |
      awk -v file="$file" '
        $1 != "Filename" && $1 != "TOTAL" && $1 !~ /^-+$/ { $1 = file; print; isShown = 1; exit }
        END { if (!isShown) print file, 0, 0, "-", 0, 0 }  # no code of it in the program'
  done | awk '
    function row(name, functions, missedFunctions, lines, missedLines) {
      printf "%-45s %9d %16d %8.2f%% %7d %12d %7.2f%%\n", name, functions, missedFunctions,
        functions ? 100 * (functions - missedFunctions) / functions : 0, lines, missedLines,
        lines ? 100 * (lines - missedLines) / lines : 0
    }
    BEGIN {
      printf "%-45s %9s %16s %9s %7s %12s %8s\n", "File", "Functions", "Missed functions", "Executed",
        "Lines", "Missed lines", "Cover"
    }
    { row($1, $2, $3, $5, $6); f += $2; mf += $3; l += $5; ml += $6 }
    END { row("TOTAL", f, mf, l, ml) }'
done
