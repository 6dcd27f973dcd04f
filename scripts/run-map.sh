#!/usr/bin/env bash
# Builds the program Regmap24 (alone: no tests, no benchmarks) and runs it in ./run, where
# the map is drawn to run/Regmap24.png.
#
# The program asks its questions on this terminal: change the fluid and map parameters or
# take the defaults with "0,0" in each menu. When both menus are left, the map is computed
# and gnuplot draws it through the launcher plot/wgnuplot.exe, with the plot script
# plot/Regmap24.plt; a Regmap24.plt of your own in ./run is used in its place.
#
# The program writes the regions of the map beside its curves (Regmap24.reg), so the
# picture is coloured from the first run on; nothing else is built.
#
# The build goes to build/run, quietly: CMake's output is kept in build/run/run-map.log and
# shown only when the build fails. A later run rebuilds only what has changed, so the menu
# comes at once. As root on a machine with apt-get, what the build and the picture need is
# installed when missing (g++, cmake, ninja-build, the Boost.Math headers, gnuplot-nox).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

missing=()
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
[ -f /usr/include/boost/math/tools/toms748_solve.hpp ] || missing+=(libboost-math-dev)
command -v gnuplot >/dev/null 2>&1 || missing+=(gnuplot-nox)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "run-map: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "run-map: missing packages: ${missing[*]}" >&2
    echo "run-map: install them with: sudo apt-get install -y ${missing[*]}" >&2
    if ! command -v g++ >/dev/null 2>&1 || ! command -v cmake >/dev/null 2>&1 ||
       ! command -v ninja >/dev/null 2>&1 ||
       [ ! -f /usr/include/boost/math/tools/toms748_solve.hpp ]; then
      exit 1
    fi
    echo "run-map: without gnuplot the map is computed but not drawn." >&2
  fi
fi

mkdir -p build/run
log=build/run/run-map.log
# Configured once; after that Ninja reconfigures by itself when a CMake file changes.
if [ ! -f build/run/build.ninja ]; then
  if ! cmake --preset run >"$log" 2>&1; then
    cat "$log" >&2
    echo "run-map: configuring the build failed (log: $root/$log)" >&2
    exit 1
  fi
fi
if ! cmake --build build/run --target Regmap24 >"$log" 2>&1; then
  cat "$log" >&2
  echo "run-map: the build failed (log: $root/$log)" >&2
  exit 1
fi

mkdir -p run
png=run/Regmap24.png
# The picture's time stamp before the run (nanoseconds), to tell a new picture from an old.
before=$(stat -c %y "$png" 2>/dev/null || true)

if [ -f run/Regmap24.plt ]; then
  echo "run-map: drawing with your run/Regmap24.plt (remove it to use plot/Regmap24.plt)"
fi

# The program's own exit status is kept; the picture is looked for in any case.
status=0
(cd run && PATH="$root/plot:$PATH" "$root/build/run/Regmap24") || status=$?

after=$(stat -c %y "$png" 2>/dev/null || true)
if [ -s "$png" ] && [ "$after" != "$before" ]; then
  echo "run-map: map drawn to $root/$png"
elif [ -s "$png" ]; then
  echo "run-map: no new map drawn in this run; the last one is $root/$png"
else
  echo "run-map: no map drawn; the curves are in $root/run/Regmap24.out"
fi
exit "$status"
