#!/usr/bin/env bash
# Plays one call into tonwacht on a virtual X display, with a real notification daemon (dunst)
# on a session bus of its own, and checks that the call was shown as a desktop notification
# while the window is open. With a third argument it also saves a picture of the screen
# showing the notification over the window.
#
#   desktop_check.sh TONWACHT BOXSIM [PICTURE.png]
#
# Exit status 0: shown; 1: not shown; 77: Xvfb, dbus-daemon, dunst or xdotool is missing.
# Everything runs on loopback and a private Unix socket; only the processes started here are
# ended, by their ids.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 TONWACHT BOXSIM [PICTURE.png]" >&2
  exit 2
fi
tonwacht=$(realpath "$1")
boxsim=$(realpath "$2")
picture=${3:+$(realpath -m "$3")}

for tool in Xvfb dbus-daemon dbus-send dunst dunstctl xdotool python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps)" >&2
    exit 77
  fi
done
if [[ -n "$picture" ]] && ! command -v xwd >/dev/null; then
  echo "xwd is needed for the picture" >&2
  exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
  exec 5>&- || true
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds
wait_for() {
  local tries=$(($1 * 10)) t
  shift
  for ((t = 0; t < tries; t++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

fail() {
  echo "desktop check failed: $*" >&2
  for log in "$work"/*.log; do
    echo "--- ${log##*/}" >&2
    tail -n 20 "$log" >&2 || true
  done
  exit 1
}

# Xvfb picks a free display number itself and writes it to descriptor 3
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

# a session bus without service files: only the daemon started below serves notifications
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --print-address --nofork >"$work/bus.address" 2>"$work/dbus.log" &
pids+=($!)
wait_for 20 test -s "$work/bus.address" || fail "dbus-daemon did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")

# dunst with its built-in settings, not the user's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
dunst -print >"$work/dunst.out" 2>"$work/dunst.log" &
pids+=($!)
has_notifications() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q "boolean true"
}
wait_for 20 has_notifications || fail "dunst did not take the notification service"

# the router simulator; its call monitor lines come from the pipe on descriptor 5
mkfifo "$work/calls"
"$boxsim" <"$work/calls" >"$work/boxsim.out" 2>"$work/boxsim.log" &
pids+=($!)
exec 5>"$work/calls"
wait_for 20 test -s "$work/boxsim.out" || fail "boxsim did not start"
ready=$(head -n 1 "$work/boxsim.out")
port() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$ready" "$1"; }

home="$work/home"
mkdir -p "$home"
{
  printf '[MAIN]\r\n'
  printf 'IP=127.0.0.1\r\n'
  printf 'port=%s\r\n' "$(port callmonitor)"
  printf 'webport=%s\r\n' "$(port web)"
  printf 'soapport=%s\r\n' "$(port soap)"
  printf 'tellows_host=127.0.0.1:%s\r\n' "$(port rating)"
  printf 'IP_EXTERN=http://127.0.0.1:%s/checkip\r\n' "$(port web)"
  printf 'benachrichtigung=1\r\n'
} >"$home/fritz_config.cfg"
printf '[NUMMNERN]\r\n0301234567=Tante Erna\r\n' >"$home/fritz_telefon.cfg"

(
  cd "$home"
  # the check reads German notification texts: the program speaks German whatever the user's
  # language
  export TONWACHT_HOME="$home" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  unset LANGUAGE LC_MESSAGES
  export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost
  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY
  # under the address sanitizer: the X keyboard library copies fixed-length fields with
  # strndup, which the strict string check reports although the copy stays in bounds
  [[ -n "${ASAN_OPTIONS:-}" ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
  exec "$tonwacht"
) >"$work/tonwacht.log" 2>&1 &
pids+=($!)

window_open() { xdotool search --onlyvisible --name "^Tonwacht 1.5"; }
wait_for 30 window_open || fail "the Tonwacht window did not open"
# the start-up notification comes once the call monitor is connected and the box answered
wait_for 30 grep -q "Fritzbox Infos" "$work/dunst.out" || fail "no start-up notification"

printf '%s;RING;0;0301234567;987654;SIP0;\n' "$(date +'%d.%m.%y %H:%M:%S')" >&5
wait_for 20 grep -q "Telefon Info" "$work/dunst.out" || fail "the call was not notified"
grep -q "appname: 'Tonwacht'" "$work/dunst.out" || fail "the notification does not name Tonwacht"
displayed=$(dunstctl count displayed)
[[ "$displayed" -ge 1 ]] || fail "dunst shows no notification"
window_open >/dev/null || fail "the window closed"

if [[ -n "$picture" ]]; then
  sleep 1
  xwd -root -silent -display "$DISPLAY" >"$work/screen.xwd"
  python3 "$(dirname "$(realpath "$0")")/xwd_to_png.py" "$work/screen.xwd" "$picture"
fi
echo "desktop check: the call was shown as a notification ($displayed on screen) while the window was open"
