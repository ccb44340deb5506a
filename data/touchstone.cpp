#include "touchstone.h"

#include "filer.h"
#include "tekstfil.h"
#include "versjon.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// Blanks and control characters: what trimming removes and what separates
// the numbers of a row (tabs count as spaces).
inline bool ErBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The bytes of a whole file.
struct TFilinnhold {
    std::unique_ptr<char[]> Data;
    size_t Lengde = 0;
};

// Reads the whole file; on failure `feiltekst` holds the system's error text.
bool LesHeleFilen(const std::filesystem::path& sti, TFilinnhold& innhold, std::string& feiltekst)
{
    if (!ErVanligFil(sti, feiltekst)) return false;
    errno = 0;
    std::ifstream inn(sti, std::ios::binary);
    if (!inn) {
        feiltekst = Systemtekst(errno);
        return false;
    }
    inn.seekg(0, std::ios::end);
    const std::streamoff lengde = inn.tellg();
    if (lengde < 0) {
        feiltekst = Systemtekst(errno);
        return false;
    }
    inn.seekg(0, std::ios::beg);
    innhold.Lengde = static_cast<size_t>(lengde);
    innhold.Data = std::make_unique_for_overwrite<char[]>(innhold.Lengde + 1);
    if (lengde > 0 && !inn.read(innhold.Data.get(), lengde)) {
        feiltekst = Systemtekst(errno);
        return false;
    }
    innhold.Data[innhold.Lengde] = '\0';
    return true;
}

enum class TFormat { MA, DB, RI };

TKompleks ParTilKompleks(TFormat format, double a, double b)
{
    if (format == TFormat::RI) return {a, b};
    const double m = (format == TFormat::DB) ? std::pow(10.0, a / 20.0) : a;
    const double fi = b * std::numbers::pi / 180.0;
    return {m * std::cos(fi), m * std::sin(fi)};
}

inline bool ErLinjeskift(char c) { return c == '\n' || c == '\r'; }

// Blanks within a line (tabs and other control characters count as spaces).
inline bool ErMellomrom(char c) { return ErBlank(c) && !ErLinjeskift(c); }

// A token of a data row ends at a blank, at a line end or where a comment starts.
inline bool ErOrdslutt(const char* p, const char* slutt)
{
    return p == slutt || ErBlank(*p) || *p == '!';
}

inline const char* Ordslutt(const char* p, const char* slutt)
{
    while (!ErOrdslutt(p, slutt)) ++p;
    return p;
}

inline const char* Linjeslutt(const char* p, const char* slutt)
{
    while (p < slutt && !ErLinjeskift(*p)) ++p;
    return p;
}

// Reads the number that starts at `p` and moves `p` to the end of its token.
// The common case (a sign or none, then a digit or a point, then a number
// that fills the token) goes straight to from_chars; everything else,
// including values out of range, gets the full verdict of LesDesimaltall.
inline bool LesFiltall(const char*& p, const char* slutt, double& verdi)
{
    const char* a = p;
    if (*a == '+') ++a;
    const char* q = (a == p && *a == '-') ? a + 1 : a;
    if (q < slutt && ((*q >= '0' && *q <= '9') || *q == '.')) {
        const auto [etter, feil] = std::from_chars(a, slutt, verdi);
        if (feil == std::errc() && ErOrdslutt(etter, slutt)) {
            p = etter;
            return true;
        }
    }
    const char* ende = Ordslutt(p, slutt);
    const bool ok = LesDesimaltall(std::string_view(p, static_cast<size_t>(ende - p)), verdi);
    p = ende;
    return ok;
}

struct TLeseTilstand {
    double Faktor = 1e9;
    TFormat Format = TFormat::MA;
    int Antall = 0;  // numbers per frequency; 0 while open
};

// Applies one option line (the text after "#"). Returns false with `melding`
// set when the line declares a parameter type other than S.
bool TolkValglinje(std::string_view rest, TLeseTilstand& t, double& z0, std::string& melding)
{
    std::string linje(rest);
    for (char& c : linje) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::vector<std::string_view> ord;
    const char* p = linje.data();
    const char* slutt = p + linje.size();
    while (p < slutt) {
        while (p < slutt && ErBlank(*p)) ++p;
        const char* start = p;
        while (p < slutt && !ErBlank(*p)) ++p;
        if (p > start) ord.emplace_back(start, static_cast<size_t>(p - start));
    }
    for (size_t i = 0; i < ord.size(); ++i) {
        const std::string_view o = ord[i];
        if (o == "HZ") {
            t.Faktor = 1.0;
        } else if (o == "KHZ") {
            t.Faktor = 1e3;
        } else if (o == "MHZ") {
            t.Faktor = 1e6;
        } else if (o == "GHZ") {
            t.Faktor = 1e9;
        } else if (o == "MA") {
            t.Format = TFormat::MA;
        } else if (o == "DB") {
            t.Format = TFormat::DB;
        } else if (o == "RI") {
            t.Format = TFormat::RI;
        } else if (o == "Y" || o == "Z" || o == "H" || o == "G") {
            melding = "Filen inneholder " + std::string(o) +
                      "-parametre. Bare S-parametre støttes.";
            return false;
        } else if (o == "R") {
            if (i + 1 < ord.size()) {
                double r = 0.0;
                if (LesTall(ord[i + 1], r) && r > 0.0) z0 = r;
                ++i;
            }
        }
    }
    return true;
}

// The count of tokens of a data row, up to the line end or a comment.
size_t TellOrd(const char* p, const char* slutt)
{
    size_t antall = 0;
    for (;;) {
        while (p < slutt && ErMellomrom(*p)) ++p;
        if (p == slutt || ErLinjeskift(*p) || *p == '!') return antall;
        ++antall;
        p = Ordslutt(p, slutt);
    }
}

// Walks the text after the byte-order mark: comments are skipped, the text
// after "#" of each option line goes to `valglinje`, the start of each data
// row to `datarad`, and each token of a data row to `ord` with its line
// number (lines counted from 1, blank and comment lines included); `ord`
// moves the pointer to the end of the token. A callback that gives false
// ends the walk, and then the walk gives false.
template <class Valglinje, class Datarad, class Ord>
bool GaaGjennom(const char* p, const char* const filslutt, Valglinje&& valglinje,
                Datarad&& datarad, Ord&& ord)
{
    // At the top of the loop `p` stands at the start of line `linjenr` or at
    // the line break that ends it.
    long long linjenr = 1;
    while (p < filslutt) {
        while (p < filslutt && ErMellomrom(*p)) ++p;
        if (p == filslutt) break;
        if (ErLinjeskift(*p)) {
            if (*p == '\r' && p + 1 < filslutt && p[1] == '\n') ++p;
            ++p;
            ++linjenr;
            continue;
        }
        if (*p == '!') {
            p = Linjeslutt(p, filslutt);
            continue;
        }
        if (*p == '#') {
            const char* slutt = Linjeslutt(p, filslutt);
            const char* utrop = std::find(p, slutt, '!');
            if (!valglinje(std::string_view(p + 1, static_cast<size_t>(utrop - p - 1)))) {
                return false;
            }
            p = slutt;
            continue;
        }

        // A data row.
        if (!datarad(p)) return false;
        for (;;) {
            if (!ord(p, linjenr)) return false;
            while (p < filslutt && ErMellomrom(*p)) ++p;
            if (p == filslutt || ErLinjeskift(*p)) break;
            if (*p == '!') {
                p = Linjeslutt(p, filslutt);
                break;
            }
        }
    }
    return true;
}

// The invalid-number message for the token of data rows at stream position
// `indeks` (counted from 0).
std::string UgyldigTallMelding(const char* p, const char* filslutt, size_t indeks)
{
    std::string melding;
    size_t teller = 0;
    GaaGjennom(
        p, filslutt, [](std::string_view) { return true; }, [](const char*) { return true; },
        [&](const char*& q, long long linjenr) {
            const char* ordstart = q;
            q = Ordslutt(q, filslutt);
            if (teller++ != indeks) return true;
            melding = "Ugyldig tall p\xC3\xA5 linje " + std::to_string(linjenr) + ": \xC2\xAB" +
                      std::string(ordstart, q) + "\xC2\xBB.";
            return false;
        });
    return melding;
}

// A finite value from a pair, or the stream offset (0 or 1 within the pair)
// of the number to blame: the magnitude when it overflows after the dB
// conversion, else the angle.
int UgyldigIPar(TFormat format, double a, const TKompleks& verdi)
{
    if (std::isfinite(verdi.real()) && std::isfinite(verdi.imag())) return -1;
    if (format == TFormat::DB && !std::isfinite(std::pow(10.0, a / 20.0))) return 0;
    return 1;
}

// Numbers per frequency from the file name's extension: 3 for ".s1p", 9 for
// ".s2p" (any letter case), 0 (decided by the first data row) otherwise.
int AntallFraEndelse(const std::filesystem::path& sti)
{
    std::string endelse;
    for (const char8_t c : sti.extension().u8string()) {
        endelse += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    }
    if (endelse == ".s1p") return 3;
    if (endelse == ".s2p") return 9;
    return 0;
}

// The start of the file's last line when the file ends inside a data row:
// no line break after it, and no comment on it (a cut inside a comment
// leaves the numbers whole). Otherwise `filslutt`.
const char* AapenSisteDatalinje(const char* tekst, const char* filslutt)
{
    const char* start = filslutt;
    while (start > tekst && !ErLinjeskift(start[-1])) --start;
    const char* p = start;
    while (p < filslutt && ErMellomrom(*p)) ++p;
    if (p == filslutt || *p == '#' || std::find(p, filslutt, '!') != filslutt) return filslutt;
    return start;
}

// The number of the line that starts at `linje` (lines counted from 1; CR
// LF, LF and a lone CR each end one).
long long LinjeNr(const char* tekst, const char* linje)
{
    long long nr = 1;
    for (const char* p = tekst; p < linje; ++p) {
        if (*p == '\n' || (*p == '\r' && (p + 1 == linje || p[1] != '\n'))) ++nr;
    }
    return nr;
}

// The tokens of one data line, up to its end or a comment.
std::vector<std::string_view> Linjeord(const char* p, const char* slutt)
{
    std::vector<std::string_view> ord;
    for (;;) {
        while (p < slutt && ErMellomrom(*p)) ++p;
        if (p == slutt || ErLinjeskift(*p) || *p == '!') return ord;
        const char* start = p;
        p = Ordslutt(p, slutt);
        ord.emplace_back(start, static_cast<size_t>(p - start));
    }
}

// The written form of a number: digits after the point, the exponent with
// its digits, and the significant digits (those after the leading zeros).
// A fixed-width writer gives every row's field one form; one that writes a
// number of significant digits and drops trailing zeros ("%g") gives most
// rows that many, a few of them one or two fewer.
struct TTallform {
    int Desimaler = 0;
    bool Eksponent = false;
    int Eksponentsiffer = 0;
    int Siffer = 0;
    bool SammeBredde(const TTallform& f) const
    {
        return Desimaler == f.Desimaler && Eksponent == f.Eksponent &&
               Eksponentsiffer == f.Eksponentsiffer;
    }
};

TTallform Tallform(std::string_view ord)
{
    TTallform f;
    bool ledende = true;
    bool etterPunkt = false;
    size_t i = 0;
    for (; i < ord.size() && ord[i] != 'e' && ord[i] != 'E'; ++i) {
        if (ord[i] == '.') {
            etterPunkt = true;
        } else if (ord[i] >= '0' && ord[i] <= '9') {
            if (etterPunkt) ++f.Desimaler;
            if (ord[i] != '0') ledende = false;
            if (!ledende) ++f.Siffer;
        }
    }
    if (i < ord.size()) {
        f.Eksponent = true;
        for (++i; i < ord.size(); ++i) {
            if (ord[i] >= '0' && ord[i] <= '9') ++f.Eksponentsiffer;
        }
    }
    return f;
}

// Whether the last field of a last row with all its numbers was written
// shorter than the same field of the rows before it: the file was cut
// inside that number. Rows of one width (at least two): fewer decimals, or
// a shorter exponent. Rows of varying width (at least three): two
// significant digits fewer than the fewest of them, which a "%g" writer of
// d digits gives a whole number only with two trailing zeros beyond the
// fewest (about 1 in 200 with eight rows before), and a cut number mostly.
bool KortereEnnRadeneFoer(std::string_view sist, const std::vector<const char*>& foer,
                          const char* filslutt, size_t antall)
{
    if (foer.size() < 2) return false;
    std::vector<TTallform> former;
    for (const char* rad : foer) {
        const std::vector<std::string_view> ord = Linjeord(rad, filslutt);
        if (ord.size() != antall) return false;
        former.push_back(Tallform(ord.back()));
    }
    const TTallform f = Tallform(sist);
    const bool sammeBredde = std::all_of(former.begin(), former.end(), [&](const TTallform& g) {
        return g.SammeBredde(former.front());
    });
    if (sammeBredde) {
        const TTallform& form = former.front();
        return f.Desimaler < form.Desimaler || (form.Eksponent && !f.Eksponent) ||
               (form.Eksponent && f.Eksponentsiffer < form.Eksponentsiffer);
    }
    int faerrest = former.front().Siffer;
    for (const TTallform& g : former) faerrest = std::min(faerrest, g.Siffer);
    return former.size() >= 3 && f.Siffer + 2 <= faerrest;
}

// The file's own comment lines: a two-port file that says it holds only
// one of S11 and S21 gets the other marked as not measured.
void BrukOpplysninger(const char* tekst, const char* filslutt, std::size_t antall,
                      TPunkter& punkter, TTouchstoneOpplysninger* ut)
{
    const TTouchstoneOpplysninger o =
        LesOpplysninger(std::string_view(tekst, static_cast<std::size_t>(filslutt - tekst)));
    if (antall == 9 && !o.Parametre.empty()) {
        const std::string p = AsciiSmaa(o.Parametre);
        const bool s11 = p.find("s11") != std::string::npos;
        const bool s21 = p.find("s21") != std::string::npos;
        if (s11 != s21) {
            for (TPunkt& pk : punkter) {
                pk.HarS11 = s11;
                pk.HarS21 = s21;
            }
        }
    }
    if (ut) *ut = o;
}

// The reading of a file's text; the callers set the defaults and turn a lack
// of memory into a message. A last row the file ends inside (its numbers too
// few, its last number incomplete or shorter than the rows before write it)
// is left out, with the warning in `advarsel`.
bool LesTouchstoneInnhold(const char* tekst, const char* const filslutt, int antall,
                          TPunkter& punkter, double& z0, std::string& melding,
                          std::string* advarsel, TTouchstoneOpplysninger* opplysninger)
{
    TLeseTilstand t;
    t.Antall = antall;

    std::vector<double> strom;
    strom.reserve(static_cast<size_t>(filslutt - tekst) / 8);

    if (filslutt - tekst >= 3 && std::memcmp(tekst, "\xEF\xBB\xBF", 3) == 0) tekst += 3;

    // The starts of the data rows read last (a ring), for the form of a last
    // row the file ends inside.
    constexpr size_t AntRaderFoer = 8;
    const char* raderFoer[AntRaderFoer] = {};
    size_t antRader = 0;
    long long linjeForskyvning = 0;
    const auto valglinje = [&](std::string_view rest) { return TolkValglinje(rest, t, z0, melding); };
    const auto datarad = [&](const char* p) {
        raderFoer[antRader++ % AntRaderFoer] = p;
        if (t.Antall != 0) return true;
        const size_t ord = TellOrd(p, filslutt);
        if (ord != 3 && ord != 9) {
            melding = "Ukjent filformat (verken 3 eller 9 tall per linje).";
            return false;
        }
        t.Antall = static_cast<int>(ord);
        return true;
    };
    const auto ord = [&](const char*& p, long long linjenr) {
        const char* ordstart = p;
        double verdi = 0.0;
        if (!LesFiltall(p, filslutt, verdi)) {
            melding = "Ugyldig tall p\xC3\xA5 linje " + std::to_string(linjenr + linjeForskyvning) +
                      ": \xC2\xAB" + std::string(ordstart, p) + "\xC2\xBB.";
            return false;
        }
        strom.push_back(verdi);
        return true;
    };
    const char* const siste = AapenSisteDatalinje(tekst, filslutt);
    bool lest = GaaGjennom(tekst, siste, valglinje, datarad, ord);
    if (lest && siste != filslutt) {
        const long long linjenr = LinjeNr(tekst, siste);
        const size_t n = static_cast<size_t>(t.Antall);
        const std::vector<std::string_view> ordene = Linjeord(siste, filslutt);
        // Only a row that starts a frequency of its own and holds no more
        // numbers than one can be a cut row; anything else is read as the
        // rows before it.
        bool kuttet = false;
        if (n != 0 && !strom.empty() && strom.size() % n == 0 && ordene.size() <= n) {
            std::vector<double> verdier;
            for (std::size_t i = 0; i < ordene.size() && lest; ++i) {
                double v = 0.0;
                const char* p = ordene[i].data();
                if (LesFiltall(p, filslutt, v)) {
                    verdier.push_back(v);
                } else if (i + 1 == ordene.size() && p == filslutt) {
                    kuttet = true;  // "1.5e", "-": a number the file ends inside
                } else {
                    melding = "Ugyldig tall p\xC3\xA5 linje " + std::to_string(linjenr) + ": \xC2\xAB" +
                              std::string(ordene[i]) + "\xC2\xBB.";
                    lest = false;
                }
            }
            if (lest && !kuttet) {
                kuttet = verdier.size() < n ||
                         (ordene.back().data() + ordene.back().size() == filslutt &&
                          KortereEnnRadeneFoer(ordene.back(),
                                               {raderFoer, raderFoer + std::min(antRader, AntRaderFoer)},
                                               filslutt, n));
            }
            if (lest && !kuttet) strom.insert(strom.end(), verdier.begin(), verdier.end());
        } else {
            linjeForskyvning = linjenr - 1;
            lest = GaaGjennom(siste, filslutt, valglinje, datarad, ord);
        }
        if (lest && kuttet && advarsel) {
            *advarsel = "Linje " + std::to_string(linjenr) +
                        " er ufullstendig (filen slutter midt i den): punktet er ikke brukt.";
        }
    }
    if (!lest) return false;

    if (t.Antall == 0) {
        melding = "Filen inneholder ingen m\xC3\xA5ledata.";
        return false;
    }
    const size_t n = static_cast<size_t>(t.Antall);
    if (strom.size() % n != 0) {
        melding = "Antall tall i filen g\xC3\xA5r ikke opp (" + std::to_string(strom.size()) +
                  " tall, " + std::to_string(n) + " per frekvens).";
        return false;
    }

    // A number that is finite as written may overflow once scaled (1e300
    // GHz, a dB magnitude of 1e6) or give no value (an angle beyond the
    // range of the trigonometric functions); such a number is invalid.
    punkter.resize(strom.size() / n);
    for (size_t k = 0; k < punkter.size(); ++k) {
        const double* g = strom.data() + k * n;
        TPunkt& pk = punkter[k];
        size_t ugyldig = SIZE_MAX;
        pk.Frekvens = g[0] * t.Faktor;
        if (!std::isfinite(pk.Frekvens)) ugyldig = k * n;
        pk.S11 = ParTilKompleks(t.Format, g[1], g[2]);
        pk.HarS11 = true;
        if (const int i = UgyldigIPar(t.Format, g[1], pk.S11); i >= 0 && ugyldig == SIZE_MAX) {
            ugyldig = k * n + 1 + static_cast<size_t>(i);
        }
        if (n == 9) {
            pk.S21 = ParTilKompleks(t.Format, g[3], g[4]);
            pk.HarS21 = true;
            if (const int i = UgyldigIPar(t.Format, g[3], pk.S21); i >= 0 && ugyldig == SIZE_MAX) {
                ugyldig = k * n + 3 + static_cast<size_t>(i);
            }
        } else {
            pk.S21 = {0.0, 0.0};
            pk.HarS21 = false;
        }
        if (ugyldig != SIZE_MAX) {
            punkter.clear();
            melding = UgyldigTallMelding(tekst, filslutt, ugyldig);
            return false;
        }
    }
    SlaaSammen(punkter, {});
    if (punkter.empty()) {
        melding = "Filen inneholder ingen m\xC3\xA5ledata.";
        return false;
    }
    BrukOpplysninger(tekst, filslutt, n, punkter, opplysninger);
    return true;
}

// Why a text that could not be read is no Touchstone file at all, or empty
// when it may be one: bytes that are no text (a NUL or a control character
// other than the blanks in its first 4 KB: a picture, a program, an
// archive), or a first line that is neither a comment, an option line with
// an option of the format, nor a row of numbers (a README, a table). A file
// that is read is never judged here.
std::string IkkeTouchstoneGrunn(const char* tekst, const char* filslutt)
{
    const char* const utsnitt = tekst + std::min<std::ptrdiff_t>(filslutt - tekst, 4096);
    for (const char* p = tekst; p < utsnitt; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') {
            return "den er ikke tekst";
        }
    }
    if (filslutt - tekst >= 3 && std::memcmp(tekst, "\xEF\xBB\xBF", 3) == 0) tekst += 3;
    long long linjenr = 1;
    for (const char* p = tekst; p < filslutt; ++linjenr) {
        const char* slutt = Linjeslutt(p, filslutt);
        while (p < slutt && ErMellomrom(*p)) ++p;
        if (p < slutt && *p != '!') {
            const char c = *p;
            const bool tall = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
            bool valg = false;
            if (c == '#') {
                // An option line starts with a word of the format, or is
                // empty; "# Kjernfin" is a heading.
                const char* a = p + 1;
                while (a < slutt && ErMellomrom(*a)) ++a;
                std::string forste(a, std::find_if(a, slutt, [](char b) { return ErBlank(b) || b == '!'; }));
                for (char& b : forste) b = static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
                static constexpr std::string_view Valgord[] = {"",  "HZ", "KHZ", "MHZ", "GHZ", "S", "Y",
                                                               "Z", "H",  "G",   "MA",  "DB",  "RI", "R"};
                valg = std::find(std::begin(Valgord), std::end(Valgord), forste) != std::end(Valgord);
            }
            if (tall || valg) return {};
            // The first word (with a heading's "#" the word after it too),
            // cut to a readable length at a character's start.
            const char* ord = Ordslutt(p, slutt);
            if (c == '#') {
                ord = p + 1;
                while (ord < slutt && ErMellomrom(*ord)) ++ord;
                ord = Ordslutt(ord, slutt);
            }
            if (ord - p > 40) {
                // Back to a character's start; bytes that are no UTF-8
                // (continuation bytes all the way) are cut where they are.
                const char* kutt = p + 40;
                while (kutt > p && (static_cast<unsigned char>(*kutt) & 0xC0) == 0x80) --kutt;
                ord = kutt > p ? kutt : p + 40;
            }
            return "linje " + std::to_string(linjenr) + " begynner med \xC2\xAB" + std::string(p, ord) +
                   (ord < slutt && !ErOrdslutt(ord, slutt) ? "\xE2\x80\xA6" : "") + "\xC2\xBB";
        }
        p = slutt;
        if (p < filslutt && *p == '\r' && p + 1 < filslutt && p[1] == '\n') ++p;
        if (p < filslutt) ++p;
    }
    return {};
}

// A failed reading of a text that is no Touchstone file says so instead of
// naming its first odd number.
bool MedTouchstoneSjekk(bool lest, const char* tekst, const char* filslutt, std::string& melding)
{
    if (lest) return true;
    if (const std::string grunn = IkkeTouchstoneGrunn(tekst, filslutt); !grunn.empty()) {
        melding = "Filen er ikke en Touchstone-fil (S1P/S2P): " + grunn + ".";
    }
    return false;
}

}  // namespace

namespace {

// Runs a reading with the defaults set, turning a lack of memory into the
// read message: the whole text and its numbers are held in memory.
template <class Lesing>
bool MedStandarder(TPunkter& punkter, double& z0, std::string& melding, Lesing&& lesing)
{
    punkter.clear();
    melding.clear();
    z0 = 50.0;
    try {
        return lesing();
    } catch (const std::bad_alloc&) {
        punkter = TPunkter();
        melding = "Kunne ikke lese filen: " + Systemtekst(ENOMEM);
        return false;
    }
}

}  // namespace

bool LesTouchstone(const std::filesystem::path& sti, TPunkter& punkter, double& z0,
                   std::string& melding, std::string* advarsel, TTouchstoneOpplysninger* opplysninger)
{
    if (advarsel) advarsel->clear();
    if (opplysninger) *opplysninger = {};
    return MedStandarder(punkter, z0, melding, [&] {
        TFilinnhold innhold;
        std::string feiltekst;
        if (!LesHeleFilen(sti, innhold, feiltekst)) {
            melding = "Kunne ikke lese filen: " + feiltekst;
            return false;
        }
        const char* tekst = innhold.Data.get();
        const char* slutt = tekst + innhold.Lengde;
        return MedTouchstoneSjekk(LesTouchstoneInnhold(tekst, slutt, AntallFraEndelse(sti), punkter,
                                                       z0, melding, advarsel, opplysninger),
                                  tekst, slutt, melding);
    });
}

bool LesTouchstoneTekst(std::string_view tekst, const std::filesystem::path& navn,
                        TPunkter& punkter, double& z0, std::string& melding, std::string* advarsel,
                        TTouchstoneOpplysninger* opplysninger)
{
    if (advarsel) advarsel->clear();
    if (opplysninger) *opplysninger = {};
    return MedStandarder(punkter, z0, melding, [&] {
        const char* slutt = tekst.data() + tekst.size();
        return MedTouchstoneSjekk(LesTouchstoneInnhold(tekst.data(), slutt, AntallFraEndelse(navn),
                                                       punkter, z0, melding, advarsel, opplysninger),
                                  tekst.data(), slutt, melding);
    });
}

std::string EksponentTekst(double verdi)
{
    if (verdi == 0.0) verdi = 0.0;  // no sign on negative zero
    char buf[64];
    const auto [slutt, feil] =
        std::to_chars(buf, buf + sizeof buf, verdi, std::chars_format::scientific, 8);
    std::string tekst(buf, feil == std::errc() ? slutt : buf);
    for (char& c : tekst) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return tekst;
}

namespace {

std::string HeltallTekst(double verdi)
{
    char buf[400];
    const auto [slutt, feil] =
        std::to_chars(buf, buf + sizeof buf, verdi, std::chars_format::fixed, 0);
    std::string tekst(buf, feil == std::errc() ? slutt : buf);
    if (tekst == "-0") tekst = "0";
    for (char& c : tekst) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return tekst;
}

std::string ReferanseTekst(double z0)
{
    char buf[64];
    const auto [slutt, feil] =
        std::to_chars(buf, buf + sizeof buf, z0, std::chars_format::general, 6);
    return std::string(buf, feil == std::errc() ? slutt : buf);
}

std::string ByggInnhold(const TPunkter& punkter, const std::vector<std::string>& kommentarer,
                        double z0, const TTouchstoneSkriving& skriving)
{
    std::string ut;
    ut.reserve(64 + 80 * kommentarer.size() + 80 * punkter.size());
    ut += "! Kjernfin ";
    ut += KjernfinVersjon;
    ut += "\r\n";
    for (const std::string& k : kommentarer) {
        // A line break inside a comment would start a line that is not a
        // comment and make the file unreadable.
        std::string linje = k;
        std::replace(linje.begin(), linje.end(), '\r', ' ');
        std::replace(linje.begin(), linje.end(), '\n', ' ');
        ut += "! ";
        ut += linje;
        ut += "\r\n";
    }
    ut += "# HZ S RI R ";
    ut += ReferanseTekst(z0);
    ut += "\r\n";
    for (const TPunkt& p : punkter) {
        const TKompleks s11 = p.HarS11 ? p.S11 : TKompleks{0.0, 0.0};
        const TKompleks s21 = p.HarS21 ? p.S21 : TKompleks{0.0, 0.0};
        const auto tall = [&](double v) {
            return skriving.Tapsfri ? KortesteTekst(v) : EksponentTekst(v);
        };
        ut += skriving.Tapsfri ? KortesteTekst(p.Frekvens) : HeltallTekst(p.Frekvens);
        const double verdier[] = {s11.real(), s11.imag(), s21.real(), s21.imag()};
        for (std::size_t i = 0; i < (skriving.EnPort ? 2u : 4u); ++i) {
            ut += ' ';
            ut += tall(verdier[i]);
        }
        ut += skriving.EnPort ? "\r\n" : " 0 0 0 0\r\n";
    }
    return ut;
}

}  // namespace

std::string TouchstoneTekst(const TPunkter& punkter, const std::vector<std::string>& kommentarer,
                            double z0, const TTouchstoneSkriving& skriving)
{
    return ByggInnhold(punkter, kommentarer, z0, skriving);
}

bool SkrivTouchstone(const std::filesystem::path& sti, const TPunkter& punkter,
                     const std::vector<std::string>& kommentarer, double z0,
                     std::string& melding, const TTouchstoneSkriving& skriving)
{
    melding.clear();
    std::string feiltekst;
    if (!SkrivHeleFilen(sti, ByggInnhold(punkter, kommentarer, z0, skriving), feiltekst)) {
        melding = "Kunne ikke lagre filen: " + feiltekst;
        return false;
    }
    return true;
}
