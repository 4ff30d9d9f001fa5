#!/usr/bin/env bash
# Builds the API reference of the engine from its header comments with Doxygen:
#   scripts/api-docs.sh [OUTPUT_DIR]     (default build/api; open OUTPUT_DIR/html/index.html)
# Doxygen's warnings go to OUTPUT_DIR/warnings.log
# and make the script fail, so that the reference stays whole.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/api}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$root"
command -v doxygen >/dev/null || { echo "doxygen is missing: scripts/deps.sh installs it" >&2; exit 2; }

# The headers' comments are plain "//": the filter hands them to Doxygen as documentation. A
# header's opening comment describes the class the file is named after (one class a file), so it
# moves to just above that class.
filter="awk -f $root/scripts/doc_comments.awk"
version=$(sed -n 's/^project(Kestrune VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
doxygen - >"$out/doxygen.log" 2>"$out/warnings.log" <<DOXYFILE
PROJECT_NAME           = Kestrune
PROJECT_NUMBER         = $version
PROJECT_BRIEF          = "A 2D game engine on SDL2 and OpenGL ES 2.0"
OUTPUT_DIRECTORY       = $out
INPUT                  = app/Kestrune.h app/Run.h app/GameConfig.h engine docs/GETTING-STARTED.md
FILE_PATTERNS          = *.h
RECURSIVE              = YES
USE_MDFILE_AS_MAINPAGE = docs/GETTING-STARTED.md
INPUT_FILTER           = "$filter"
FILTER_SOURCE_FILES    = NO
STRIP_FROM_PATH        = $root
STRIP_FROM_INC_PATH    = $root
FULL_PATH_NAMES        = YES
EXTRACT_ALL            = YES
EXTRACT_STATIC         = YES
EXTRACT_PRIVATE        = NO
HIDE_UNDOC_MEMBERS     = NO
JAVADOC_AUTOBRIEF      = YES
MARKDOWN_SUPPORT       = YES
AUTOLINK_SUPPORT       = NO
BUILTIN_STL_SUPPORT    = YES
WARNINGS               = YES
WARN_IF_UNDOCUMENTED   = NO
WARN_IF_DOC_ERROR      = YES
WARN_NO_PARAMDOC       = NO
WARN_LOGFILE           =
QUIET                  = YES
GENERATE_HTML          = YES
GENERATE_LATEX         = NO
HAVE_DOT               = NO
SOURCE_BROWSER         = NO
ENABLE_PREPROCESSING   = YES
MACRO_EXPANSION        = NO
DOXYFILE
if [ -s "$out/warnings.log" ]; then
  echo "Doxygen warnings ($out/warnings.log):" >&2
  head -50 "$out/warnings.log" >&2
  exit 1
fi
echo "API reference: $out/html/index.html"
