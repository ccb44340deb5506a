#!/usr/bin/env python3
"""Builds the shipped material library (the folder materialer/) from the
published permeability tables in ../shared/materialdata.

Run by hand from anywhere:  python3 tools/materialer/lag_materialer.py
Options: --kilde DIR (the materialdata folder), --ut DIR (the output folder).
Standard library only. The output is deterministic: a second run writes the
same bytes. Every .txt file in the output folder is replaced.
"""

import argparse
import json
import math
import re
import sys
from pathlib import Path

PROSJEKT = Path(__file__).resolve().parents[2]
STANDARD_KILDE = PROSJEKT.parent / "shared" / "materialdata"
STANDARD_UT = PROSJEKT / "materialer"

MAS_UTDRAG = "OpenMagnetics MAS, core_materials.ndjson, utdrag 2025-04"
COIL64 = "tabell (csv, data fra 2021) via Coil64 data/{nr}-Material-Fair-Rite.csv"

# The analysis range a library entry has to cover usefully: at least one
# decade of merged µ'/µ'' data inside 10 kHz .. 1 GHz.
NYTTIG_FRA, NYTTIG_TIL = 1e4, 1e9

# The Fair-Rite records of the MAS database hold, in file order, the tables of
# the materials in this sorted list, whatever their own "name" says.
FAIR_RITE_SORTERT = [15, 20, 31, 43, 44, 46, 51, 52, 61, 67, 68, 73, 75, 76, 77,
                     78, 79, 80, 95, 96, 97, 98]
FAIR_RITE_MAS_ETIKETTER = [61, 67, 77, 78, 79, 80, 95, 97, 98, 15, 20, 31, 43, 44,
                           46, 51, 52, 68, 73, 75, 76, 96]


# ---------------------------------------------------------------- numbers

def tall(x):
    """A number as written in a material file: point decimal, at most ten
    significant digits, no trailing '.0'."""
    s = repr(float("%.10g" % x))
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def les_tall(tekst):
    tekst = tekst.strip()
    if not tekst:
        return None
    try:
        v = float(tekst)
    except ValueError:
        return None
    return v if math.isfinite(v) else None


def interpoler(punkter, f):
    """Value at f from (frequency, value) points in ascending order, linear in
    the value against ln f. f must lie inside the points' range."""
    lo, hi = 0, len(punkter) - 1
    if f <= punkter[lo][0]:
        return punkter[lo][1]
    if f >= punkter[hi][0]:
        return punkter[hi][1]
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if punkter[mid][0] > f:
            hi = mid
        else:
            lo = mid
    (f0, v0), (f1, v1) = punkter[lo], punkter[hi]
    t = (math.log(f) - math.log(f0)) / (math.log(f1) - math.log(f0))
    return v0 + (v1 - v0) * t


def frekvenstekst(f):
    for grense, enhet in ((1e9, "GHz"), (1e6, "MHz"), (1e3, "kHz")):
        if f >= grense:
            return ("%.3g" % (f / grense)).replace(".", ",") + " " + enhet
    return ("%.3g" % f).replace(".", ",") + " Hz"


def r_lik_x(rader):
    """Frequency where µ'' first rises to µ' (interpolated in ln f), or None."""
    for (fa, m1a, m2a), (fb, m1b, m2b) in zip(rader, rader[1:]):
        d0, d1 = m2a - m1a, m2b - m1b
        if d0 < 0 <= d1:
            t = -d0 / (d1 - d0)
            return math.exp(math.log(fa) + t * (math.log(fb) - math.log(fa)))
    return None


def dekader_i_nyttig_omraade(rader):
    fra = max(rader[0][0], NYTTIG_FRA)
    til = min(rader[-1][0], NYTTIG_TIL)
    return math.log10(til / fra) if til > fra else 0.0


# ---------------------------------------------------------------- sources

def les_tekst(sti):
    data = sti.read_bytes()
    try:
        tekst = data.decode("utf-8")
    except UnicodeDecodeError:
        tekst = data.decode("latin-1")
    return re.split(r"\r\n|\r|\n", tekst.lstrip("\ufeff"))


class FairRiteCsv:
    """One of Fair-Rite's 'complex permeability vs. frequency' CSV files."""

    def __init__(self, sti):
        self.sti = sti
        self.rader = []
        self.uten_verdi = []      # frequencies of rows with an empty field
        self.mu_i = None          # catalogue initial permeability, if given
        self.topplinje = ""
        linjer = les_tekst(sti)
        self.topplinje = linjer[0].strip(", ")
        i_data = False
        forrige_var_mui = False
        for linje in linjer:
            felt = [x.strip() for x in linje.split(",")]
            if not i_data:
                if felt[0].lower().startswith("frequency"):
                    i_data = True
                elif forrige_var_mui and les_tall(felt[0]) is not None:
                    self.mu_i = les_tall(felt[0])
                if linje.strip(", "):
                    forrige_var_mui = felt[0].endswith("i") and "Br" in linje
                continue
            if not linje.strip(", "):
                continue
            verdier = [les_tall(x) for x in (felt + ["", "", ""])[:3]]
            if None in verdier:
                if verdier[0] is not None:
                    self.uten_verdi.append(verdier[0])
                else:
                    raise SystemExit("%s: uleselig rad %r" % (sti, linje))
                continue
            self.rader.append(tuple(verdier))
        if not i_data:
            raise SystemExit("%s: finner ikke overskriften Frequency(Hz)" % sti)


def sorter_punkter(punkter, navn, logg):
    """Sorts (frequency, value) points; drops exact repeats, refuses a
    frequency given twice with different values."""
    ut = []
    for f, v in sorted(punkter):
        if ut and ut[-1][0] == f:
            if ut[-1][1] != v:
                raise SystemExit("%s: %g Hz står to ganger med ulike verdier" % (navn, f))
            continue
        ut.append((f, v))
    if [p[0] for p in punkter] != [p[0] for p in ut]:
        logg.append("%s: rader sortert etter frekvens" % navn)
    return ut


def slaa_sammen(reell, imag):
    """Merges µ' and µ'' given on grids of their own: the union of both grids
    over the overlap of the two ranges, the other quantity interpolated in
    ln f. Grid points closer than 0.2 % collapse onto the lower one."""
    fra = max(reell[0][0], imag[0][0])
    til = min(reell[-1][0], imag[-1][0])
    if til <= fra:
        return []
    frekvenser = sorted({f for f, _ in reell + imag if fra <= f <= til})
    rutenett = []
    for f in frekvenser:
        if rutenett and f <= rutenett[-1] * 1.002:
            continue
        rutenett.append(f)
    return [(f, interpoler(reell, f), interpoler(imag, f)) for f in rutenett]


def mas_poster(sti):
    poster = []
    for linje in sti.read_text(encoding="utf-8").splitlines():
        if linje.strip():
            poster.append(json.loads(linje))
    return poster


def kompleks(post):
    perm = post.get("permeability")
    if not isinstance(perm, dict) or not isinstance(perm.get("complex"), dict):
        return None
    k = perm["complex"]
    reell = [(float(p["frequency"]), float(p["value"])) for p in k.get("real", [])]
    imag = [(float(p["frequency"]), float(p["value"])) for p in k.get("imaginary", [])]
    if len(reell) < 2 or len(imag) < 2:
        return None
    return reell, imag


# ---------------------------------------------------------------- texts

FAIR_RITE_TEKST = {
    # nr: (type, use); the remark adds µi
    15: ("NiZn", "Støydemping (EMI)"),
    20: ("MnZn", "Støydemping og bredbånd ved lave frekvenser"),
    31: ("MnZn", "Støydemping 1–300 MHz, common-mode-drosler for HF"),
    43: ("NiZn", "Støydemping 20–250 MHz, baluner og bredbåndstrafoer for HF"),
    44: ("NiZn", "Støydemping over ca. 30 MHz"),
    46: ("MgZn", "Støydemping"),
    51: ("NiZn", "Bredbånds- og pulstrafoer"),
    52: ("NiZn", "Støydemping over 100 MHz, bredbåndstrafoer"),
    61: ("NiZn", "Spoler og bredbåndstrafoer til ca. 25 MHz, støydemping over 200 MHz"),
    67: ("NiZn", "Spoler og trafoer med høy Q til ca. 50 MHz"),
    68: ("NiZn", "Spoler med høy Q til ca. 100–200 MHz"),
    73: ("MnZn", "Støydemping under ca. 50 MHz (eldre blanding)"),
    75: ("MnZn", "Bredbånds- og pulstrafoer, støydemping ved lave frekvenser"),
    76: ("MnZn", "Bredbåndstrafoer og common-mode-drosler ved lave frekvenser"),
    77: ("MnZn", "Effekttrafoer og drosler (til ca. 100 kHz), støydemping 1–30 MHz"),
    78: ("MnZn", "Effekttrafoer og drosler under ca. 200 kHz"),
    79: ("MnZn", "Effekttrafoer og drosler"),
    80: ("MnZn", "Effekttrafoer for høyere frekvenser"),
    95: ("MnZn", "Effekttrafoer med lavt tap over et bredt temperaturområde"),
    96: ("MnZn", "Effekttrafoer og drosler"),
    97: ("MnZn", "Effekttrafoer og drosler"),
    98: ("MnZn", "Effekttrafoer og drosler"),
}

TDK_BRUK = {
    "C350": "NiZn for spoler og antenner ved høye frekvenser",
    "C351": "NiZn for spoler og antenner ved høye frekvenser",
    "K1": "NiZn for spoler med høy Q og bredbåndstrafoer til ca. 50 MHz",
    "K10": "NiZn for bredbåndstrafoer og støydemping",
    "M33": "MnZn for spoler og bredbåndstrafoer",
    "N22": "MnZn for filterspoler og trafoer",
    "N48": "MnZn for filterspoler og resonanskretser",
    "T35": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
    "T36": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
    "T37": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
    "T38": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
    "T46": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
    "T57": "MnZn for bredbåndstrafoer og common-mode-drosler",
    "T65": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
    "T66": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
    "N30": "Høypermeabel MnZn for bredbåndstrafoer og common-mode-drosler",
}

# Iron-powder RF mixes with no measured table: catalogue permeability and the
# frequency range the catalogue recommends the mix for (Micrometals/Amidon).
RF_JERNPULVER = [
    # mix, µ, from Hz, to Hz, colour, powder
    (1, 20.0, 0.5e6, 5e6, "blå", "karbonyljern C"),
    (2, 10.0, 2e6, 30e6, "rød", "karbonyljern E"),
    (3, 35.0, 0.05e6, 0.5e6, "grå", "karbonyljern HP"),
    (6, 8.5, 10e6, 50e6, "gul", "karbonyljern SF"),
    (7, 9.0, 3e6, 35e6, "hvit", "karbonyljern TH"),
    (10, 6.0, 30e6, 100e6, "svart", "karbonyljern W"),
    (17, 4.0, 40e6, 180e6, "blå/gul", "karbonyljern"),
    (52, 75.0, 1e4, 1e6, "grønn/blå", "hydrogenredusert jern"),
]
# µ'' of a catalogue entry: µ'/Q with Q = 100, a typical figure for these
# mixes inside their range. Neither the catalogue nor the curves below give a
# loss curve.
KATALOG_Q = 100.0

# The Micrometals records of the MAS database carry, for every mix, a fit of
# µ' against frequency to the curve of the mix's datasheet:
#     µ'(f) = 1/(a + b·f^c) + d,  f in Hz
# (permeability.initial.modifiers.default.frequencyFactor). The database
# tabulates the same fits over 10 kHz–100 MHz for the power mixes that carry a
# complex table (-18, -19, -26, -38, -40, -45; the tables follow their fit
# within 0.5 %, which the converter checks), so that is the range taken as
# covered by this evidence. An RF entry is widened to it (and keeps its
# catalogue band where that reaches further); µ' comes from the curve. A mix
# whose record holds exactly the coefficients of another material is left on
# its catalogue band: such a curve is a copy and says nothing of the mix.
MAS_KURVE_FRA, MAS_KURVE_TIL = 1e4, 1e8
MAS_KURVE_TABELLAVVIK = 0.005
# Points per decade of a widened entry (µ' is interpolated linearly in ln f).
KURVE_PUNKTER_PER_DEKADE = 10


# ---------------------------------------------------------------- curve fits

def mas_kurve(post):
    """The (a, b, c, d) of a Micrometals record's µ'(f) fit, or None."""
    try:
        ff = post["permeability"]["initial"]["modifiers"]["default"]["frequencyFactor"]
        return tuple(float(ff[k]) for k in "abcd")
    except (KeyError, TypeError, ValueError):
        return None


def kurve_mu(kurve, f):
    a, b, c, d = kurve
    return 1.0 / (a + b * f ** c) + d


def micrometals_kurver(mas):
    """{mix: (a, b, c, d)} for every Micrometals mix of the database."""
    ut = {}
    for post in mas:
        if post.get("manufacturerInfo", {}).get("name") != "Micrometals":
            continue
        navn = post.get("name", "")
        kurve = mas_kurve(post)
        if kurve is not None and navn.startswith("Mix "):
            ut[navn.split()[-1]] = kurve
    return ut


def felles_form(kurver, mix):
    """Other mixes whose fit has the same frequency dependence (b and c),
    sorted by number: a shared, generic shape at another level."""
    _, b, c, _ = kurver[mix]
    like = [m for m, (_, b2, c2, _) in kurver.items()
            if m != mix and "%.4g %.4g" % (b, c) == "%.4g %.4g" % (b2, c2)]
    return sorted(like, key=lambda m: (not m.isdigit(), int(m) if m.isdigit() else 0, m))


def kopi_av(mas, mix):
    """Other Micrometals records (by name) whose fit has exactly the (a, b, c,
    d) of this mix: then the record carries no curve of the mix's own."""
    kurver = [(p.get("name", ""), mas_kurve(p)) for p in mas
              if p.get("manufacturerInfo", {}).get("name") == "Micrometals"]
    egen = dict(kurver).get("Mix %d" % mix)
    return ["-" + n.split()[-1] if n.startswith("Mix ") else n
            for n, k in kurver if k == egen and n != "Mix %d" % mix]


def kontroller_kurvene_mot_tabellene(mas, logg):
    """The power mixes with a complex table over exactly the curve range must
    follow their own fit there; that is what makes the range the evidence."""
    funnet = []
    for post in mas:
        if post.get("manufacturerInfo", {}).get("name") != "Micrometals":
            continue
        k, kurve = kompleks(post), mas_kurve(post)
        if k is None or kurve is None:
            continue
        reell = sorted(k[0])
        mix = post["name"].split()[-1]
        if (reell[0][0], reell[-1][0]) != (MAS_KURVE_FRA, MAS_KURVE_TIL):
            logg.append("Micrometals -%s: tabellen går %s–%s, ikke brukt som belegg for "
                        "kurveområdet" % (mix, frekvenstekst(reell[0][0]),
                                          frekvenstekst(reell[-1][0])))
            continue
        avvik = max(abs(v / kurve_mu(kurve, f) - 1.0) for f, v in reell)
        if avvik > MAS_KURVE_TABELLAVVIK:
            raise SystemExit("MAS Micrometals -%s: tabellen avviker %.2f %% fra kurven"
                             % (mix, 100 * avvik))
        funnet.append((mix, avvik))
    if not funnet:
        raise SystemExit("MAS: ingen Micrometals-tabell over %s–%s å kontrollere kurvene mot"
                         % (frekvenstekst(MAS_KURVE_FRA), frekvenstekst(MAS_KURVE_TIL)))
    logg.append("Micrometals-kurvene i MAS: tabellene for %s (%s–%s) følger kurven innen "
                "%.2f %%" % (", ".join("-" + m for m, _ in funnet), frekvenstekst(MAS_KURVE_FRA),
                             frekvenstekst(MAS_KURVE_TIL), 100 * max(a for _, a in funnet)))


def kurve_frekvenser(fra, til):
    """fra, the points 10^(k/n) strictly between (rounded to three digits),
    and til."""
    ut = [fra]
    k = math.floor(math.log10(fra) * KURVE_PUNKTER_PER_DEKADE)
    while True:
        f = float("%.3g" % 10 ** (k / KURVE_PUNKTER_PER_DEKADE))
        k += 1
        if f >= til / 1.001:
            break
        if f > fra * 1.001:
            ut.append(f)
    ut.append(til)
    return ut


# ---------------------------------------------------------------- tolerances

# The makers' stated tolerances (../shared/materialdata/tolerances.md), in
# percent below and above the nominal µi, with the source of each figure.
# A material no source gives a figure for gets the default, marked assumed.
ANTATT_TOLERANSE = 25.0

FAIR_RITE_DELDATA = ("Fair-Rite, deldata for FT-240-43 (5943003801): AL 1075 nH ±20 %, vist av "
                     "Owen Duffy, https://owenduffy.net/blog/?p=6408")
FAIR_RITE_TYPISK = ("typisk toleranse for Fair-Rite-kjerner 20–25 % (Jim Lux, TowerTalk, "
                    "november 2025)")
FAIR_RITE_KURVER = ("kurvene er typiske, målt på standardringer 18/10/6 mm ved 25 °C og 10 kHz "
                    "(Fair-Rites materialdatablad)")
MICROMETALS_KILDE = ("Micrometals, Product Tolerance Guide "
                     "(https://micrometals.com/products/product-tolerance-guide/)")
TDK_KILDE = ("TDK (EPCOS), SIFERRIT-materialtabellen "
             "(https://pdf.product.express/78102b66/epcos.com/B65501D0000Y048.txt)")
TDK_OPPGITT = {"K1": 80, "K10": 800, "N48": 2300}
# Micrometals mixes made for power conversion (AL ±10 %); the others are RF
# mixes (AL ±5 %). -52 is a power mix although the library builds it from
# the catalogue's RF list.
MICROMETALS_EFFEKT = {"8", "18", "19", "26", "38", "40", "45", "52"}
TEMP_43 = ("Fair-Rites kurve for 43: µ ca. 600 ved 0 °C mot ca. 900 ved 25 °C, omtrent "
           "1,5 %/°C nær romtemperatur (Jim Lux, TowerTalk, november 2025, avlest i databladet)")


class Toleranse:
    def __init__(self, under, over, kilde, antatt=False, al=None, temp=None, tempkilde=""):
        self.under, self.over, self.kilde, self.antatt = under, over, kilde, antatt
        self.al, self.temp, self.tempkilde = al, temp, tempkilde


def toleranse_for(navn):
    """The tolerance of a library entry by its name."""
    deler = navn.split()
    produsent, blanding = deler[0], deler[1]
    if produsent == "Fair-Rite":
        nr = int(blanding)
        if nr == 43:
            return Toleranse(20.0, 20.0, "%s; %s" % (FAIR_RITE_DELDATA, FAIR_RITE_KURVER),
                             al=20.0, temp=1.5, tempkilde=TEMP_43)
        return Toleranse(ANTATT_TOLERANSE, ANTATT_TOLERANSE,
                         "ingen toleranse funnet for %d; %s; ±25 %% antatt; %s"
                         % (nr, FAIR_RITE_TYPISK, FAIR_RITE_KURVER), antatt=True)
    if produsent == "Micrometals":
        mix = blanding.lstrip("-")
        al = 10.0 if mix in MICROMETALS_EFFEKT else 5.0
        slag = "effektblandingene" if mix in MICROMETALS_EFFEKT else "RF-blandingene"
        return Toleranse(10.0, 20.0,
                         "%s: kurvene typisk +20 %%/−10 %%; delene lages etter AL, ±%d %% for %s; "
                         "AL måles med en full, jevnt fordelt vikling i ett lag (få eller ujevne "
                         "vindinger gir høyere verdi)" % (MICROMETALS_KILDE, al, slag), al=al)
    if produsent == "TDK" and blanding in TDK_OPPGITT:
        return Toleranse(25.0, 25.0, "%s: µi %d ±25 %%" % (TDK_KILDE, TDK_OPPGITT[blanding]))
    return Toleranse(ANTATT_TOLERANSE, ANTATT_TOLERANSE,
                     "ingen toleranse funnet for %s %s; ±25 %% antatt" % (produsent, blanding),
                     antatt=True)


def toleransetekst(t):
    return "-%s/+%s%s" % (tall(t.under), tall(t.over), " antatt" if t.antatt else "")


# ---------------------------------------------------------------- output

class Material:
    def __init__(self, filnavn, navn, type_, kilde, merknad, rader, kommentarer):
        self.filnavn = filnavn
        self.navn = navn
        self.type = type_
        self.kilde = kilde
        self.merknad = merknad
        self.rader = rader
        self.kommentarer = kommentarer
        self.toleranse = toleranse_for(navn)

    def tekst(self):
        linjer = ["# " + k for k in self.kommentarer]
        linjer += ["# Laget av tools/materialer/lag_materialer.py; rediger ikke for hånd.",
                   "# Kolonner: frekvens (Hz); µ'; µ''",
                   "# toleranse: µi under/over det nominelle i prosent (antatt: ingen kilde gir "
                   "tallet); altoleranse: delenes AL ± prosent; tempkoeffisient: endring av µ i "
                   "prosent per °C nær 25 °C.",
                   "navn = " + self.navn,
                   "type = " + self.type,
                   "kilde = " + self.kilde,
                   "merknad = " + self.merknad]
        t = self.toleranse
        linjer += ["toleranse = " + toleransetekst(t),
                   "toleransekilde = " + t.kilde]
        if t.al is not None:
            linjer.append("altoleranse = " + tall(t.al))
        if t.temp is not None:
            linjer += ["tempkoeffisient = " + tall(t.temp),
                       "tempkilde = " + t.tempkilde]
        linjer += ["%s;%s;%s" % (tall(f), tall(m1), tall(m2)) for f, m1, m2 in self.rader]
        return "".join(l + "\r\n" for l in linjer)


def kontroller(m):
    assert re.fullmatch(r"[a-z0-9-]+\.txt", m.filnavn), m.filnavn
    assert len(m.rader) >= 2, m.navn
    for a, b in zip(m.rader, m.rader[1:]):
        assert float(tall(b[0])) > float(tall(a[0])), (m.navn, a, b)
    for tekst in (m.navn, m.type, m.kilde, m.merknad):
        assert tekst and "\n" not in tekst and "\r" not in tekst, m.navn


def beskriv(rader):
    rx = r_lik_x(rader)
    return "µ' %s ved %s, R = X ved %s" % (
        tall(round(rader[0][1], 1)).replace(".", ","), frekvenstekst(rader[0][0]),
        frekvenstekst(rx) if rx else "– (ikke innenfor tabellen)")


# ---------------------------------------------------------------- builders

def fair_rite(kilde, mas, logg):
    ut = []
    fr_poster = [p for p in mas if p.get("manufacturerInfo", {}).get("name") == "Fair-Rite"]
    etiketter = [int(p["name"]) for p in fr_poster]
    if etiketter != FAIR_RITE_MAS_ETIKETTER:
        raise SystemExit("Fair-Rite-postene i MAS har endret rekkefølge: %s" % etiketter)
    mas_tabell = {}
    for sann, post in zip(FAIR_RITE_SORTERT, fr_poster):
        reell, imag = kompleks(post)
        if [f for f, _ in reell] != [f for f, _ in imag]:
            raise SystemExit("MAS Fair-Rite %s: µ' og µ'' har ulike rutenett" % post["name"])
        mas_tabell[sann] = (post["name"], [(f, a, b) for (f, a), (_, b) in zip(reell, imag)])

    def fra_csv(nr, sti, filnavn, navn, kildetekst, ekstra=()):
        csv = FairRiteCsv(sti)
        rader = sorted(csv.rader)
        kommentarer = ["Fair-Rite %d, kompleks permeabilitet over frekvens." % nr,
                       "Kilde: %s." % kildetekst] + list(ekstra)
        if csv.mu_i is not None:
            kommentarer.append("Katalogens µi: %s." % tall(csv.mu_i))
        if csv.uten_verdi:
            kommentarer.append("%d rader der tabellen mangler µ' eller µ'' (%s–%s) er utelatt."
                               % (len(csv.uten_verdi), frekvenstekst(min(csv.uten_verdi)),
                                  frekvenstekst(max(csv.uten_verdi))))
            logg.append("%s: %d rader uten µ' eller µ'' utelatt (%s–%s)"
                        % (sti.name, len(csv.uten_verdi), frekvenstekst(min(csv.uten_verdi)),
                           frekvenstekst(max(csv.uten_verdi))))
        if any(m1 < 0 for _, m1, _ in rader):
            kommentarer.append("Negative µ' står som publisert (dimensjonsresonans i målekjernen).")
        kommentarer.append(beskriv(rader) + ".")
        return Material(filnavn, navn, FAIR_RITE_TEKST[nr][0], kildetekst,
                        fair_rite_merknad(nr, rader), rader, kommentarer)

    def fra_mas(nr, filnavn, navn, kildetekst, ekstra=()):
        etikett, rader = mas_tabell[nr]
        kommentarer = ["Fair-Rite %d, kompleks permeabilitet over frekvens." % nr,
                       "Kilde: %s." % kildetekst,
                       "MAS-posten heter «%s», men holder tabellen for %d (feil navn i "
                       "databasen; post nr. i i filrekkefølge hører til materiale nr. i "
                       "i den sorterte listen)." % (etikett, nr)] + list(ekstra)
        if any(m1 < 0 for _, m1, _ in rader):
            kommentarer.append("Negative µ' står som publisert (dimensjonsresonans i målekjernen).")
        kommentarer.append(beskriv(rader) + ".")
        return Material(filnavn, navn, FAIR_RITE_TEKST[nr][0], kildetekst,
                        fair_rite_merknad(nr, sorted(rader)), sorted(rader), kommentarer)

    csvmappe = kilde / "fair-rite"

    def fair_rite_merknad(nr, rader):
        # The catalogue's µi where the CSV gives it, else the table's first µ'.
        sti = csvmappe / ("%d-Material-Fair-Rite.csv" % nr)
        mu_i = FairRiteCsv(sti).mu_i if sti.exists() else None
        if mu_i is None:
            mu_i = rader[0][1]
            mu_i = round(mu_i, 1 - int(math.floor(math.log10(mu_i))))
        return "%s, µi ≈ %d." % (FAIR_RITE_TEKST[nr][1], mu_i)

    def eldre(m):
        m.merknad += " Eldre tabell, for kjerner av den eldre formuleringen."
        return m

    for nr in FAIR_RITE_SORTERT:
        sti = csvmappe / ("%d-Material-Fair-Rite.csv" % nr)
        if nr == 43:
            publ = FairRiteCsv(kilde / "fair-rite-2021" / "43-Material-publish.csv")
            if sorted(publ.rader) != sorted(FairRiteCsv(sti).rader):
                logg.append("43: tabellen fra februar 2020 avviker fra fair-rite/43")
            ut.append(fra_csv(
                43, kilde / "fair-rite-2021" / "43-Material-publish.csv", "fair-rite-43.txt",
                "Fair-Rite 43",
                "Fair-Rite, tabell for 43 fra februar 2020 (43-Material-publish.csv)",
                ["Målt med HP4284A og 16047E (10 kHz–1 MHz) og E4991A og 16454A (1 MHz–3 GHz)."]))
            ut.append(eldre(fra_mas(
                43, "fair-rite-43-eldre.txt", "Fair-Rite 43 (eldre tabell)",
                "Fair-Rite, eldre tabell for 43 (udatert), fra %s, posten merket «78»" % MAS_UTDRAG,
                ["Eldre formulering/måling av 43; mange kjerner i skuffen er laget av den."])))
            continue
        if nr == 61:
            ut.append(fra_csv(
                61, kilde / "fair-rite-2021" / "61-Material-Fair-Rite.csv", "fair-rite-61.txt",
                "Fair-Rite 61",
                "Fair-Rite, tabell for 61 fra 2021 (61-Material-Fair-Rite.csv, 1 MHz–1,8 GHz)"))
            ut.append(eldre(fra_csv(
                61, sti, "fair-rite-61-eldre.txt", "Fair-Rite 61 (eldre tabell)",
                "Fair-Rite, eldre tabell for 61 (" + COIL64.format(nr=61) + ")",
                ["Eldre tabell for 61; tabellen fra 2021 ligger i fair-rite-61.txt."])))
            continue
        if sti.exists():
            m = fra_csv(nr, sti, "fair-rite-%d.txt" % nr, "Fair-Rite %d" % nr,
                        "Fair-Rite, " + COIL64.format(nr=nr))
            etikett, mas_rader = mas_tabell[nr]
            if sorted(mas_rader) == m.rader:
                m.kommentarer.insert(2, "Samme tall som MAS-posten merket «%s»." % etikett)
            else:
                logg.append("Fair-Rite %d: csv-tabellen (%d rader, µ' %s) avviker fra MAS-posten "
                            "merket «%s» (%d rader, µ' %s); csv brukt"
                            % (nr, len(m.rader), tall(m.rader[0][1]), etikett, len(mas_rader),
                               tall(sorted(mas_rader)[0][1])))
            ut.append(m)
        else:
            etikett, _ = mas_tabell[nr]
            ut.append(fra_mas(nr, "fair-rite-%d.txt" % nr, "Fair-Rite %d" % nr,
                              "Fair-Rite, tabell for %d fra %s, posten merket «%s»"
                              % (nr, MAS_UTDRAG, etikett)))
    return ut


def mas_materialer(mas, logg):
    ut = []
    for post in mas:
        produsent = post.get("manufacturerInfo", {}).get("name")
        if produsent not in ("TDK", "Ferroxcube", "Micrometals"):
            continue
        navn = post["name"]
        k = kompleks(post)
        if k is None:
            continue
        lokal = []
        reell = sorter_punkter(k[0], "µ'", lokal)
        imag_raa = k[1]
        if produsent == "Micrometals" and navn == "Mix 18":
            # The µ'' list of this record carries the µ' list appended after
            # its own ten points; keep only the µ'' points.
            hale = imag_raa[10:]
            if hale != k[0]:
                raise SystemExit("MAS Mix 18: uventet form på µ''-listen")
            imag_raa = imag_raa[:10]
            logg.append("Micrometals Mix 18: µ''-listen i MAS har µ'-listen hengt på etter sine "
                        "10 punkter; bare de 10 første brukt")
        imag = sorter_punkter(imag_raa, "µ''", lokal)
        rader = slaa_sammen(reell, imag)
        if len(rader) < 2 or dekader_i_nyttig_omraade(rader) < 1.0:
            logg.append("%s %s: sammenslått område %s utelatt (under én dekade i 10 kHz–1 GHz)"
                        % (produsent, navn, "%s–%s" % (frekvenstekst(rader[0][0]),
                                                        frekvenstekst(rader[-1][0]))
                           if rader else "tomt"))
            continue
        if lokal:
            logg.append("%s %s: %s" % (produsent, navn, "; ".join(lokal)))
        omraade = "µ' %s–%s (%d punkter), µ'' %s–%s (%d punkter)" % (
            frekvenstekst(reell[0][0]), frekvenstekst(reell[-1][0]), len(reell),
            frekvenstekst(imag[0][0]), frekvenstekst(imag[-1][0]), len(imag))
        url = post.get("manufacturerInfo", {}).get("datasheetUrl", "")
        kommentarer = []
        if produsent == "Micrometals":
            mix = navn.split()[-1]
            visnavn = "Micrometals -%s" % mix
            filnavn = "micrometals-%s.txt" % mix
            type_ = "jernpulver"
            grov = len(imag) < 20
            kilde = "Micrometals, datablad for mix %s (kurve fra %s)" % (mix, MAS_UTDRAG)
            merknad = "Jernpulver for effektdrosler og støyfiltre, µ ≈ %d." % round(rader[0][1])
            if grov:
                kilde += "; µ'' har bare %d punkter (grov)" % len(imag)
                merknad += " µ'' er grovt (%d punkter)." % len(imag)
            pulver = {"Carbonyl Iron": "karbonyljern", "Iron": "jern"}.get(
                post.get("materialComposition"), "jernpulver")
            kommentarer.append("Micrometals mix %s (%s), kompleks permeabilitet over frekvens."
                               % (mix, pulver))
        else:
            visnavn = "%s %s" % (produsent, navn)
            filnavn = "%s-%s.txt" % (produsent.lower(), navn.lower())
            if produsent == "TDK":
                type_ = "NiZn" if navn[0] in "CK" else "MnZn"
                if post.get("materialComposition") != type_:
                    logg.append("TDK %s: MAS oppgir %s, brukt %s" % (
                        navn, post.get("materialComposition"), type_))
                kilde = "TDK (EPCOS), datablad for %s, digitalisert kurve fra %s" % (navn, MAS_UTDRAG)
                bruk = TDK_BRUK.get(navn, "MnZn-effektferritt for switchmode-trafoer og drosler")
            else:
                type_ = post.get("materialComposition", "MnZn")
                kilde = "Ferroxcube, datablad for %s, kurve fra %s" % (navn, MAS_UTDRAG)
                bruk = ("MnZn-effektferritt for høyere switchefrekvenser" if navn.startswith("3F")
                        else "MnZn-effektferritt for switchmode-trafoer og drosler")
            merknad = "%s, µi ≈ %d." % (bruk, round(rader[0][1]))
            kommentarer.append("%s %s, kompleks permeabilitet over frekvens." % (produsent, navn))
        kommentarer.append("Kilde: %s." % kilde)
        if url:
            kommentarer.append("Datablad: %s" % url)
        kommentarer.append("Kildedata: %s. Slått sammen over overlappet, den andre størrelsen "
                           "interpolert lineært mot ln f." % omraade)
        if lokal:
            kommentarer.append("Kildens rader var ikke sortert etter frekvens; sortert her.")
        if any(m1 < 0 for _, m1, _ in rader):
            kommentarer.append("Negative µ' står som publisert.")
        kommentarer.append(beskriv(rader) + ".")
        ut.append(Material(filnavn, visnavn, type_, kilde, merknad, rader, kommentarer))
    return ut


def bare_katalog(mix, mu, fra, til, farge, pulver, kopi):
    """An entry of catalogue figures only: flat µ' over the recommended band."""
    frekvenser = [fra]
    dekade = 10 ** math.floor(math.log10(fra))
    while dekade < til:
        for trinn in (1, 2, 5):
            f = dekade * trinn
            if fra * 1.001 < f < til / 1.001:
                frekvenser.append(f)
        dekade *= 10
    frekvenser.append(til)
    rader = [(f, mu, mu / KATALOG_Q) for f in frekvenser]
    omraade = "%s–%s" % (frekvenstekst(fra), frekvenstekst(til))
    kilde = ("Micrometals/Amidon katalog: µ = %s, anbefalt %s; bygd av katalogtall, ikke målt"
             % (tall(mu), omraade))
    merknad = ("Katalogtall, ikke målt: flat µ' = %s og µ'' = µ'/%d bare i %s. Kurveformen "
               "skiller ikke blandingene; treffet hviler på µ-nivået og krever riktige mål."
               % (tall(mu).replace(".", ","), KATALOG_Q, omraade))
    kommentarer = [
        "Micrometals -%d (%s, fargekode %s), jernpulver for RF." % (mix, pulver, farge),
        "Ingen målt tabell finnes. Bygd av katalogens permeabilitet som flat µ' over "
        "området katalogen anbefaler blandingen for, med µ'' = µ'/%d (Q ≈ %d, typisk "
        "for blandingen i sitt område)." % (KATALOG_Q, KATALOG_Q),
        "Ikke utvidet: µ'-kurven i MAS-posten for mix %d er den samme (a, b, c, d) som for "
        "%s, og sier derfor ikke noe om denne blandingen." % (mix, ", ".join(kopi))]
    return Material("micrometals-%d.txt" % mix, "Micrometals -%d" % mix, "jernpulver",
                    kilde, merknad, rader, kommentarer)


def katalog_jernpulver(mas, logg):
    kurver = micrometals_kurver(mas)
    kontroller_kurvene_mot_tabellene(mas, logg)
    ut = []
    for mix, mu, kat_fra, kat_til, farge, pulver in RF_JERNPULVER:
        katalog = "%s–%s" % (frekvenstekst(kat_fra), frekvenstekst(kat_til))
        kurve = kurver.get(str(mix))
        if kurve is None:
            raise SystemExit("MAS: Micrometals mix %d mangler µ'-kurven" % mix)
        kopi = kopi_av(mas, mix)
        if kopi:
            logg.append("Micrometals -%d: µ'-kurven i MAS er den samme som for %s; "
                        "oppføringen bygd av katalogtall som før" % (mix, ", ".join(kopi)))
            ut.append(bare_katalog(mix, mu, kat_fra, kat_til, farge, pulver, kopi))
            continue
        niva = kurve_mu(kurve, 0.0)
        if abs(niva / mu - 1.0) > 0.01:
            raise SystemExit("MAS Micrometals -%d: kurvens nivå %s avviker fra katalogens µ = %s"
                             % (mix, tall(niva), tall(mu)))
        fra, til = min(kat_fra, MAS_KURVE_FRA), max(kat_til, MAS_KURVE_TIL)
        rader = []
        for f in kurve_frekvenser(fra, til):
            # Beyond the curve's range only the catalogue's flat µ' over its
            # own band speaks: held at the curve's last value.
            m1 = kurve_mu(kurve, min(f, MAS_KURVE_TIL))
            rader.append((f, m1, m1 / KATALOG_Q))
        omraade = "%s–%s" % (frekvenstekst(fra), frekvenstekst(til))
        kurveomraade = "%s–%s" % (frekvenstekst(MAS_KURVE_FRA), frekvenstekst(MAS_KURVE_TIL))
        like = felles_form(kurver, str(mix))
        forløp = "µ' %s ved %s, %s ved %s" % (
            tall(round(rader[0][1], 1)).replace(".", ","), frekvenstekst(rader[0][0]),
            tall(round(kurve_mu(kurve, MAS_KURVE_TIL), 1)).replace(".", ","),
            frekvenstekst(MAS_KURVE_TIL))
        kilde = ("Micrometals, datablad for mix %d: µ'-kurve (tilpasning 1/(a + b·f^c) + d) "
                 "fra %s, %s; Micrometals/Amidon katalog: µ = %s, anbefalt %s; µ'' ikke målt"
                 % (mix, MAS_UTDRAG, kurveomraade, tall(mu), katalog))
        merknad = ("Utvidet fra katalogens %s til %s etter µ'-kurven i Micrometals' datablad "
                   "(%s). " % (katalog, omraade, forløp))
        if like:
            merknad += ("Kurven er en felles form for flere blandinger (også %s): den gir "
                        "nivået, ikke en egen form, så treffet hviler på µ-nivået og krever "
                        "riktige mål. " % ", ".join("-" + m for m in like))
        else:
            merknad += "Kurven er blandingens egen. "
        if til > MAS_KURVE_TIL:
            merknad += ("Over %s holdes µ' flat etter katalogen. " % frekvenstekst(MAS_KURVE_TIL))
        merknad += "µ'' = µ'/%d er et anslag (Q ≈ %d), ikke målt." % (KATALOG_Q, KATALOG_Q)
        kommentarer = [
            "Micrometals -%d (%s, fargekode %s), jernpulver for RF." % (mix, pulver, farge),
            "Ingen målt tabell finnes. µ' fra kurvetilpasningen i MAS-posten for mix %d "
            "(a = %s, b = %s, c = %s, d = %s; f i Hz), som viser til blandingens datablad."
            % ((mix,) + tuple(tall(x) for x in kurve)),
            "Katalogen anbefaler blandingen for %s; oppføringen er utvidet til %s, det "
            "området MAS-databasen tabulerer Micrometals-kurvene over." % (katalog, omraade)
            if til <= MAS_KURVE_TIL else
            "Katalogen anbefaler blandingen for %s; oppføringen dekker %s (kurven %s, over "
            "det katalogens flate µ')." % (katalog, omraade, kurveomraade),
            "µ'' = µ'/%d (Q ≈ %d, typisk for blandingen i sitt område); ingen kilde gir "
            "tapet." % (KATALOG_Q, KATALOG_Q)]
        if like:
            kommentarer.append("Samme frekvensavhengighet (b, c) som %s i MAS: en generisk form."
                               % ", ".join("mix " + m for m in like))
        ut.append(Material("micrometals-%d.txt" % mix, "Micrometals -%d" % mix, "jernpulver",
                           kilde, merknad, rader, kommentarer))
    return ut


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--kilde", type=Path, default=STANDARD_KILDE)
    ap.add_argument("--ut", type=Path, default=STANDARD_UT)
    arg = ap.parse_args()

    logg = []
    mas = mas_poster(arg.kilde / "mas" / "core_materials.ndjson")
    materialer = fair_rite(arg.kilde, mas, logg) + mas_materialer(mas, logg) + katalog_jernpulver(mas, logg)

    navn = [m.navn.lower() for m in materialer]
    filer = [m.filnavn for m in materialer]
    if len(set(navn)) != len(navn) or len(set(filer)) != len(filer):
        raise SystemExit("to materialer med samme navn eller filnavn")
    for m in materialer:
        kontroller(m)

    arg.ut.mkdir(parents=True, exist_ok=True)
    for gammel in sorted(arg.ut.glob("*.txt")):
        gammel.unlink()
    for m in sorted(materialer, key=lambda m: m.filnavn):
        (arg.ut / m.filnavn).write_bytes(m.tekst().encode("utf-8"))
        print("%-28s %-30s %4d punkter  %s–%s" % (
            m.filnavn, m.navn, len(m.rader), frekvenstekst(m.rader[0][0]),
            frekvenstekst(m.rader[-1][0])))
    print("%d materialer skrevet til %s" % (len(materialer), arg.ut))
    if logg:
        print("\nMerknader om kildedataene:")
        for l in logg:
            print("  " + l)
    return 0


if __name__ == "__main__":
    sys.exit(main())
