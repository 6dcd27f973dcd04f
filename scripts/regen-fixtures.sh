#!/usr/bin/env bash
# Rewrites the expected bytes of the reference runs in tests/data/<name>/ from the built
# program: for each folder holding a `stdin`, the program runs in an empty scratch folder
# with those replies, the stub plotter tests/data/stub-plotter/wgnuplot.exe first on PATH,
# and its console output, Regmap24.out and Regmap24.plp replace `console`, `Regmap24.out`
# and `Regmap24.plp`. Run it only when the map is meant to change, then read the diff and
# run the suite: the physics cross-checks must still pass on the new bytes.
#
#   scripts/regen-fixtures.sh [path/to/Regmap24] [name ...]
#
# Without a program path it uses build/release/Regmap24 (cmake --preset release &&
# cmake --build --preset release --target Regmap24). Without names it rewrites every run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data="$root/tests/data"
stub="$data/stub-plotter"

program="$root/build/release/Regmap24"
if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then
  program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  shift
fi
if [ ! -x "$program" ]; then
  echo "regen-fixtures: no program at $program; build it with:" >&2
  echo "  cmake --preset release && cmake --build --preset release --target Regmap24" >&2
  exit 1
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for d in "$data"/*/; do
    [ -f "$d/stdin" ] && names+=("$(basename "$d")")
  done
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for name in "${names[@]}"; do
  dir="$data/$name"
  if [ ! -f "$dir/stdin" ]; then
    echo "regen-fixtures: $dir/stdin is missing" >&2
    exit 1
  fi
  run="$scratch/$name"
  mkdir "$run"
  status=0
  (cd "$run" && PATH="$stub:$PATH" "$program" <"$dir/stdin" >console 2>stderr) || status=$?
  if [ "$status" -ne 0 ] || [ -s "$run/stderr" ]; then
    echo "regen-fixtures: $name ended with status $status:" >&2
    cat "$run/stderr" >&2
    exit 1
  fi
  cp "$run/console" "$run/Regmap24.out" "$run/Regmap24.plp" "$dir/"
  echo "regen-fixtures: $name: $(grep -c $'\r$' "$dir/Regmap24.out" || true) curve file lines"
done
