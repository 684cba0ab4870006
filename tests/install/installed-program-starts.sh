#!/usr/bin/env bash
# Installs the build into a folder of its own (DESTDIR), as `cmake --install build --prefix ~/.local`
# installs it for a user, and checks what a desktop makes of it: the entry validates and names an
# icon and a program that are installed, the fonts are the four families the program draws with,
# and the installed program, started as the entry starts it with the installed fonts only, comes
# up to a painted main window.
# Usage: installed-program-starts.sh <build folder>
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tessiv-install.XXXXXX")"
app=""
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

for tool in desktop-file-validate xdotool import fc-scan; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/packages.txt; scripts/setup installs it)"
done

prefix="/home/someone/.local"
staged="$work/root$prefix"
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install"; }

entry="$staged/share/applications/com.quor.Tessiv.desktop"
for file in "$staged/bin/Tessiv" "$entry" "$staged/lib/udev/rules.d/70-quor-devices.rules" \
            "$staged/share/icons/hicolor/scalable/apps/com.quor.Tessiv.svg"; do
    [ -f "$file" ] || fail "not installed: ${file#"$work/root"}"
done
[ -x "$staged/bin/Tessiv" ] || fail "the program is not executable"
cmp -s "$staged/lib/udev/rules.d/70-quor-devices.rules" "$root/packaging/udev/70-quor-devices.rules" \
    || fail "the installed udev rule is not the one in packaging/udev"
for size in 16 24 32 48 64 128 256 512; do
    icon="$staged/share/icons/hicolor/${size}x${size}/apps/com.quor.Tessiv.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon has another size"
done

# The entry: valid without a word from the validator, its icon the installed one's name, its
# program the installed program.
said="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate says: $said"
grep -qx 'Icon=com.quor.Tessiv' "$entry" || fail "the entry names another icon"
exec_line="$(grep '^Exec=' "$entry")"
[ "$exec_line" = "Exec=\"$prefix/bin/Tessiv\"" ] || fail "the entry starts '$exec_line', not the installed program"

families="$(for f in "$staged"/share/fonts/tessiv/*; do fc-scan --format '%{family}\n' "$f"; done | sort)"
expected="$(printf '%s\n' "QUOR Noto Sans CJK SC B" "QUOR Noto Sans CJK SC R" "QUOR Noto Sans Hindi B" "QUOR Noto Sans Hindi R")"
[ "$families" = "$expected" ] || fail "installed font families: $families"

# Start it as a user whose home holds nothing but the installed data: the fonts come from the
# installed share folder (fontconfig's and JUCE's "xdg" font folder).
if [ -z "${DISPLAY:-}" ]; then
    # shellcheck source=../../scripts/xvfb.sh
    TESSIV_BUILD_DIR="$build" . "$root/scripts/xvfb.sh"
    start_xvfb
fi
mkdir -p "$work/home"
# Exec's program, as the desktop would run it.
program="$(sed -e 's/^Exec=//' -e 's/^"\(.*\)"$/\1/' <<<"$exec_line")"
HOME="$work/home" XDG_DATA_HOME="$staged/share" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache" "$work/root$program" >"$work/app.log" 2>&1 &
app=$!

# Until its main window shows and holds more than a background's colours; the program starting
# on a loaded machine may take a while, so the limit is generous.
deadline=$((SECONDS + 120))
painted=""
while [ $SECONDS -lt $deadline ]; do
    kill -0 "$app" 2>/dev/null || { cat "$work/app.log" >&2; fail "the installed program ended"; }
    window="$(xdotool search --onlyvisible --pid "$app" --name '^Tessiv$' 2>/dev/null | head -n1 || true)"
    if [ -n "$window" ] && import -window "$window" "$work/window.png" 2>/dev/null; then
        colours="$(identify -format '%k' "$work/window.png" 2>/dev/null || echo 0)"
        if [ "${colours:-0}" -gt 16 ]; then
            painted="$colours"
            break
        fi
    fi
    sleep 0.2
done
[ -n "$painted" ] || { cat "$work/app.log" >&2; fail "no painted main window within 120 s"; }
echo "installed into $prefix; main window painted in $painted colours"
