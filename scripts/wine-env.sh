# Sourced by the run and test scripts: an X display, a Wine prefix of our own, a Chinese locale.
#   TVX_PREFIX   the Wine prefix to use (required)
# After sourcing, WINEPREFIX, DISPLAY, LANG and WINEDEBUG are exported and the prefix is ready.

export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPREFIX="$TVX_PREFIX"

tvx_display_alive() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }

tvx_ensure_display() {
  if tvx_display_alive; then return 0; fi
  local n i
  if [[ "${DISPLAY:-}" =~ ^:([0-9]+)$ ]]; then
    # A display was named but does not answer: start it under that number.
    n=${BASH_REMATCH[1]}
    rm -f "/tmp/.X${n}-lock" "/tmp/.X11-unix/X${n}"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    for i in $(seq 1 50); do tvx_display_alive && return 0; sleep 0.1; done
  fi
  for n in 99 98 97 96 95; do
    if [ -e "/tmp/.X${n}-lock" ]; then
      export DISPLAY=":$n"                      # a display left by an earlier run: reuse it if it answers
      tvx_display_alive && return 0
      continue
    fi
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    export DISPLAY=":$n"
    for i in $(seq 1 50); do tvx_display_alive && return 0; sleep 0.1; done
  done
  echo "wine-env: no X display could be started" >&2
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
