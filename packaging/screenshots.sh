#!/usr/bin/env bash
# Takes the store page's screenshots with the game's own --screenshot, on a virtual display of
# their own, and writes them (palette PNGs, small) to packaging/screenshots/; they are committed.
#   packaging/screenshots.sh [BUILD_DIR]     (default build/default)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$(cd "${1:-$here/build/default}" && pwd)/kokoro"
out="$here/packaging/screenshots"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display="${KOKORO_SHOTS_DISPLAY:-:151}"  # a display number nobody else uses
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
sleep 1

# Each: its file, its scene, the frames to run and the script that places Sakura.
shoot() {
  local name="$1" scene="$2" frames="$3" script="$4"
  printf '%s\n' "$script" >"$work/$name.txt"
  DISPLAY="$display" "$game" --windowed 1280x720 --data-dir "$work/data-$name" --scene "$scene" \
    --frames "$frames" --script "$work/$name.txt" --screenshot "$work/$name.png"
  # A palette keeps the flat-shaded picture sharp at a tenth of the size.
  convert "$work/$name.png" -strip -resize 960x540 -colors 96 -define png:exclude-chunks=date,time "PNG8:$out/$name.png"
}
mkdir -p "$out"
shoot school-lawn School 150 "at 0.1 warp Player @Spots/Lawn
at 0.1 face Player @Spots/Hall"
shoot school-gate School 150 "at 0.1 warp Player @Spots/Gate 0 0 3
at 0.1 face Player @Spots/Hall"
shoot math-class School 150 "at 0.1 warp Player @Spots/MathClass 0 0 -4
at 0.1 face Player @Spots/MathClass"
ls -l "$out"
