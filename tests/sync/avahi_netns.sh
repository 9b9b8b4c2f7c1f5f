#!/usr/bin/env bash
# Wi-Fi sync discovery against a real Avahi daemon, on a private network:
#   avahi_netns.sh <quenmark_wifisyncdesktop> <quenmark_wifisyncpartner>
# Runs itself again inside `unshare --net --mount`: a veth pair v0/v1
# (192.0.2.1/24, 192.0.2.2/24), a tmpfs over /run so that the system bus and
# the Avahi daemon started here are private, Avahi on v0 only. Then checks:
# a service announced before the desktop browses is seen and leaves the list
# when withdrawn; avahi-browse resolves the desktop's service on its port;
# the partner finds, resolves and syncs with the desktop; a second desktop
# with the same name is announced under another one.
# The network is IPv4 only, in mDNS too: the kernel gives the veth pair
# IPv6 link-local addresses, and Avahi would otherwise announce them as
# AAAA records over IPv4, so that a resolve could answer with either family
# (whichever record comes first) and the partner, which syncs over IPv4,
# would get an address it cannot use.
# With QUENMARK_AVAHI_SCREENSHOT=<file.png> (and Xvfb) the first desktop
# also saves a picture of the preferences' Wi-Fi Sync section.
# Exit 77 (skipped) without root, namespaces, or the Avahi and D-Bus tools.
# No daemon is ever started in PID 1's network namespace; every process
# started here is ended by its PID.
set -u

desktop="${1:?desktop program}"
partner="${2:?partner program}"
type="_corbelnest1._tcp"

skip() {
    echo "SKIP: $*"
    exit 77
}

if [ "${QUENMARK_AVAHI_NETNS_INSIDE:-}" != 1 ]; then
    [ "$(id -u)" = 0 ] || skip "needs root"
    for tool in unshare ip mount avahi-daemon avahi-browse avahi-publish avahi-resolve dbus-daemon dbus-send; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
    done
    unshare --net --mount true 2>/dev/null || skip "network namespaces are not available here"
    QUENMARK_AVAHI_NETNS_INSIDE=1 exec unshare --net --mount --propagation private "$0" "$@"
fi

# --- Inside the private namespaces ------------------------------------------------
if [ "$(readlink /proc/1/ns/net)" = "$(readlink /proc/self/ns/net)" ]; then
    echo "refusing to start daemons in PID 1's network namespace"
    exit 1
fi

work="$(mktemp -d /tmp/quenmark-avahi-XXXXXX)"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    local f
    for f in "$work"/*.log; do
        [ -f "$f" ] || continue
        echo "== $f"
        cat "$f"
    done
    exit 1
}

# Polls a condition for up to a minute.
wait_for() {
    local i
    for i in $(seq 1 300); do
        if eval "$1"; then return 0; fi
        sleep 0.2
    done
    return 1
}

# --- Network ----------------------------------------------------------------------
ip link set lo up || fail "lo"
ip link add v0 type veth peer name v1 || skip "veth pairs are not available here"
ip addr add 192.0.2.1/24 dev v0
ip addr add 192.0.2.2/24 dev v1
ip link set v0 multicast on up
ip link set v1 multicast on up

# --- Private /run: system bus and Avahi -------------------------------------------
mount -t tmpfs tmpfs /run || fail "tmpfs over /run"
mkdir -p /run/dbus /run/avahi-daemon
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket
dbus-daemon --system --fork --print-pid >"$work/dbus.pid" 2>"$work/dbus.log" || fail "dbus-daemon"
pids+=("$(head -n1 "$work/dbus.pid")")

cat >"$work/avahi-daemon.conf" <<CONF
[server]
allow-interfaces=v0
use-ipv4=yes
use-ipv6=no
enable-dbus=yes
ratelimit-interval-usec=0
[wide-area]
enable-wide-area=no
[publish]
publish-aaaa-on-ipv4=no
publish-workstation=no
publish-hinfo=no
[reflector]
enable-reflector=no
CONF
avahi-daemon --no-drop-root --no-chroot --no-rlimits -f "$work/avahi-daemon.conf" >"$work/avahi.log" 2>&1 &
pids+=("$!")
wait_for "dbus-send --system --print-reply --dest=org.freedesktop.Avahi / org.freedesktop.Avahi.Server.GetState 2>/dev/null | grep -q 'int32 2'" \
    || fail "avahi-daemon did not come up"

# --- A partner announced before the desktop browses ----------------------------------
avahi-publish -s Partner "$type" 5555 >"$work/publish.log" 2>&1 &
publish=$!
pids+=("$publish")
wait_for "avahi-browse -pt $type 2>/dev/null | grep -q ';Partner;'" || fail "Partner not published"

# --- The desktop ------------------------------------------------------------------
if [ -n "${QUENMARK_AVAHI_SCREENSHOT:-}" ] && command -v Xvfb >/dev/null 2>&1; then
    # A display of its own (ended by its PID like the rest).
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=("$!")
    wait_for "[ -s '$work/display' ]" || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb "$desktop" --screenshot "$QUENMARK_AVAHI_SCREENSHOT" \
        >"$work/desktop1.log" 2>"$work/desktop1-stderr.log" &
else
    QT_QPA_PLATFORM=offscreen "$desktop" >"$work/desktop1.log" 2>"$work/desktop1-stderr.log" &
fi
pids+=("$!")
wait_for "grep -q '^ANNOUNCED ' '$work/desktop1.log'" || fail "desktop not announced"
wait_for "grep -q '^SEEN .*Partner' '$work/desktop1.log'" || fail "the service announced before browsing was not seen"
name="$(grep -m1 '^ANNOUNCED ' "$work/desktop1.log" | cut -d' ' -f2-)"
port="$(grep -m1 '^LISTENING ' "$work/desktop1.log" | cut -d' ' -f2)"
echo "desktop announced as '$name' on port $port"

wait_for "avahi-browse -rpt $type 2>/dev/null | grep -q '^=;.*;$port;'" || fail "avahi-browse does not resolve the desktop on $port"
# Its host has no IPv6 address on this network: asked for one, Avahi
# answers with a failure after its own resolve timeout (avahi-resolve still
# exits 0, so its output is read). Asked in the background while the
# partner syncs.
host="$(avahi-browse -rpt $type 2>/dev/null | grep "^=;.*;$port;" | head -n1 | cut -d';' -f7)"
[ -n "$host" ] || fail "no host name for the desktop"
avahi-resolve -6 -n "$host" >"$work/resolve6.log" 2>&1 &
resolve6=$!
pids+=("$resolve6")

# --- The partner finds the desktop and syncs --------------------------------------------
"$partner" discover "Partner phone" "$work/partner.db" >"$work/partner.log" 2>&1 &
partner_pid=$!
pids+=("$partner_pid")
wait "$partner_pid" || fail "the partner did not sync"
grep -q "^RESOLVED 192\.0\.2\.[0-9]* $port$" "$work/partner.log" || fail "the partner resolved another address or port"
wait_for "grep -q '^SYNCED' '$work/desktop1.log'" || fail "the desktop did not end the exchange"
wait "$resolve6"
! grep -q "^$host[[:space:]]" "$work/resolve6.log" \
    || fail "the desktop's host has an IPv6 address on the IPv4-only network: $(cat "$work/resolve6.log")"

# --- The partner withdraws its announcement ------------------------------------------
kill "$publish"
wait "$publish" 2>/dev/null
wait_for "[ \"\$(grep '^SEEN' '$work/desktop1.log' | tail -n1 | grep -c Partner)\" = 0 ]" \
    || fail "the withdrawn service stayed in the list"

# --- A second desktop with the same name -------------------------------------------------
QT_QPA_PLATFORM=offscreen "$desktop" >"$work/desktop2.log" 2>"$work/desktop2-stderr.log" &
pids+=("$!")
wait_for "grep -q '^ANNOUNCED ' '$work/desktop2.log'" || fail "second desktop not announced"
second="$(grep -m1 '^ANNOUNCED ' "$work/desktop2.log" | cut -d' ' -f2-)"
echo "second desktop announced as '$second'"
[ "$second" != "$name" ] || fail "two desktops announced under one name"

if [ -n "${QUENMARK_AVAHI_SCREENSHOT:-}" ]; then
    wait_for "grep -q '^SHOT ' '$work/desktop1.log'" || echo "no screenshot taken"
fi

echo "PASS"
exit 0
