#!/usr/bin/env bash
# Writes dist/gravelorn-windows-x86_64.zip from a Windows build (default build/windows): one
# folder, gravelorn/, with the executable (stripped of its debugging information), its run-time
# files (the asset manifest, graphics/, shaders/) and licenses/ with the copyright notices of the
# libraries linked into it. The executable is static: it needs no DLL beyond Windows' own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
game=$build/game
[ -f "$game/gravelorn.exe" ] || { echo "package-windows: $game/gravelorn.exe is missing (scripts/windows.sh build)" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/gravelorn
mkdir -p "$dir/licenses"
x86_64-w64-mingw32-strip -o "$dir/gravelorn.exe" "$game/gravelorn.exe"
cp -r "$game/manifest" "$game/graphics" "$game/shaders" "$dir/"

# The notices of every library in the executable, from the Debian sources it was built from.
sources=$root/build/deps/sources
for pkg in libsdl2 freetype libpng1.6 pixman cairo box2d pugixml libogg libvorbis; do
  if [ -f "$sources/$pkg/debian/copyright" ]; then
    cp "$sources/$pkg/debian/copyright" "$dir/licenses/$pkg.txt"
  elif [ -f "$sources/$pkg/COPYING" ]; then
    cp "$sources/$pkg/COPYING" "$dir/licenses/$pkg.txt"
  fi
done
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$dir/licenses/zlib.txt" 2>/dev/null || true
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dir/licenses/mingw-w64-gcc-runtime.txt" 2>/dev/null || true

# Nothing but Windows' own DLLs may be imported.
imports=$(x86_64-w64-mingw32-objdump -p "$dir/gravelorn.exe" | sed -n 's/^\s*DLL Name: //p')
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
      imm32.dll | version.dll | winmm.dll | setupapi.dll | msvcrt.dll | msimg32.dll | psapi.dll | opengl32.dll) ;;
    *)
      echo "package-windows: gravelorn.exe imports $dll, which Windows does not ship" >&2
      exit 1
      ;;
  esac
done

mkdir -p "$root/dist"
out=$root/dist/gravelorn-windows-x86_64.zip
rm -f "$out"
(cd "$stage" && find gravelorn -type f | LC_ALL=C sort | zip -q -X -9 "$out" -@)
echo "$out"
