# Sourced by the scripts that build from Debian's source packages.
# sikre_deb_kilde PAKKE SKRIPT: makes `apt-get source PAKKE` possible by
# deriving a deb-src entry from the machine's own apt sources (the same
# archive and suites) when there is none; SKRIPT names the caller in errors.
sikre_deb_kilde() {
  local pakke="$1" skript="$2"
  local kilde_liste=/etc/apt/sources.list.d/kjernfin-kilde.sources
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  if apt-get source --print-uris -qq "$pakke" >/dev/null 2>&1; then
    return 0
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee "$kilde_liste" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb[[:space:]]/deb-src /' |
      $sudo tee "${kilde_liste%.sources}.list" >/dev/null
  else
    echo "$skript: fant ingen apt-kilder å lage en kildeoppføring fra" >&2
    exit 1
  fi
  $sudo apt-get update -q
}
