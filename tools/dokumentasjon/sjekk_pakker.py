#!/usr/bin/env python3
"""Checks the Debian packages the documentation lists against those
scripts/install-deps.sh installs.

A list is an indented block (four spaces) right after a line
"<!-- pakker: GRUPPE -->", GRUPPE one of the script's groups (program,
tester, windows, qt-windows, fuzz). The words after "apt-get install" in the
block (options aside; a line ending in a backslash goes on) must be exactly
the packages the group adds in the script: its own list (PROGRAM, TESTER,
WINDOWS, QT_WINDOWS, FUZZ), not those of the groups it takes along. Every
group of the script must be listed somewhere.

    sjekk_pakker.py KILDEMAPPE FIL...
"""
import os
import re
import sys

MERKE = re.compile(r"^<!-- pakker: ([a-z][a-z-]*) -->$")


def grupper(skript):
    """The script's groups and the packages each adds, from its arrays and
    the names of its case."""
    lister = {}
    for navn, innhold in re.findall(r"^([A-Z_]+)=\(\n(.*?)^\)", skript, re.M | re.S):
        lister[navn] = [o for linje in innhold.splitlines()
                        for o in linje.split("#", 1)[0].split()]
    svar = {}
    for g in re.findall(r"^\s+([a-z][a-z-]*)\)", skript, re.M):
        svar[g] = lister.get(g.upper().replace("-", "_"), [])
    return svar


def lister_i(tekst):
    """(line number, group, packages) of every marked block."""
    linjer = tekst.splitlines()
    for i, linje in enumerate(linjer):
        m = MERKE.match(linje.strip())
        if not m:
            continue
        j = i + 1
        blokk = []
        while j < len(linjer) and (linjer[j].startswith("    ") or not linjer[j].strip()):
            if linjer[j].strip():
                blokk.append(linjer[j].strip())
            elif blokk:
                break
            j += 1
        ord_ = " ".join(l[:-1] if l.endswith("\\") else l for l in blokk).split()
        pakker = []
        if "install" in ord_:
            pakker = [o for o in ord_[ord_.index("install") + 1:] if not o.startswith("-")]
        yield i + 1, m.group(1), pakker


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    kilde, filer = argv[1], argv[2:]
    with open(os.path.join(kilde, "scripts", "install-deps.sh"), encoding="utf-8") as f:
        ventet = grupper(f.read())
    feil = []
    sett = set()
    for fil in filer:
        with open(os.path.join(kilde, fil), encoding="utf-8") as f:
            for nr, gruppe, pakker in lister_i(f.read()):
                sett.add(gruppe)
                if gruppe not in ventet:
                    feil.append(f"{fil}:{nr}: install-deps.sh har ingen gruppe «{gruppe}»")
                    continue
                mangler = [p for p in ventet[gruppe] if p not in pakker]
                for_mye = [p for p in pakker if p not in ventet[gruppe]]
                if mangler:
                    feil.append(f"{fil}:{nr}: {gruppe} mangler {' '.join(mangler)}")
                if for_mye:
                    feil.append(f"{fil}:{nr}: {gruppe} har {' '.join(for_mye)}, som install-deps.sh ikke installerer der")
    for g in ventet:
        if g not in sett:
            feil.append(f"gruppen «{g}» i install-deps.sh står ikke i dokumentasjonen")
    for f in feil:
        print(f)
    print(f"{len(sett)} grupper, {len(feil)} avvik.")
    return 1 if feil else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
