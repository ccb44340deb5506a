#!/usr/bin/env python3
"""Checks the program output quoted in the documentation against what the
program prints.

An example is an indented block (four spaces) right after a line
"<!-- eksempel -->". Its first lines, beginning with "build/bin/" (a line
ending in a backslash goes on), are the command; it is run from the source
folder with the programs of the build folder. Every further line of the
block must be the output's line at the same place: equal, or, when it ends
in "…", its beginning. Blank lines do not count, and the output may go on
beyond the quote.

    sjekk_eksempler.py KILDEMAPPE BINMAPPE FIL...
"""
import os
import shlex
import subprocess
import sys

MERKE = "<!-- eksempel -->"


def eksempler(tekst):
    """(line number, command, expected lines) of every marked block."""
    linjer = tekst.splitlines()
    i = 0
    while i < len(linjer):
        if linjer[i].strip() != MERKE:
            i += 1
            continue
        start = i + 1
        i += 1
        blokk = []
        while i < len(linjer) and (linjer[i].startswith("    ") or not linjer[i].strip()):
            if linjer[i].strip() or blokk:
                blokk.append(linjer[i][4:] if linjer[i].startswith("    ") else "")
            i += 1
        while blokk and not blokk[-1].strip():
            blokk.pop()
        kommando = ""
        while blokk and (blokk[0].startswith("build/bin/") or kommando.endswith("\\")):
            kommando = kommando[:-1] + " " + blokk.pop(0).strip() if kommando else blokk.pop(0).strip()
        yield start, kommando.strip(), [l for l in blokk if l.strip()]


def sjekk(kilde, bin_mappe, fil, nr, kommando, ventet):
    if not kommando:
        return [f"{fil}:{nr}: eksemplet har ingen kommando (build/bin/…)"]
    ord_ = shlex.split(kommando)
    ord_[0] = os.path.join(bin_mappe, ord_[0][len("build/bin/"):])
    kjoring = subprocess.run(ord_, cwd=kilde, capture_output=True, text=True, encoding="utf-8")
    ut = [l for l in kjoring.stdout.splitlines() if l.strip()]
    feil = []
    for i, linje in enumerate(ventet):
        faktisk = ut[i] if i < len(ut) else "(ingen linje)"
        if linje.endswith("…"):
            if not faktisk.startswith(linje[:-1].rstrip()):
                feil.append(f"{fil}:{nr}: linje {i + 1} begynner ikke slik:\n  ventet: {linje}\n  skrevet: {faktisk}")
        elif faktisk != linje:
            feil.append(f"{fil}:{nr}: linje {i + 1} er ikke den programmet skriver:\n  ventet: {linje}\n  skrevet: {faktisk}")
    return feil


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    kilde, bin_mappe, filer = argv[1], argv[2], argv[3:]
    antall = 0
    feil = []
    for fil in filer:
        with open(os.path.join(kilde, fil), encoding="utf-8") as f:
            for nr, kommando, ventet in eksempler(f.read()):
                antall += 1
                feil += sjekk(kilde, bin_mappe, fil, nr, kommando, ventet)
    for f in feil:
        print(f)
    print(f"{antall} eksempler, {len(feil)} avvik.")
    return 1 if feil or antall == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
