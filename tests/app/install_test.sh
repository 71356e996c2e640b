#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a packager would, and checks what the
# desktop needs: a valid launcher entry that opens pictures, the icon in every size the
# entry's Icon= name is looked up in, the help pages and the programs.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/vantrel.desktop
[ -f "$entry" ] || fail "no launcher entry $entry"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing: run scripts/deps.sh"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate warns: $out"
grep -qx 'Exec=vantrel %F' "$entry" || fail "Exec is not 'vantrel %F'"
grep -q '^Categories=\(.*;\)\?Graphics;' "$entry" || fail "not in the Graphics category"
mime=$(sed -n 's/^MimeType=//p' "$entry")
for type in image/bmp image/png image/jpeg image/gif; do
  [[ ";$mime" == *";$type;"* ]] || fail "MimeType lacks $type"
done
icon=$(sed -n 's/^Icon=//p' "$entry")

for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # PNG: width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

[ -x "$prefix/bin/vantrel" ] || fail "vantrel not installed"
[ -x "$prefix/bin/vantrel-cli" ] || fail "vantrel-cli not installed"
installed=$(cd "$prefix/share/vantrel/help" 2>/dev/null && ls) || fail "no help folder"
[ "$installed" = "$(cd "$source/data/help" && ls)" ] || fail "installed help differs from data/help: $installed"
echo "installed into $prefix: entry, icons, help and programs in place"
