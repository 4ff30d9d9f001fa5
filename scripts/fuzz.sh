#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and gives each a short run from its seed
# corpus. A crash, leak, timeout or memory blow-up fails the run; the input is kept in
# build/fuzz/artifacts/.
# By default the run is repeatable: a fixed seed and a fixed number of inputs from the committed
# seeds only, so a failure seen once is seen again. FUZZ_SECONDS=N instead explores for N
# seconds per target from a random seed, keeping what it learns in build/fuzz/corpus-*.
# FUZZ_TARGETS="grid text" runs only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each target's share of the short run, sized so that the whole step takes a few minutes (the
# text targets lay out and draw every input), and the longest input it is given.
targets=(${FUZZ_TARGETS:-manifest png audio atlas grid font text})
declare -A default_runs=([manifest]=200000 [png]=200000 [audio]=200000 [atlas]=200000 [grid]=100000 [font]=30000 [text]=20000)
declare -A max_len=([manifest]=65536 [png]=65536 [audio]=65536 [atlas]=65536 [grid]=65536 [font]=16384 [text]=2048)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-6}" --target "${targets[@]/%/_fuzzer}"
mkdir -p build/fuzz/artifacts
status=0
for target in "${targets[@]}"; do
  runs=${FUZZ_RUNS:-${default_runs[$target]}}
  seeds=()
  if [ -d "fuzz/corpus/$target" ]; then seeds=("fuzz/corpus/$target"); fi
  if [ -n "${FUZZ_SECONDS:-}" ]; then
    work="build/fuzz/corpus-$target"
    mkdir -p "$work"
    budget=(-max_total_time="$FUZZ_SECONDS")
    limit=$((FUZZ_SECONDS + 120))
    echo "fuzz: $target for ${FUZZ_SECONDS}s"
  else
    # A fresh scratch corpus each time keeps the run the same from one machine to the next.
    work=$(mktemp -d)
    budget=(-runs="$runs" -seed=1)
    limit=${FUZZ_LIMIT:-900}
    echo "fuzz: $target, $runs inputs"
  fi
  # A target that stops making progress is ended, and fails, after its time limit.
  if ! timeout "$limit" "build/fuzz/fuzz/${target}_fuzzer" "$work" "${seeds[@]}" "${budget[@]}" -timeout=5 \
      -rss_limit_mb=1024 -malloc_limit_mb=512 -max_len="${max_len[$target]}" -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$target-" 2>"build/fuzz/$target.log"; then
    tail -n 40 "build/fuzz/$target.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "build/fuzz/$target.log" || true
  fi
done
exit $status
