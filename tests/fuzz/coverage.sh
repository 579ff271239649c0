#!/bin/sh
# Line coverage of each fuzz target's reader, over the kept corpus and what
# the fuzz runs have collected. Run by make fuzz-coverage.
# usage: coverage.sh <coverage build> <kept corpora> <collected corpora> <target>...
set -e
build=$1 kept=$2 collected=$3
shift 3

# The sources each target drives.
readers() {
  case $1 in
    bmpimage)   echo imgkit/bmpimage_read.cpp imgkit/bmpheader.cpp imgkit/bmpimage_write.cpp ;;
    metaimage)  echo imgkit/loadimage.cpp imgkit/savemetaimage.cpp imgkit/metaimagetypes.cpp ;;
    configfile) echo skicore/game/configfile.cpp ;;
    botnames)   echo skicore/racers/botnames.cpp ;;
  esac
}

mkdir -p "$build/profiles"
for target in "$@"; do
  program=$build/tests/fuzz/fuzz_${target}_replay
  profile=$build/profiles/$target
  corpora=$kept/$target
  [ -d "$collected/$target" ] && corpora="$corpora $collected/$target"
  rm -f "$profile".profraw
  LLVM_PROFILE_FILE=$profile.profraw "$program" $corpora >"$profile.log" 2>&1 || {
    tail -n 20 "$profile.log"; exit 1; }
  llvm-profdata merge -sparse -o "$profile.profdata" "$profile.profraw"
  echo "== $target: $(tail -n 1 "$profile.log")"
  # shellcheck disable=SC2046
  llvm-cov report "$program" -instr-profile="$profile.profdata" -show-region-summary=false \
    -show-branch-summary=false $(readers "$target")
done
