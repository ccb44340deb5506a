# Sourced by the scripts that run Windows programs under Wine.
#   wine_miljo PREFIX   sets `miljo`: the environment of a Wine prefix of the
#                       caller's own, UTF-8 as the Unix side's character set
#                       (arguments and file names pass through it), no
#                       display, and none of Wine's add-on installers (Mono,
#                       Gecko) or desktop menu entries
#   wine_start          starts one Wine server for the rest of the script and
#                       stops it on exit (wine_stopp, for a script that sets
#                       an exit trap of its own)
#   wine_kjor ...       runs a command in that environment
#   wine_uten_skjerm    gives the prefix Wine's null display driver, for
#                       programs that make windows without a display (Qt's
#                       offscreen platform still makes Win32 message windows),
#                       and the fonts of Qt's offscreen platform

wine_miljo() {
  miljo=(WINEPREFIX="$1" WINEDEBUG=-all LC_ALL=C.UTF-8
         WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d" DISPLAY= WAYLAND_DISPLAY=)
}

wine_kjor() { env "${miljo[@]}" "$@"; }

# The prefix is set up and Wine's own services are started here, with their
# output going nowhere: started by the first program instead, they would keep
# that program's output pipe open and whoever reads it would wait. The
# server's own output goes to wineserver.logg in the prefix: it writes its
# whole object table there each time the terminal behind a COM port hangs up
# (an emulator stopped), thousands of lines that would bury the test output.
wine_start() {
  local prefiks="${miljo[0]#WINEPREFIX=}"
  mkdir -p "$prefiks"
  wine_kjor wineserver -p 2>>"$prefiks/wineserver.logg"
  trap wine_stopp EXIT
  wine_kjor wine cmd /c exit >/dev/null 2>&1 </dev/null
}

wine_stopp() { wine_kjor wineserver -k || true; }

wine_uten_skjerm() {
  wine_kjor wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  # Qt's offscreen platform on Windows reads its fonts from a folder: the
  # same DejaVu fonts that the Linux tests get from fontconfig. (Wine passes
  # no QT_* variable from the Unix side; the user's environment in the
  # registry reaches every program.)
  wine_kjor wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR \
    /d 'Z:\usr\share\fonts\truetype\dejavu' /f >/dev/null 2>&1
}
