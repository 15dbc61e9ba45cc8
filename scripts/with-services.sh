#!/usr/bin/env bash
# Runs a command with the services the tests and the application need, starting each one that is
# missing and stopping what it started afterwards: an X display (Xvfb, on a free display number)
# and a D-Bus session bus that passes the display on to the services it activates.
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

status=0
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  dbus-run-session -- bash -c 'dbus-update-activation-environment DISPLAY 2>/dev/null || true; exec "$@"' with-services "$@" || status=$?
else
  if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    dbus-update-activation-environment DISPLAY 2>/dev/null || true
  fi
  "$@" || status=$?
fi
exit "$status"
