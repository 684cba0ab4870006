#!/bin/bash
# What Orca says in Tessiv's window, for checking the README's "Screen readers" section against
# Orca itself: a desktop of its own (Xvfb and openbox, a session bus, at-spi2-core's bus launcher
# with the screen-reader switch on, speech-dispatcher whose one output module writes each
# utterance as a line instead of speaking it), the built application, and Orca; then the keys the
# README names, each followed by a marker line. Prints the lines spoken. Nothing of the user's
# session is touched (its own folders, sockets and display); the fonts the application needs are
# taken from where fontconfig finds them.
#
#   tools/orca-check.sh [build folder]      (default: build)
set -u
build="${1:-build}"
app="$build/Tessiv"
[ -x "$app" ] || { echo "no $app: build it first" >&2; exit 1; }
for tool in /usr/bin/Xvfb /usr/bin/openbox /usr/bin/dbus-daemon /usr/libexec/at-spi-bus-launcher \
            /usr/bin/speech-dispatcher /usr/bin/orca /usr/bin/xdotool; do
    [ -x "$tool" ] || { echo "missing $tool (scripts/packages.txt)" >&2; exit 1; }
done

w="$(mktemp -d)"
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$w"
}
trap cleanup EXIT
mkdir -p "$w/run" "$w/home/.local/share/fonts" "$w/session" "$w/speech/modules"
chmod 700 "$w/run"
fonts="$(fc-list : file family | grep 'QUOR' | head -1 | cut -d: -f1)"
[ -n "$fonts" ] && ln -s "$(dirname "$fonts")" "$w/home/.local/share/fonts/tessiv"

/usr/bin/Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$w/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$w/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$w/display")"
/usr/bin/openbox >/dev/null 2>&1 &
pids+=($!)

cat > "$w/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir=$w/session</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
EOF
/usr/bin/dbus-daemon --config-file="$w/session.conf" --nofork --nopidfile --print-address=1 >"$w/address" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$w/address" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$w/address")"
export XDG_RUNTIME_DIR="$w/run" HOME="$w/home" GSETTINGS_BACKEND=memory
env -u DISPLAY /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=0 --screen-reader=1 >/dev/null 2>&1 &
pids+=($!)

cat > "$w/speech/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
Timeout 0
AudioOutputMethod "libao"
DefaultModule recorder
AddModule "recorder" "sd_generic" "recorder.conf"
EOF
cat > "$w/speech/modules/recorder.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $w/spoken.txt"
AddVoice "en" "MALE1" "recorder"
DefaultVoice "recorder"
GenericLanguage "en" "en" "utf-8"
EOF
/usr/bin/speech-dispatcher --run-single --communication-method unix_socket --socket-path "$w/speechd.sock" \
    --config-dir "$w/speech" --log-dir "$w/speech" --timeout 0 >/dev/null 2>&1 &
pids+=($!)
export SPEECHD_ADDRESS="unix_socket:$w/speechd.sock"
sleep 1

"$app" >"$w/tessiv.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 1 300); do
    window="$(/usr/bin/xdotool search --name '^Tessiv$' 2>/dev/null | head -1)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "Tessiv's window did not come up" >&2; cat "$w/tessiv.log" >&2; exit 1; }
/usr/bin/orca --replace >"$w/orca.log" 2>&1 &
pids+=($!)
sleep 8

mark() { echo "--- $1" >>"$w/spoken.txt"; }
key() { /usr/bin/xdotool key --clearmodifiers "$1"; sleep 2; }
/usr/bin/xdotool windowactivate --sync "$window"; sleep 2; mark "the window comes to the front"
key Tab; mark "Tab"
key Tab; mark "Tab"
key Return; mark "Return"
key KP_Enter; mark "KP_Enter (where am I)"
key KP_Up; mark "KP_Up (flat review: the line)"
cat "$w/spoken.txt"
