# Sourced by the scripts: starts a private Xvfb and exports DISPLAY; stops it on exit.
start_xvfb() {
    local fdfile
    fdfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    # (Up to 30 s: on a loaded machine the server can take a while to open its display.)
    for _ in $(seq 1 300); do
        [ -s "$fdfile" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        echo "Xvfb did not start" >&2
        kill "$XVFB_PID" 2>/dev/null || true
        rm -f "$fdfile"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    # (-noreset: the server keeps its atoms when the last client leaves.)
    trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
    intern_wm_atoms
}

# A bare X server has no window manager, so the window-manager atoms that JUCE looks up without
# creating do not exist, and JUCE then asks for properties of atom 0. Interns them on $DISPLAY
# (harmless where they exist).
intern_wm_atoms() {
    local tools_dir="${TESSIV_BUILD_DIR:-$(dirname "${BASH_SOURCE[0]}")/../build}/tools"
    mkdir -p "$tools_dir"
    if [ ! -x "$tools_dir/intern-wm-atoms" ]; then
        cc -O1 -o "$tools_dir/intern-wm-atoms" "$(dirname "${BASH_SOURCE[0]}")/../tools/intern-wm-atoms.c" -lX11
    fi
    "$tools_dir/intern-wm-atoms"
}
