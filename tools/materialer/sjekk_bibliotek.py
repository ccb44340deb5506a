#!/usr/bin/env python3
"""Checks the shipped material library and core list the way the program
reads them, and stricter: every data row of a generated file must be taken.

    python3 tools/materialer/sjekk_bibliotek.py [--materialer DIR] [--kjerner FILE]
                                                 [--mot-kilde DIR] [--tabell]

--mot-kilde DIR   also rebuild both from the source data in DIR (the shared
                  folder) into a temporary folder and require byte equality
                  with the shipped files (the converters are deterministic and
                  the shipped files are not edited by hand).
--tabell          print one line per material (points, range, µi, R = X).

Exit status 0 when all is well, 1 otherwise. Standard library only.
"""

import argparse
import re
import subprocess
import sys
import tempfile
from pathlib import Path

PROSJEKT = Path(__file__).resolve().parents[2]
HER = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HER))
from lag_materialer import r_lik_x  # noqa: E402  (the converter's own crossing)

# A decimal number after ',' -> '.': optional sign, digits with an optional
# point, optional exponent; nothing else.
DESIMALTALL = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")
NOEKLER = ("navn", "type", "kilde", "merknad", "toleranse", "toleransekilde")


def strip_kontroll(s):
    """Strips leading and trailing characters with a code of 32 or less."""
    a, b = 0, len(s)
    while a < b and ord(s[a]) <= 32:
        a += 1
    while b > a and ord(s[b - 1]) <= 32:
        b -= 1
    return s[a:b]


def les_material(sti):
    """Reads one material file by the rules of the program's reader. Gives
    (header dict, rows taken, rows skipped with reasons)."""
    tekst = sti.read_bytes().decode("utf-8")
    if tekst.startswith("\ufeff"):
        tekst = tekst[1:]
    hode, rader, hoppet = {}, [], []
    for raa in re.split(r"\r\n|\r|\n", tekst):
        linje = strip_kontroll(raa)
        if not linje or linje.startswith("#"):
            continue
        if "=" in linje:
            nokkel, verdi = linje.split("=", 1)
            hode[strip_kontroll(nokkel).lower()] = strip_kontroll(verdi)
            continue
        felt = [f.strip() for f in linje.replace(",", ".").split(";")]
        if len(felt) < 3:
            hoppet.append((linje, "færre enn tre felt"))
            continue
        if not all(DESIMALTALL.fullmatch(f) for f in felt[:3]):
            hoppet.append((linje, "ikke et desimaltall"))
            continue
        f, m1, m2 = (float(x) for x in felt[:3])
        if not f > 0:
            hoppet.append((linje, "frekvens ikke over 0"))
            continue
        if rader and not f > rader[-1][0]:
            hoppet.append((linje, "frekvens ikke stigende"))
            continue
        rader.append((f, max(m1, 0.0), max(m2, 0.0)))
    return hode, rader, hoppet


def sjekk_tekstform(sti, feil):
    data = sti.read_bytes()
    if data.startswith(b"\xef\xbb\xbf"):
        feil.append("%s: byte-order mark" % sti.name)
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        feil.append("%s: ikke UTF-8" % sti.name)
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n") \
            or data.count(b"\r") != data.count(b"\r\n"):
        feil.append("%s: ikke CR LF på hver linje" % sti.name)


def sjekk_materialer(mappe, feil, tabell):
    filer = sorted(p for p in mappe.iterdir() if p.suffix.lower() == ".txt" and p.is_file())
    if not filer:
        feil.append("%s: ingen materialfiler" % mappe)
    navn = {}
    for sti in filer:
        if not re.fullmatch(r"[a-z0-9-]+\.txt", sti.name):
            feil.append("%s: filnavnet er ikke ren ASCII med små bokstaver" % sti.name)
        sjekk_tekstform(sti, feil)
        hode, rader, hoppet = les_material(sti)
        if len(rader) < 2:
            feil.append("%s: for få datapunkter (%d)" % (sti.name, len(rader)))
        for linje, grunn in hoppet:
            feil.append("%s: raden %r blir hoppet over (%s)" % (sti.name, linje, grunn))
        for k in NOEKLER:
            if not hode.get(k):
                feil.append("%s: mangler %s" % (sti.name, k))
        n = hode.get("navn", sti.stem)
        # The library sorts names ignoring the case of ASCII letters only.
        nokkel = re.sub(r"[A-Z]", lambda m: m.group(0).lower(), n)
        if nokkel in navn:
            feil.append("%s: navnet %r finnes også i %s" % (sti.name, n, navn[nokkel]))
        navn[nokkel] = sti.name
        if tabell and rader:
            rx = r_lik_x(rader)
            print("%-30s %4d  %10.4g–%-10.4g Hz  µ' %9.1f  R=X %s" % (
                n, len(rader), rader[0][0], rader[-1][0], rader[0][1],
                "%.3g Hz" % rx if rx else "–"))
    return len(filer)


def sjekk_kjerner(sti, feil):
    sjekk_tekstform(sti, feil)
    tekst = sti.read_bytes().decode("utf-8")
    antall, navn = 0, set()
    for linje in re.split(r"\r\n|\r|\n", tekst.lstrip("\ufeff")):
        linje = linje.strip()
        if not linje or linje.startswith("#"):
            continue
        felt, buf, i_sitat, i = [], "", False, 0
        while i < len(linje):
            c = linje[i]
            if i_sitat:
                if c == '"' and linje[i + 1:i + 2] == '"':
                    buf += '"'
                    i += 1
                elif c == '"':
                    i_sitat = False
                else:
                    buf += c
            elif c == '"':
                i_sitat = True
            elif c == ";":
                felt.append(buf)
                buf = ""
            else:
                buf += c
            i += 1
        felt.append(buf)
        if len(felt) < 4:
            feil.append("kjerner.txt: %r har færre enn 4 felt" % linje)
            continue
        try:
            od, id_, h = (float(f.replace(" ", "").replace(",", ".").replace("\u2212", "-"))
                          for f in felt[1:4])
        except ValueError:
            feil.append("kjerner.txt: %r har mål som ikke er tall" % linje)
            continue
        if not (od > id_ > 0 and h > 0):
            feil.append("kjerner.txt: %r har ugyldige mål" % linje)
        if len(felt) < 5 or not felt[4].strip():
            feil.append("kjerner.txt: %r mangler merknad" % linje)
        n = felt[0].strip()
        if n.lower() in navn:
            feil.append("kjerner.txt: %s står to ganger" % n)
        navn.add(n.lower())
        antall += 1
    if antall == 0:
        feil.append("kjerner.txt: ingen kjerner")
    return antall


def sammenlign_med_kilde(delt, materialer, kjerner, feil):
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        for skript, argumenter in (
                ("lag_materialer.py", ["--kilde", str(delt / "materialdata"), "--ut", str(tmp / "m")]),
                ("lag_kjerner.py", ["--kilde", str(delt / "coredata" / "cores.csv"),
                                    "--ut", str(tmp / "kjerner.txt")])):
            r = subprocess.run([sys.executable, str(HER / skript)] + argumenter,
                               capture_output=True, text=True)
            if r.returncode != 0:
                feil.append("%s feilet: %s" % (skript, r.stderr.strip()))
                return
        ny = {p.name: p.read_bytes() for p in (tmp / "m").glob("*.txt")}
        levert = {p.name: p.read_bytes() for p in materialer.glob("*.txt")}
        for n in sorted(set(ny) | set(levert)):
            if ny.get(n) != levert.get(n):
                feil.append("materialer/%s er ikke lik en ny kjøring av lag_materialer.py" % n)
        if (tmp / "kjerner.txt").read_bytes() != kjerner.read_bytes():
            feil.append("kjerner.txt er ikke lik en ny kjøring av lag_kjerner.py")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--materialer", type=Path, default=PROSJEKT / "materialer")
    ap.add_argument("--kjerner", type=Path, default=PROSJEKT / "kjerner.txt")
    ap.add_argument("--mot-kilde", type=Path)
    ap.add_argument("--tabell", action="store_true")
    arg = ap.parse_args()

    feil = []
    n_mat = sjekk_materialer(arg.materialer, feil, arg.tabell)
    n_kj = sjekk_kjerner(arg.kjerner, feil)
    if arg.mot_kilde:
        sammenlign_med_kilde(arg.mot_kilde, arg.materialer, arg.kjerner, feil)
    for f in feil:
        print("FEIL: " + f)
    print("%d materialfiler, %d kjerner, %d feil" % (n_mat, n_kj, len(feil)))
    return 1 if feil else 0


if __name__ == "__main__":
    sys.exit(main())
