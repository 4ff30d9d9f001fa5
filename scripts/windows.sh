#!/usr/bin/env bash
# The Windows build, cross-compiled with mingw-w64 from Debian's packages:
#
#   scripts/windows.sh build     the static libraries (once, into build/deps/windows) and
#                                build/windows/game/gravelorn.exe with its run-time files
#   scripts/windows.sh test      build, then the Windows tests under Wine, the Linux build's
#                                tests of the Windows programs (wine_program_tests), and the
#                                game from the unzipped package
#   scripts/windows.sh package   build, then dist/gravelorn-windows-x86_64.zip
#
# Wine runs in its own prefix, build/wine (scripts/cross/wine-run.sh). KESTRUNE_JOBS sets the
# parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-build}
jobs=${KESTRUNE_JOBS:-$(nproc)}
export KESTRUNE_JOBS=$jobs

scripts/deps.sh
scripts/cross/build-deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

case "$what" in
  build) ;;
  test)
    status=0
    # Under Wine on a loaded machine a test process now and then dies before its first line
    # (SIGQUIT, or a failure with no output: 4 of 619 in one run, none of them reproducible alone;
    # cause not found): such a test runs again, up to twice, and a test that fails three times
    # fails the run.
    scripts/with-display.sh ctest --preset windows -j "$jobs" --repeat until-pass:3 || status=1
    # The Linux programs that start the Windows ones.
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target wine_program_tests
    scripts/with-display.sh ctest --preset wine --repeat until-pass:3 || status=1
    # The package as a player gets it: unzipped elsewhere, the game starts, draws and closes.
    scripts/cross/package-windows.sh build/windows >/dev/null
    unpacked=$(mktemp -d)
    unzip -q dist/gravelorn-windows-x86_64.zip -d "$unpacked"
    KESTRUNE_WINE=$PWD/scripts/cross/wine-run.sh KESTRUNE_WINDOWS_GAME=$unpacked/gravelorn/gravelorn.exe \
      timeout 300 scripts/with-display.sh build/release/tests/wine_program_tests \
      --gtest_filter='WineProgram.TheGameDraws*' --gtest_brief=1 || status=1
    rm -rf "$unpacked"
    scripts/cross/wine-run.sh --stop
    exit $status
    ;;
  package) scripts/cross/package-windows.sh build/windows ;;
  *)
    echo "usage: scripts/windows.sh [build|test|package]" >&2
    exit 2
    ;;
esac
