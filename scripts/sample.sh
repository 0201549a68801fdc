#!/usr/bin/env bash
# sample.sh BUILD OUT [--big | --picture-link]: makes OUT the sample
# installation of build BUILD (with --big the large one of `mksample --big`,
# 100,000 titles with their texts; with --picture-link the sample whose
# first law carries a link that opens the picture window) and puts the
# program directory's files (xtavorin, xtavorin.rg, source/def.mnu,
# source/def.rs) beside its database.ini. The databases are written only when
# OUT has none yet or BUILD's mksample writes them differently; the user's
# files (the settings wintrel2.ini, the write directory kuka/ with notes,
# topics and bookmarks, the online settings) are never touched. The sample's
# registry is the program's with the sample's start message; it is copied
# only when BUILD's registry or mksample changed, so that the user's "do not
# show again" of the start message (written into the registry) stays.
set -euo pipefail
build=$1
out=$2
big=${3:-}
if [ -n "$big" ] && [ "$big" != "--big" ] && [ "$big" != "--picture-link" ]; then
  echo "usage: sample.sh BUILD OUT [--big | --picture-link]" >&2
  exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
stamp="$out/db/.mksample"
# The databases' directories are absolute in database.ini, so a moved OUT
# needs them written again as well.
want="$(sha256sum <"$build/tools/mksample" | cut -d' ' -f1) $out${big:+ $big}"
if [ ! -f "$out/database.ini" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
  # Only what mksample writes goes: db/ (the databases) and cd/ (the empty
  # disc drive); database.ini and the pictures in source/ are overwritten.
  rm -rf "$out/db" "$out/cd"
  "$build/tools/mksample" $big "$out" >/dev/null
  printf '%s\n' "$want" >"$stamp"
fi
# The installation directory is the program directory: the program reads
# database.ini, its registry and its resources from the directory it lies in.
reg_stamp="$out/.xtavorin.rg.from"
reg_want="$(cat "$build/program/xtavorin.rg" "$build/tools/mksample" | sha256sum | cut -d' ' -f1)"
if [ -f "$out/xtavorin.rg" ] && [ "$(cat "$reg_stamp" 2>/dev/null)" = "$reg_want" ]; then
  cp "$out/xtavorin.rg" "$out/.xtavorin.rg.user"
  cp -r "$build/program/." "$out/"
  mv "$out/.xtavorin.rg.user" "$out/xtavorin.rg"
else
  cp -r "$build/program/." "$out/"
  "$build/tools/mksample" --start-message "$out/xtavorin.rg"
  printf '%s\n' "$reg_want" >"$reg_stamp"
fi
