#!/bin/sh
# Runs the race frame benchmark of this build, and of a base build when one is
# given, in turn (this, base, this, base, ...): first with no renderer threads,
# as the game runs, then with 2 and with 8, and prints the median of each
# figure over the runs (frame time median and 95th percentile, processor time
# of all threads per frame, ...); with a base build also the base's figure
# divided by this build's. Each run is named on the error stream as it starts.
#
# usage: compare_race_frame.sh RUNS THIS_PROGRAM [BASE_PROGRAM]
set -eu
runs=$1
this=$2
base=${3:-}
results=$(mktemp)
trap 'rm -f "$results"' EXIT

for threads in 0 2 8; do
  run=1
  while [ "$run" -le "$runs" ]; do
    for build in this base; do
      program=$this
      if [ "$build" = base ]; then
        [ -n "$base" ] || continue
        program=$base
      fi
      echo "run $run of $runs: $build build, LP_NUM_THREADS=$threads ($program)" >&2
      LP_NUM_THREADS=$threads "$(dirname "$0")/../tests/with_display.sh" "$program" |
        sed -n "s/^RESULT /$build $threads /p" >>"$results"
    done
    run=$((run + 1))
  done
done

# One line per build and thread count: the median of every figure over the runs.
awk '
  function median(list, n,    i, j, v, sorted) {
    split(list, sorted, " ")
    for (i = 2; i <= n; i++) {
      v = sorted[i] + 0
      for (j = i - 1; j >= 1 && sorted[j] + 0 > v; j--) sorted[j + 1] = sorted[j]
      sorted[j + 1] = v
    }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }
  {
    group = $1 " " $2
    if (!(group in seen)) { seen[group] = 1; order[++groups] = group }
    for (f = 3; f <= NF; f++) {
      split($f, kv, "=")
      if (!(kv[1] in named)) { named[kv[1]] = 1; key[++keys] = kv[1] }
      values[group, kv[1]] = values[group, kv[1]] " " kv[2]
      count[group, kv[1]]++
      # Each figure keeps the decimals the benchmark prints it with, in every row.
      d = index(kv[2], ".") ? length(kv[2]) - index(kv[2], ".") : 0
      if (d > decimals[kv[1]]) decimals[kv[1]] = d
    }
  }
  END {
    printf "%-9s %-8s", "build", "threads"
    for (k = 1; k <= keys; k++) printf " %10s", key[k]
    printf "\n"
    for (g = 1; g <= groups; g++) {
      split(order[g], part, " ")
      printf "%-9s %-8s", part[1], part[2]
      for (k = 1; k <= keys; k++) {
        if (!((order[g], key[k]) in count)) { printf " %10s", "-"; continue }  # an older benchmark
        m = median(values[order[g], key[k]], count[order[g], key[k]])
        result[order[g], key[k]] = m
        printf " %10.*f", decimals[key[k]], m
      }
      printf "\n"
    }
    for (g = 1; g <= groups; g++) {
      split(order[g], part, " ")
      if (part[1] != "this" || !(("base " part[2], key[1]) in result)) continue
      printf "%-9s %-8s", "base/this", part[2]
      for (k = 1; k <= keys; k++) {
        mine = result[order[g], key[k]]
        known = (("base " part[2], key[k]) in result) && mine > 0
        printf " %10s", (known ? sprintf("%.2f", result["base " part[2], key[k]] / mine) : "-")
      }
      printf "\n"
    }
  }
' "$results"
