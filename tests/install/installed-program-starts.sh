#!/usr/bin/env bash
# Installs the build into a folder of its own (DESTDIR) under the prefix /opt/tessiv, and checks
# what a desktop makes of it: installing writes nothing into the build folder but CMake's list of
# what it installed, the entry validates and names an icon and a program that are installed, the
# fonts are the four families the program draws with, and the installed program, started as the
# entry starts it by another user from an empty home, draws its text in its own fonts (as the same
# program does with the fonts in the user's data folder) and shows its icon; so does build/Tessiv.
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

for tool in desktop-file-validate xdotool xprop import convert compare fc-scan setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/packages.txt; scripts/setup installs it)"
done

prefix="/opt/tessiv"
staged="$work/root$prefix"
touch "$work/before-install"
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install"; }
# (Tests running beside this one write under tests/ and Testing/.)
written="$(find "$build" \( -path "$build/tests" -o -path "$build/Testing" \) -prune -o -newer "$work/before-install" \
           ! -type d ! -path "$build/install_manifest.txt" -print)"
[ -z "$written" ] || fail "installing wrote into the build folder: $written"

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

# Exec's program, as the desktop would run it.
program="$(sed -e 's/^Exec=//' -e 's/^"\(.*\)"$/\1/' <<<"$exec_line")"

if [ -z "${DISPLAY:-}" ]; then
    # shellcheck source=../../scripts/xvfb.sh
    TESSIV_BUILD_DIR="$build" . "$root/scripts/xvfb.sh"
    start_xvfb
fi

# Starts a program with nothing of the caller's environment but the display, as `user` (empty:
# the caller) with the given home folder and extra variables, until its main window shows and
# holds more than a background's colours, and takes a picture of that window into `picture`;
# leaves the window's X id in $window. On a loaded machine the program may take a while to start,
# so the limit is generous.
window=""
start_program() {
    local program="$1" user="$2" home="$3" picture="$4"
    shift 4
    local as=()
    [ -n "$user" ] && as=(setpriv "--reuid=$user" "--regid=$(id -g "$user")" --clear-groups)
    "${as[@]}" env -i "DISPLAY=$DISPLAY" "HOME=$home" PATH=/usr/bin:/bin "$@" "$program" >"$work/app.log" 2>&1 &
    app=$!
    local deadline=$((SECONDS + 120)) colours
    window=""
    # (A window still being painted, on a loaded machine, can hold more than a background's
    # colours and not yet its text: the picture is taken once two in a row are the same.)
    rm -f "$picture.before.png"
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$app" 2>/dev/null || { cat "$work/app.log" >&2; fail "$program ended"; }
        window="$(xdotool search --onlyvisible --pid "$app" --name '^Tessiv$' 2>/dev/null | head -n1 || true)"
        if [ -n "$window" ] && import -window "$window" "$picture" 2>/dev/null; then
            colours="$(identify -format '%k' "$picture" 2>/dev/null || echo 0)"
            if [ "${colours:-0}" -gt 16 ]; then
                if [ -f "$picture.before.png" ] \
                    && [ "$(compare -metric AE "$picture" "$picture.before.png" null: 2>&1 || true)" = 0 ]; then
                    rm -f "$picture.before.png"
                    return 0
                fi
                cp "$picture" "$picture.before.png"
            fi
        fi
        sleep 0.2
    done
    cat "$work/app.log" >&2
    fail "$program painted no main window within 120 s"
}
stop_program() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
}
# The line the window shows while no device is connected ("Please connect a QUOR device to get
# started", in the bold family), as drawn: the band of the window it lies in.
text_band() { convert "$1" -crop "10000x40+0+492" +repage "$2"; }

# What the program draws with the fonts found where they always were found, in the data folder
# of the user's desktop (fontconfig's and JUCE's "xdg" font folder): the picture the other starts
# must match.
mkdir -p "$work/reference-home"
start_program "$work/root$program" "" "$work/reference-home" "$work/reference.png" "XDG_DATA_HOME=$staged/share"
stop_program
text_band "$work/reference.png" "$work/reference-text.png"
[ "$(convert "$work/reference-text.png" -threshold 50% -format '%[fx:int(mean*w*h)]' info:)" -gt 200 ] \
    || fail "the reference window shows no line of text where the no-device line is"

# Installed under a prefix that neither fontconfig nor JUCE reads fonts from, started by a user
# other than the one who installed it (nobody, when the test runs as root), from an empty home.
user=""
home="$work/home"
mkdir -p "$home"
if [ "$(id -u)" -eq 0 ]; then
    user=nobody
    chmod 0755 "$work"
    chown nobody "$home"
fi
start_program "$work/root$program" "$user" "$home" "$work/installed.png"
icon="$(xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null | head -c 200 || true)"
stop_program
text_band "$work/installed.png" "$work/installed-text.png"
differing="$(compare -metric AE "$work/reference-text.png" "$work/installed-text.png" null: 2>&1 || true)"
[ "$differing" = 0 ] || fail "installed under $prefix, the no-device line is drawn otherwise ($differing pixels differ)"
[[ "$icon" == "_NET_WM_ICON = 256, 256, "* ]] || fail "the main window has no 256 x 256 icon (_NET_WM_ICON: '${icon:0:60}')"

# The build's own program, for a user whose data folder has no fonts made.
mkdir -p "$work/build-home"
start_program "$build/Tessiv" "" "$work/build-home" "$work/build.png"
stop_program
text_band "$work/build.png" "$work/build-text.png"
differing="$(compare -metric AE "$work/reference-text.png" "$work/build-text.png" null: 2>&1 || true)"
[ "$differing" = 0 ] || fail "build/Tessiv draws the no-device line otherwise ($differing pixels differ)"

echo "installed into $prefix; its fonts drawn there, by $build/Tessiv and with the user's own"
