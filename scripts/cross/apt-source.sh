#!/usr/bin/env bash
# Fetches and unpacks Debian source packages with `apt-get source`, without touching the
# machine's apt configuration: the deb-src entries are derived at run time from the archives the
# machine already uses (so no archive host is written anywhere in the repository), and the
# package lists and downloads live in a private apt state under the given directory.
#
#   scripts/cross/apt-source.sh STATE_DIR DEST_DIR PACKAGE...
#
# Each PACKAGE is unpacked (with Debian's patches applied) into DEST_DIR/PACKAGE, once; the
# downloaded files are kept in DEST_DIR/PACKAGE.files.
set -euo pipefail
state=$1
dest=$2
shift 2
mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial" "$dest"
state=$(cd "$state" && pwd)
dest=$(cd "$dest" && pwd)

apt_opts=(
  -o "Dir::Etc::SourceList=$state/sources.list"
  -o "Dir::Etc::SourceParts=$state/sources.list.d"
  -o "Dir::State::Lists=$state/lists"
  -o "Dir::Cache=$state/cache"
  -o "APT::Sandbox::User=root"
  -o "Acquire::Retries=3"
)

# deb-src twins of the machine's binary archives. The one-line format and the deb822 format
# are both read; entries already of type deb-src are taken as they are.
write_sources() {
  local list=$state/sources.list.new parts=$state/sources.list.d/machine.sources.new
  : >"$list"
  : >"$parts"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb(-src)?[[:space:]]+/deb-src /p' "$f" >>"$list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Stanzas are separated by blank lines; "Types:" gains deb-src only, and disabled stanzas
    # ("Enabled: no") stay disabled because the line is copied with the rest.
    awk '/^Types:/ { print "Types: deb-src"; next } { print }' "$f" >>"$parts"
    printf '\n' >>"$parts"
  done
  if ! [ -s "$list" ] && ! [ -s "$parts" ]; then
    echo "apt-source: the machine's apt configuration names no archive" >&2
    exit 1
  fi
  # An unchanged configuration keeps the lists already fetched.
  if cmp -s "$list" "$state/sources.list" && cmp -s "$parts" "$state/sources.list.d/machine.sources"; then
    rm -f "$list" "$parts"
    return 1
  fi
  mv "$list" "$state/sources.list"
  mv "$parts" "$state/sources.list.d/machine.sources"
  return 0
}

needed=()
for p in "$@"; do
  [ -f "$dest/$p/.unpacked" ] || needed+=("$p")
done
[ ${#needed[@]} -eq 0 ] && exit 0

if write_sources || ! [ -f "$state/lists/.updated" ]; then
  timeout 600 apt-get "${apt_opts[@]}" -qq update
  touch "$state/lists/.updated"
fi

for p in "${needed[@]}"; do
  rm -rf "${dest:?}/$p" "$dest/$p.download"
  mkdir -p "$dest/$p.download"
  if ! (cd "$dest/$p.download" && timeout 600 apt-get "${apt_opts[@]}" -qq source "$p" >/dev/null); then
    # Some archive mirrors and caches lack a package's Debian part while they serve its
    # upstream tarball (checked against the .dsc by apt all the same): build from that tarball.
    orig=$(find "$dest/$p.download" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)
    if [ -z "$orig" ]; then
      echo "apt-source: could not fetch the source of $p" >&2
      exit 1
    fi
    echo "apt-source: $p: Debian's part is not available; using the upstream tarball $(basename "$orig")" >&2
    (cd "$dest/$p.download" && tar -xf "$(basename "$orig")")
  fi
  # apt-get source leaves the unpacked tree beside the .dsc and the tarballs; keep the tree only.
  tree=$(find "$dest/$p.download" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  if [ -z "$tree" ]; then
    echo "apt-source: nothing unpacked for $p" >&2
    exit 1
  fi
  mv "$tree" "$dest/$p"
  # The .dsc and the tarballs stay beside the tree, for recipes that start from the upstream
  # tarball and apply a chosen few of Debian's patches.
  rm -rf "${dest:?}/$p.files"
  mv "$dest/$p.download" "$dest/$p.files"
  (cd "$dest/$p.files" && ls *.dsc) >"$dest/$p/.unpacked"
done
