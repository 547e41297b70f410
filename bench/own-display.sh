# Sourced by the whole-program benchmarks, once "$work/first_map" is built: starts a
# virtual X server of their own, waits until it takes clients, exports DISPLAY and
# leaves the server's pid in $xvfb.
start_own_display() {
    local n
    # A display number no other server holds or left behind.
    for _ in $(seq 100); do
        n=$((200 + RANDOM % 500))
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    # Without -noreset the server resets whenever its last client leaves, and a
    # program starting just then cannot open it.
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 300); do DISPLAY=":$n" "$work/first_map" 2>/dev/null && break; sleep 0.1; done
    export DISPLAY=":$n"
}
