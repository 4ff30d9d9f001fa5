#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and gives each a short run from its seed
# corpus. A crash, leak, timeout or memory blow-up fails the run; the input is kept in
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-6}" --target manifest_fuzzer png_fuzzer
mkdir -p build/fuzz/artifacts
status=0
for target in manifest png; do
  work="build/fuzz/corpus-$target"
  mkdir -p "$work"
  seeds=()
  if [ -d "fuzz/corpus/$target" ]; then seeds=("fuzz/corpus/$target"); fi
  echo "fuzz: $target for ${seconds}s"
  if ! "build/fuzz/fuzz/${target}_fuzzer" "$work" "${seeds[@]}" -max_total_time="$seconds" -timeout=5 \
      -rss_limit_mb=1024 -malloc_limit_mb=512 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$target-" 2>"build/fuzz/$target.log"; then
    tail -n 40 "build/fuzz/$target.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "build/fuzz/$target.log" || true
  fi
done
exit $status
