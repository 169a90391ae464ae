# Sourced by the run and test scripts: an X display, a Wine prefix of our own, a Chinese locale.
#   TVX_PREFIX   the Wine prefix to use (required)
# After sourcing, WINEPREFIX, DISPLAY, LANG and WINEDEBUG are exported and the prefix is ready;
# TVX_XVFB_PID is the Xvfb that tvx_ensure_display started on a free number, if it did.

export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPREFIX="$TVX_PREFIX"

tvx_display_alive() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }

TVX_XVFB_LOG="${TMPDIR:-/tmp}/tvx-xvfb.$$.log"
TVX_XVFB_PID=""   # set when these functions start an Xvfb

# Starts Xvfb with the given listen options and waits (up to 30 s; a loaded machine compiles the
# keymap slowly) until it answers. With -displayfd the server picks a free number itself and
# writes it when it is ready, so stale lock files and displays of other users are no obstacle.
# TVX_XVFB_PID is the server's process id once it answers.
tvx_start_xvfb() {
  local host="$1"; shift
  local fd_file="${TMPDIR:-/tmp}/tvx-xvfb.$$.display" pid i n
  rm -f "$fd_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 "$@" 3>"$fd_file" >>"$TVX_XVFB_LOG" 2>&1 </dev/null &
  pid=$!
  for i in $(seq 1 300); do
    n=$(head -n1 "$fd_file" 2>/dev/null)
    if [ -n "$n" ]; then
      export DISPLAY="$host:$n"
      tvx_display_alive && { rm -f "$fd_file"; export TVX_XVFB_PID=$pid; return 0; }
    fi
    kill -0 "$pid" 2>/dev/null || break        # the server gave up: its reason is in the log
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  rm -f "$fd_file"
  return 1
}

tvx_ensure_display() {
  if tvx_display_alive; then return 0; fi
  local n i
  : >"$TVX_XVFB_LOG"
  if [[ "${DISPLAY:-}" =~ ^:([0-9]+)$ ]]; then
    # A display was named but does not answer: start it under that number, so that a
    # screenshot taken on that display shows the program.
    n=${BASH_REMATCH[1]}
    rm -f "/tmp/.X${n}-lock" "/tmp/.X11-unix/X${n}"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >>"$TVX_XVFB_LOG" 2>&1 </dev/null &
    TVX_XVFB_PID=$!
    for i in $(seq 1 300); do tvx_display_alive && return 0; sleep 0.1; done
  fi
  tvx_start_xvfb "" -nolisten tcp && return 0
  # Some sandboxes refuse the local socket under /tmp/.X11-unix: listen on loopback instead.
  tvx_start_xvfb 127.0.0.1 -listen tcp && return 0
  echo "wine-env: no X display could be started; what Xvfb said:" >&2
  sed 's/^/  /' "$TVX_XVFB_LOG" >&2
  ls -ld /tmp /tmp/.X11-unix >&2 2>/dev/null
  return 1
}

# Registry of a fresh prefix: every program in one virtual desktop (so Wine draws the frames and
# processes see each other's windows and hotkeys), and CJK faces for the fonts the forms ask for.
# The Song and Kai faces map to a face with bitmap strikes for small sizes, as the originals have:
# at 9 points bold an outline-only face smears dense characters into blots.
TVX_PREFIX_VERSION=5
tvx_prefix_settings() {
  local reg="$WINEPREFIX/tvx-settings.reg" face="WenQuanYi Zen Hei Sharp" f
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="1024x768"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for f in "宋体" "SimSun" "楷体_GB2312" "KaiTi_GB2312" "新宋体" "NSimSun"; do
      printf '"%s"="%s"\r\n' "$f" "$face"
    done
  } | iconv -f UTF-8 -t UTF-16 > "$reg"    # UTF-16 with a byte-order mark: regedit reads it without a code page
  wine regedit /S "$(winepath -w "$reg" 2>/dev/null </dev/null)" >/dev/null 2>&1 </dev/null
}

# Wine's own "Marlett" (check, radio and caption glyphs; package fonts-wine) is not put into a
# prefix by Debian's wineboot, and without it the font mapper falls back to a text face. A copy in
# the prefix's font folder is found at the next start of the Wine server.
tvx_prefix_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -d "$fonts" ] || return 0
  for f in /usr/share/wine/fonts/marlett.ttf; do
    [ -f "$f" ] && [ ! -f "$fonts/$(basename "$f")" ] && cp "$f" "$fonts/"
  done
  return 0
}

tvx_ensure_prefix() {
  tvx_ensure_display || return 1
  if [ ! -f "$WINEPREFIX/.tvx-ready" ]; then
    echo "wine-env: creating the Wine prefix $WINEPREFIX (once; takes a little while)"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 </dev/null
    tvx_prefix_settings
    wineserver -w >/dev/null 2>&1 </dev/null
    echo "$TVX_PREFIX_VERSION" > "$WINEPREFIX/.tvx-ready"
  elif [ "$(cat "$WINEPREFIX/.tvx-ready")" != "$TVX_PREFIX_VERSION" ]; then
    # A prefix made by an earlier version of these scripts: bring its settings up to date.
    tvx_prefix_settings
    wineserver -w >/dev/null 2>&1 </dev/null
    echo "$TVX_PREFIX_VERSION" > "$WINEPREFIX/.tvx-ready"
  fi
  tvx_prefix_fonts
}

# The prefix's LogPixels as reg prints it (0x90 for 144), empty when unset.
tvx_logpixels() {
  wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null </dev/null | tr -d '\r' |
    awk '$1 == "LogPixels" { print $3 }'
}

# The display's DPI for the programs of the prefix (HKCU\Control Panel\Desktop, LogPixels): Wine
# reads it when its server starts, so a server that runs with another value is ended first (with
# every program of the prefix) and the value written before the next one starts.
tvx_set_dpi() {
  local dpi="$1" now
  now=$(tvx_logpixels)
  if [ -n "$now" ] && [ $((now)) -eq "$dpi" ]; then return 0; fi
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
  # The server saves the registry as it ends: its next start reads the new value.
  wineserver -k >/dev/null 2>&1 </dev/null
  wineserver -w >/dev/null 2>&1 </dev/null
  now=$(tvx_logpixels)
  [ -n "$now" ] && [ $((now)) -eq "$dpi" ] || { echo "wine-env: LogPixels is ${now:-missing}, not $dpi" >&2; return 1; }
}
