#!/usr/bin/env bash
# The layering check fails on what it must refuse and passes on what it must
# allow, shown on a scratch source tree.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/render/gl" "$tree/model" "$tree/text" "$tree/platform"

expect() {  # expect STATUS DESCRIPTION
  set +e
  output=$("$check" "$tree" 2>&1)
  status=$?
  set -e
  if [ "$status" -ne "$1" ]; then
    echo "FAIL: $2 (exit $status)"
    echo "$output"
    exit 1
  fi
}

echo '#include "platform/clock.h"' > "$tree/render/a.cpp"
echo '#include <epoxy/gl.h>' > "$tree/render/gl/b.cpp"
echo '#include <SDL.h>' > "$tree/platform/c.cpp"
echo '#include "render/a.h"' > "$tree/model/d.cpp"
expect 0 "a tree that keeps the order passes"

echo '#include "model/objects/zol_object.h"' > "$tree/render/wrong.cpp"
expect 1 "render including model fails"
grep -q "render/wrong.cpp:1" <<<"$output" || { echo "FAIL: the offending line is named"; exit 1; }
rm "$tree/render/wrong.cpp"

echo '#include <SDL.h>' > "$tree/text/window.cpp"
expect 1 "SDL outside the platform folder fails"
rm "$tree/text/window.cpp"

echo '#include <epoxy/gl.h>' > "$tree/model/draw.cpp"
expect 1 "OpenGL outside the back end fails"
rm "$tree/model/draw.cpp"

mkdir -p "$tree/toolkit"
echo 'int x;' > "$tree/toolkit/e.cpp"
expect 1 "a folder without a place in the order fails"
echo "layering check: ok"
