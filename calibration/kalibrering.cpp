#include "kalibrering.h"

#include "filer.h"
#include "punkter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr double Vakt = 1e-30;

bool ForLiten(TKompleks z) { return Modulus(z) < Vakt; }

// Element i of a sweep, or nullptr when the sweep is shorter.
const TKompleks* Ved(const TKomplArr& a, std::size_t i) { return i < a.size() ? &a[i] : nullptr; }

}  // namespace

namespace {

// The standards' names in the calibration's texts, in the order of TKalStandard.
const char* const Standardnavn[] = {"THRU", "isolasjon", "\xC3\xA5pen", "kort", "last"};

}  // namespace

void TKalibrering::Nullstill(const TDoubleArr& frekvenser)
{
    Frekvenser = frekvenser;
    for (TKomplArr* a : {&Thru, &Iso, &Aapen, &Kort, &Last}) {
        a->assign(frekvenser.size(), TKompleks{0.0, 0.0});
    }
    HarThru = HarIso = HarAapen = HarKort = HarLast = false;
    S21Fikstur = kfUkjent;
}

bool TKalibrering::PasserTil(const TDoubleArr& frekvenser) const
{
    return SammeFrekvenser(Frekvenser, frekvenser);
}

bool TKalibrering::S11Kalibrert() const { return HarAapen && HarKort && HarLast; }

TKompleks TKalibrering::KorrigerS21(std::size_t i, TKompleks m) const
{
    if (!HarThru) return m;
    const TKompleks* t = Ved(Thru, i);
    if (t == nullptr) return m;
    if (HarIso) {
        const TKompleks* iso = Ved(Iso, i);
        if (iso == nullptr) return m;
        const TKompleks nevner = *t - *iso;
        if (ForLiten(nevner)) return m;
        return Kvotient(m - *iso, nevner);
    }
    if (ForLiten(*t)) return m;
    return Kvotient(m, *t);
}

TKompleks TKalibrering::KorrigerS11(std::size_t i, TKompleks m) const
{
    if (!S11Kalibrert()) return m;
    const TKompleks* o = Ved(Aapen, i);
    const TKompleks* s = Ved(Kort, i);
    const TKompleks* l = Ved(Last, i);
    if (o == nullptr || s == nullptr || l == nullptr) return m;
    // Error model M = L + E·G / (1 − K·G) with directivity L, source match K
    // and reflection tracking E, fixed by an ideal open (+1), short (−1) and
    // load (0).
    const TKompleks o_s = *o - *s;
    if (ForLiten(o_s)) return m;
    const TKompleks kilde = Kvotient((*o - *l) + (*s - *l), o_s);
    const TKompleks sporing = (*o - *l) * (1.0 - kilde);
    const TKompleks d = kilde * (m - *l) + sporing;
    if (ForLiten(d)) return m;
    return Kvotient(m - *l, d);
}

std::string TKalibrering::StatusTekst() const
{
    std::string navn;
    const bool har[] = {HarThru, HarIso, HarAapen, HarKort, HarLast};
    for (int i = ksThru; i <= ksLast; ++i) {
        if (!har[i]) continue;
        if (!navn.empty()) navn += ", ";
        navn += Standardnavn[i];
    }
    if (navn.empty()) return "Ingen kalibrering";
    return "Kalibrert: " + navn + " (" + std::to_string(Frekvenser.size()) + " punkter)";
}

std::string TKalibrering::ForkastAnnenFikstur(bool shunt)
{
    const TKalFikstur fikstur = shunt ? kfShunt : kfSerie;
    if (S21Fikstur == kfUkjent || S21Fikstur == fikstur || (!HarThru && !HarIso)) return {};
    std::string hva = HarThru && HarIso ? std::string(Standardnavn[ksThru]) + " og " + Standardnavn[ksIsolasjon]
                                        : std::string(Standardnavn[HarThru ? ksThru : ksIsolasjon]);
    hva += S21Fikstur == kfSerie ? " fra seriefiksturen" : " fra shuntfiksturen";
    for (TKomplArr* a : {&Thru, &Iso}) a->assign(Frekvenser.size(), TKompleks{0.0, 0.0});
    HarThru = HarIso = false;
    S21Fikstur = kfUkjent;
    return hva;
}

void TKalibrering::SettStandard(TKalStandard standard, bool shunt, const TKomplArr& s11,
                                const TKomplArr& s21)
{
    switch (standard) {
    case ksThru:
    case ksIsolasjon:
        ForkastAnnenFikstur(shunt);
        (standard == ksThru ? Thru : Iso) = s21;
        (standard == ksThru ? HarThru : HarIso) = true;
        S21Fikstur = shunt ? kfShunt : kfSerie;
        return;
    case ksAapen:
        Aapen = s11;
        HarAapen = true;
        return;
    case ksKort:
        Kort = s11;
        HarKort = true;
        return;
    case ksLast: break;
    }
    Last = s11;
    HarLast = true;
}

std::string StandardMaaltTekst(TKalStandard standard, const TKalibrering& kalibrering)
{
    return std::string("Kalibrering: ") + Standardnavn[standard] + " m\xC3\xA5lt. " +
           kalibrering.StatusTekst() + ".";
}

std::string KalibreringTilstandTekst(const TKalibrering& kalibrering, const TDoubleArr& frekvenser)
{
    if (!kalibrering.Frekvenser.empty() && !kalibrering.PasserTil(frekvenser)) {
        return "Scan-innstillingene passer ikke til kalibreringen \xE2\x80\x93 kalibrer p\xC3\xA5 "
               "nytt.";
    }
    return kalibrering.StatusTekst();
}

TPunkter KorrigertMaaling(const TKalibrering& k, const TDoubleArr& frekvenser,
                          const TKomplArr& s11, const TKomplArr& s21)
{
    TPunkter punkter(std::min({frekvenser.size(), s11.size(), s21.size()}));
    for (std::size_t i = 0; i < punkter.size(); ++i) {
        TPunkt& p = punkter[i];
        p.Frekvens = frekvenser[i];
        p.S11 = k.KorrigerS11(i, s11[i]);
        p.HarS11 = k.S11Kalibrert();
        p.S21 = k.KorrigerS21(i, s21[i]);
        p.HarS21 = k.HarThru;
    }
    return punkter;
}

std::string KalibreringMangler(const TKalibrering& k, const TDoubleArr& frekvenser, bool s21,
                               bool shunt)
{
    if (!k.PasserTil(frekvenser)) {
        return "Kalibreringen mangler eller passer ikke til scan-innstillingene. Kalibrer "
               "f\xC3\xB8rst.";
    }
    if (s21 && shunt && !k.HarThru) {
        return "S21 shunt krever THRU-kalibrering (gjennomgangen koblet, klemmene \xC3\xA5pne).";
    }
    if (s21 && !k.HarThru) return "S21 serie krever THRU-kalibrering (klemmene kortsluttet).";
    if (!s21 && !k.S11Kalibrert()) {
        return "S11-m\xC3\xA5lem\xC3\xA5tene krever kalibrering med \xC3\xA5pen, kort og last.";
    }
    return {};
}

TStandardTekst StandardTekst(TKalStandard standard, bool shunt)
{
    switch (standard) {
    case ksThru:
        if (shunt) {
            return {"THRU \xE2\x80\x93 klemmene \xC3\xA5pne",
                    "THRU for S21 shunt: port 1 og port 2 koblet sammen gjennom fiksturen, "
                    "klemmene \xC3\xA5pne (ingenting fra gjennomgangen til jord)."};
        }
        return {"THRU \xE2\x80\x93 klemmene kortsluttet",
                "THRU: kortslutt klemmene med en kort, tykk forbindelse."};
    case ksIsolasjon:
        if (shunt) {
            return {"Isolasjon \xE2\x80\x93 klemmene kortsluttet",
                    "Isolasjon for S21 shunt: kortslutt klemmene (gjennomgangen til jord) med en "
                    "kort, tykk forbindelse der toroiden skal sitte."};
        }
        return {"Isolasjon \xE2\x80\x93 klemmene \xC3\xA5pne",
                "Isolasjon: klemmene \xC3\xA5pne, ingen toroid, klemmene i samme stilling som ved "
                "m\xC3\xA5ling."};
    case ksAapen: return {"\xC3\x85pen", "\xC3\x85pen: ingenting i klemmene."};
    case ksKort: return {"Kort", "Kort: kortslutt klemmene."};
    case ksLast: break;
    }
    return {"Last 50 \xCE\xA9",
            "Last: 50 \xCE\xA9-motstand (helst 2 \xC3\x97 100 \xCE\xA9 SMD i parallell) i klemmene."};
}

std::vector<std::string> MaalingKommentarer(const std::string& kilde, const std::string& od,
                                            const std::string& id, const std::string& h,
                                            const std::string& n, const std::string& maatetekst,
                                            const TKalibrering& k, const TPunkter& punkter)
{
    // A column is written as 0 where no point has it.
    const bool s11 = std::any_of(punkter.begin(), punkter.end(), [](const TPunkt& p) { return p.HarS11; });
    const bool s21 = std::any_of(punkter.begin(), punkter.end(), [](const TPunkt& p) { return p.HarS21; });
    std::string kolonner;
    if (!s11 && !s21) {
        kolonner = "S11 og S21 er ikke m\xC3\xA5lt og er satt til 0.";
    } else if (!s11) {
        kolonner = "S11 er ikke m\xC3\xA5lt og er satt til 0.";
    } else if (!s21) {
        kolonner = "S21 er ikke m\xC3\xA5lt og er satt til 0.";
    } else {
        kolonner = "S11 og S21 er m\xC3\xA5lt.";
    }
    // A value not given is "?".
    const auto verdi = [](const std::string& v) { return v.empty() ? std::string("?") : v; };
    return {
        "Kilde: " + kilde,
        "Kjerne: OD " + verdi(od) + " mm, ID " + verdi(id) + " mm, h " + verdi(h) + " mm, N = " + verdi(n),
        "M\xC3\xA5lem\xC3\xA5te: " + maatetekst,
        k.StatusTekst() + ". " + kolonner,
    };
}

// ---------------------------------------------------------------------------
// The calibration file

namespace {

const char* const Linjeslutt = "\r\n";
// The first line, "# Kjernfin kalibrering (rådata fra LiteVNA)", names the
// analyser.
constexpr std::string_view HodePrefiks = "# Kjernfin kalibrering (r\xC3\xA5" "data fra ";
// The fixture of THRU and isolation, a comment line after the first.
constexpr std::string_view FiksturSerie = "# THRU og isolasjon: seriefiksturen (S21 serie)";
constexpr std::string_view FiksturShunt = "# THRU og isolasjon: shuntfiksturen (S21 shunt)";

// Ten significant digits in exponent form: -1.234567890E-03.
void SkrivEksponent(std::string& ut, double v)
{
    v += 0.0;  // no "-0"
    char buf[64];
    const auto [slutt, feil] =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 9);
    if (feil != std::errc()) return;
    for (char* p = buf; p != slutt; ++p) {
        if (*p == 'e') *p = 'E';
    }
    ut.append(buf, slutt);
}

// A frequency rounded to whole Hz, without decimals.
void SkrivHeltall(std::string& ut, double v)
{
    v = std::nearbyint(v) + 0.0;
    char buf[400];
    const auto [slutt, feil] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
    if (feil != std::errc()) return;
    ut.append(buf, slutt);
}

bool ErKantTegn(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && ErKantTegn(s.front())) s.remove_prefix(1);
    while (!s.empty() && ErKantTegn(s.back())) s.remove_suffix(1);
    return s;
}

// The first `antall` characters (UTF-8 code points) of `s`.
std::string_view ForsteTegn(std::string_view s, std::size_t antall)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < antall && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return s.substr(0, i);
}

std::size_t AntallTegn(std::string_view s)
{
    std::size_t n = 0;
    for (char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

bool TKalibrering::LagreFil(const std::filesystem::path& filnavn, std::string& melding) const
{
    melding.clear();
    // Written beside the target and renamed over it, so that a failed save
    // never leaves a half-written calibration.
    return SkrivHeleFilen(filnavn, Tekst(), melding);
}

std::string TKalibrering::Tekst() const
{
    std::string tekst;
    tekst.reserve(64 + Frekvenser.size() * 180);
    tekst += HodePrefiks;
    tekst += Analysator.empty() ? std::string("LiteVNA") : Analysator;
    tekst += ")";
    tekst += Linjeslutt;
    if (S21Fikstur != kfUkjent && (HarThru || HarIso)) {
        tekst += S21Fikstur == kfSerie ? FiksturSerie : FiksturShunt;
        tekst += Linjeslutt;
    }
    tekst += "Har=";
    for (bool har : {HarThru, HarIso, HarAapen, HarKort, HarLast}) tekst += har ? '1' : '0';
    tekst += Linjeslutt;
    tekst += "# f_Hz;thru re;im;iso re;im;\xC3\xA5pen re;im;kort re;im;last re;im";
    tekst += Linjeslutt;
    const TKompleks null{0.0, 0.0};
    for (std::size_t i = 0; i < Frekvenser.size(); ++i) {
        SkrivHeltall(tekst, Frekvenser[i]);
        for (const TKomplArr* a : {&Thru, &Iso, &Aapen, &Kort, &Last}) {
            const TKompleks z = i < a->size() ? (*a)[i] : null;
            tekst += ';';
            SkrivEksponent(tekst, z.real());
            tekst += ';';
            SkrivEksponent(tekst, z.imag());
        }
        tekst += Linjeslutt;
    }
    return tekst;
}

bool TKalibrering::LesFil(const std::filesystem::path& filnavn, std::string& melding)
{
    melding.clear();

    if (!ErVanligFil(filnavn, melding)) return false;
    errno = 0;
    std::ifstream inn(filnavn, std::ios::binary);
    if (!inn) {
        melding = Systemtekst(errno);
        return false;
    }
    // istream::read turns a failing read (such as a folder given as the
    // file) into badbit instead of an exception from the stream buffer.
    std::string innhold;
    char blokk[65536];
    while (inn.read(blokk, sizeof blokk) || inn.gcount() > 0) {
        innhold.append(blokk, static_cast<std::size_t>(inn.gcount()));
    }
    if (inn.bad() || !inn.eof()) {
        melding = Systemtekst(errno);
        return false;
    }
    return LesTekst(innhold, melding);
}

bool TKalibrering::LesTekst(std::string_view tekst, std::string& melding)
{
    melding.clear();
    std::string_view rest = tekst;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);

    // Everything is read into a new set first; the calibration is only
    // replaced when the whole file is valid.
    TKalibrering ny;
    std::string flagg;
    std::size_t linjenr = 0;
    while (!rest.empty()) {
        const std::size_t slutt = rest.find_first_of("\r\n");
        std::string_view linje = rest.substr(0, slutt);
        if (slutt == std::string_view::npos) {
            rest = {};
        } else {
            const bool crlf = rest[slutt] == '\r' && slutt + 1 < rest.size() && rest[slutt + 1] == '\n';
            rest.remove_prefix(slutt + (crlf ? 2 : 1));
        }
        ++linjenr;

        linje = Trim(linje);
        if (linje.substr(0, HodePrefiks.size()) == HodePrefiks && linje.back() == ')') {
            ny.Analysator = std::string(
                linje.substr(HodePrefiks.size(), linje.size() - HodePrefiks.size() - 1));
        }
        if (linje == FiksturSerie) ny.S21Fikstur = kfSerie;
        if (linje == FiksturShunt) ny.S21Fikstur = kfShunt;
        if (linje.empty() || linje.front() == '#') continue;
        if (linje.substr(0, 4) == "Har=") {
            flagg = std::string(ForsteTegn(linje.substr(4), 5));
            continue;
        }

        std::string_view felt[11];
        std::size_t antall = 0;
        std::string_view s = linje;
        for (;;) {
            const std::size_t semikolon = s.find(';');
            if (antall < 11) felt[antall] = s.substr(0, semikolon);
            ++antall;
            if (semikolon == std::string_view::npos) break;
            s.remove_prefix(semikolon + 1);
        }
        if (antall < 11) {
            melding = "Ugyldig linje " + std::to_string(linjenr);
            return false;
        }
        double v[11];
        for (std::size_t k = 0; k < 11; ++k) {
            if (!LesDesimaltall(Trim(felt[k]), v[k])) {
                melding = "Ugyldig tall p\xC3\xA5 linje " + std::to_string(linjenr);
                return false;
            }
        }
        ny.Frekvenser.push_back(v[0]);
        ny.Thru.emplace_back(v[1], v[2]);
        ny.Iso.emplace_back(v[3], v[4]);
        ny.Aapen.emplace_back(v[5], v[6]);
        ny.Kort.emplace_back(v[7], v[8]);
        ny.Last.emplace_back(v[9], v[10]);
    }

    if (AntallTegn(flagg) != 5 || ny.Frekvenser.empty()) {
        melding = "Filen er ikke en kalibreringsfil fra Kjernfin.";
        return false;
    }
    bool* const har[5] = {&ny.HarThru, &ny.HarIso, &ny.HarAapen, &ny.HarKort, &ny.HarLast};
    std::string_view tegn = flagg;
    for (bool* h : har) {
        const std::string_view ett = ForsteTegn(tegn, 1);
        *h = ett == "1";
        tegn.remove_prefix(ett.size());
    }
    *this = std::move(ny);
    return true;
}
