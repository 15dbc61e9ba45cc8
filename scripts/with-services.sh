#!/usr/bin/env bash
# Runs a command with the services the tests and the application need, starting each one that is
# missing and stopping what it started afterwards: an X display (Xvfb, on a free display number)
# and a D-Bus session bus that passes the display on to the services it activates, with an unlocked
# keyring on it.
# Usage: scripts/with-services.sh CMD [ARGS...]; the exit status is the command's.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 CMD [ARGS...]" >&2; exit 2; }

started=()
workdir=$(mktemp -d)
stop_services() {
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$workdir"
}
trap stop_services EXIT

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null; then
    echo "with-services: no DISPLAY and no Xvfb (run scripts/install-deps.sh)" >&2
  else
    # Xvfb writes the display number it chose to the descriptor once it accepts clients.
    mkfifo "$workdir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
    started+=($!)
    if read -r -t 30 number <"$workdir/display" && [ -n "$number" ]; then
      export DISPLAY=":$number"
    else
      echo "with-services: Xvfb did not start:" >&2
      cat "$workdir/xvfb.log" >&2
    fi
  fi
fi

# Bonjour: an Avahi daemon of its own, on the loopback of its own network namespace and on a
# system-type bus of its own, so no packet leaves the machine and the machine's own bus and daemon
# are left alone. It needs root for the namespace; without it the Bonjour tests skip (or fail
# where CORVIX_REQUIRE_SERVICES=1).
if [ -z "${DBUS_SYSTEM_BUS_ADDRESS:-}" ] && [ "$(id -u)" = 0 ] && command -v avahi-daemon >/dev/null &&
   command -v unshare >/dev/null && command -v dbus-daemon >/dev/null; then
  cat >"$workdir/bus.conf" <<CONF
<busconfig><type>system</type><listen>unix:path=$workdir/system_bus_socket</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/></policy></busconfig>
CONF
  printf '%s\n' '[server]' host-name=corvix-test domain-name=local use-ipv6=no allow-interfaces=lo \
    '[wide-area]' enable-wide-area=no '[publish]' publish-hinfo=no publish-workstation=no >"$workdir/avahi-daemon.conf"
  if bus_pid=$(dbus-daemon --config-file="$workdir/bus.conf" --fork --print-pid --nopidfile); then
    started+=("$bus_pid")
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$workdir/system_bus_socket"
    mkdir -p /run/avahi-daemon
    unshare --net --mount sh -c 'ip link set lo up && mount -t tmpfs tmpfs /run/avahi-daemon &&
      exec avahi-daemon -f "$0" --no-drop-root --no-chroot --no-rlimits' "$workdir/avahi-daemon.conf" \
      >"$workdir/avahi.log" 2>&1 &
    started+=($!)
    ready=no
    for _ in $(seq 100); do   # ready once the daemon's state is "running" (2)
      if timeout 2 dbus-send --system --print-reply --dest=org.freedesktop.Avahi / \
           org.freedesktop.Avahi.Server.GetState 2>/dev/null | grep -q 'int32 2'; then
        ready=yes
        break
      fi
      sleep 0.05
    done
    [ "$ready" = yes ] || { echo "with-services: avahi-daemon did not start:" >&2; cat "$workdir/avahi.log" >&2; }
  fi
fi

# The keychain: on a session bus of our own, a Secret Service unlocked with a throwaway password
# and keeping its keyrings in the work folder, so a developer's own keyrings are never touched. It
# ends with the bus.
start_keyring='
  if command -v gnome-keyring-daemon >/dev/null; then
    mkdir -p "$CORVIX_KEYRING_DATA"
    printf %s throwaway | XDG_DATA_HOME="$CORVIX_KEYRING_DATA" gnome-keyring-daemon --unlock --components=secrets \
      >/dev/null || echo "with-services: gnome-keyring-daemon did not start" >&2
  fi'

status=0
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  CORVIX_KEYRING_DATA="$workdir/keyrings" dbus-run-session -- bash -c \
    'dbus-update-activation-environment DISPLAY 2>/dev/null || true; '"$start_keyring"'; unset CORVIX_KEYRING_DATA; exec "$@"' \
    with-services "$@" || status=$?
else
  if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    dbus-update-activation-environment DISPLAY 2>/dev/null || true
  fi
  "$@" || status=$?
fi
exit "$status"
