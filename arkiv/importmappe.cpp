/*
 * Turns a folder into import rows. The folder is listed and sorted first, then the rows of its
 * table are read when it has one, and the files left over get proposed rows built from their own
 * contents. Paths are compared by a resolved key, so a file that a table row names is not proposed
 * again. Proposals are collected in full before any becomes a row, because a second winding's file
 * has to be merged into its first winding's row.
 */
#include "importmappe.h"

#include "filer.h"
#include "filsett.h"
#include "systemfeil.h"
#include "tekstfil.h"

#include <algorithm>
#include <set>

namespace {

namespace fs = std::filesystem;

// Names compared without regard to case (ASCII), runs of digits by value.
bool FoerINavn(const std::string& a, const std::string& b)
{
    auto siffer = [](char c) { return c >= '0' && c <= '9'; };
    auto smaa = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (siffer(a[i]) && siffer(b[j])) {
            std::size_t ai = i, bj = j;
            while (ai < a.size() && a[ai] == '0') ++ai;
            while (bj < b.size() && b[bj] == '0') ++bj;
            std::size_t ae = ai, be = bj;
            while (ae < a.size() && siffer(a[ae])) ++ae;
            while (be < b.size() && siffer(b[be])) ++be;
            // With leading zeros skipped, the longer run is the larger number and equal lengths
            // compare as text, so no run can overflow an integer. For "k2" and "k10" the lengths
            // are 1 and 2, which puts "k2" first.
            if (ae - ai != be - bj) return ae - ai < be - bj;
            const int k = a.compare(ai, ae - ai, b, bj, be - bj);
            if (k != 0) return k < 0;
            i = ae;
            j = be;
            continue;
        }
        const char x = smaa(a[i]), y = smaa(b[j]);
        // Unsigned comparison puts the bytes of UTF-8 letters after ASCII whether or not char is
        // signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    // Names equal but for case or leading zeros, such as "k02" and "k2", still get a fixed order;
    // std::sort would otherwise be free to place them either way.
    return a < b;
}

// The same file for two paths of it, as far as the system can tell.
std::string Noekkel(const fs::path& sti)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(sti, ec);
    // When the system cannot resolve the path, a purely textual clean-up serves as the key
    // instead.
    return StiTekst(ec ? sti.lexically_normal() : p);
}

}  // namespace

bool ErTouchstoneNavn(const fs::path& fil)
{
    const std::string e = AsciiSmaa(StiTekst(fil.extension()));
    return e == ".s1p" || e == ".s2p";
}

bool TouchstoneFiler(const fs::path& mappe, std::vector<fs::path>& filer, std::string& melding)
{
    filer.clear();
    std::error_code ec;
    if (!fs::exists(mappe, ec)) {
        melding = "Mappen " + StiTekst(mappe) + " finnes ikke.";
        return false;
    }
    if (!fs::is_directory(mappe, ec)) {
        melding = StiTekst(mappe) + " er ikke en mappe.";
        return false;
    }
    fs::directory_iterator it(mappe, ec);
    // A failed increment sets ec and ends the loop, so the check after it catches errors both from
    // opening and from reading on. ec2 keeps a failed query about one entry apart from these: that
    // entry is just left out.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ec2;
        if (ErTouchstoneNavn(it->path()) && it->is_regular_file(ec2)) filer.push_back(it->path());
    }
    if (ec) {
        melding = "Kunne ikke lese mappen " + StiTekst(mappe) + ": " + Systemtekst(ec) + ".";
        // A half-read list is dropped so that a caller cannot take it for the whole folder.
        filer.clear();
        return false;
    }
    std::sort(filer.begin(), filer.end(), [](const fs::path& a, const fs::path& b) {
        return FoerINavn(StiTekst(a.filename()), StiTekst(b.filename()));
    });
    return true;
}

namespace {

// The proposed row of a file, and what the file says of itself.
TImportfelter Forslag(const fs::path& fil, std::string& grunn, TTouchstoneOpplysninger& o)
{
    TImportfelter f;
    f.Fil = StiTekst(fil.filename());
    f.Etikett = StiTekst(fil.stem());
    grunn.clear();
    const TLesteFiler lest = LesFiler({fil});
    if (!lest.Feil.empty()) {
        grunn = lest.Feil.front().Melding;
    } else if (lest.Punkter.empty()) {
        grunn = "ingen m\xC3\xA5lepunkter";
    }
    const bool s1p = AsciiSmaa(StiTekst(fil.extension())) == ".s1p";
    // A readable file is judged by its contents: a .s2p whose S21 is missing gives "s11". An
    // unreadable one has no contents to go by, so .s1p gives "s11" and everything else "s21".
    f.Maate = (grunn.empty() ? lest.ManglerS21 : s1p) ? "s11" : "s21";
    o = grunn.empty() ? lest.Opplysninger : TTouchstoneOpplysninger{};
    // A file this program wrote says how it was measured: its core, turns,
    // kind and claim are proposed as it gives them.
    if (!o.Maate.empty()) f.Maate = o.Maate;
    // With unknown dimensions the core fields keep their defaults, while turns, kind, colour and
    // claim below are still taken over.
    if (!o.UkjenteMaal) {
        f.Kjerne = o.Kjerne;
        f.OD = o.OD;
        f.ID = o.ID;
        f.H = o.H;
    }
    f.N = o.N;
    f.Type = o.Type;
    f.Farge = o.Farge;
    f.Oppgitt = o.Oppgitt;
    return f;
}

}  // namespace

TImportfelter ForeslaattImportrad(const fs::path& fil, std::string& grunn)
{
    TTouchstoneOpplysninger o;
    return Forslag(fil, grunn, o);
}

std::string ImportradUleselig(const TImportfelter& felter, const fs::path& mappe)
{
    std::string grunner;
    for (const std::string* felt : {&felter.Fil, &felter.Fil2}) {
        const std::vector<fs::path> filer = ImportFiler(*felt, mappe);
        if (filer.empty()) continue;
        for (const auto& f : LesFiler(filer).Feil) {
            grunner += (grunner.empty() ? "" : "; ") + f.Filnavn + ": " + f.Melding;
        }
    }
    return grunner;
}

bool LesImportmappe(const fs::path& mappe, TImportmappe& ut, std::vector<std::string>& feil)
{
    ut = TImportmappe{};
    feil.clear();
    std::vector<fs::path> filer;
    std::string melding;
    if (!TouchstoneFiler(mappe, filer, melding)) {
        feil.push_back(melding);
        return false;
    }
    std::set<std::string> navngitt;
    const fs::path tabell = mappe / ImporttabellNavn;
    std::error_code ec;
    if (fs::exists(tabell, ec)) {
        std::string innhold, feiltekst;
        if (!ErVanligFil(tabell, feiltekst) || !LesTekstfil(tabell, innhold, feiltekst)) {
            feil.push_back("Kunne ikke lese tabellen " + StiTekst(tabell) + ": " + feiltekst);
            return false;
        }
        if (!LesImportfelter(innhold, ut.Rader, feil)) return false;
        ut.HarTabell = true;
        for (const TImportfelter& r : ut.Rader) {
            for (const std::string* felt : {&r.Fil, &r.Fil2}) {
                for (const fs::path& f : ImportFiler(*felt, mappe)) navngitt.insert(Noekkel(f));
            }
        }
    }
    // The files no row names; a second winding's file that its first
    // winding's file names by the export's name ("<first>-N<n2>") goes with
    // that file's row instead of making a core of its own.
    struct TFilforslag {
        fs::path Fil;
        TImportfelter Felter;
        TTouchstoneOpplysninger O;
        bool Brukt = false;
    };
    std::vector<TFilforslag> forslag;
    for (const fs::path& f : filer) {
        if (navngitt.count(Noekkel(f))) continue;
        TFilforslag fs_;
        fs_.Fil = f;
        std::string grunn;
        fs_.Felter = Forslag(f, grunn, fs_.O);
        forslag.push_back(std::move(fs_));
    }
    for (TFilforslag& forste : forslag) {
        if (forste.Brukt || forste.O.N2.empty() || forste.O.Vikling == "2") continue;
        // For k1.s2p with N2 "10" the name looked for is "k1-n10", compared in lower case and
        // without the extension.
        const std::string navn = AsciiSmaa(StiTekst(forste.Fil.stem()) + "-N" + forste.O.N2);
        for (TFilforslag& andre : forslag) {
            if (&andre == &forste || andre.Brukt || andre.O.Vikling != "2") continue;
            if (AsciiSmaa(StiTekst(andre.Fil.stem())) != navn) continue;
            forste.Felter.Fil2 = andre.Felter.Fil;
            // The second file's own turns win over those the first file states for it.
            forste.Felter.N2 = andre.O.N.empty() ? forste.O.N2 : andre.O.N;
            // Marked so that no other first winding takes it and it gets no row of its own.
            andre.Brukt = true;
            break;
        }
    }
    for (TFilforslag& f : forslag) {
        if (f.Brukt) continue;
        ut.Rader.push_back(std::move(f.Felter));
        // Only Felter was moved from, so Fil is still whole here. A merged second file is not
        // listed by itself.
        if (ut.HarTabell) ut.UtenforTabellen.push_back(StiTekst(f.Fil.filename()));
    }
    if (ut.Rader.empty()) {
        feil.push_back(ut.HarTabell ? "Tabellen " + StiTekst(tabell) +
                                          " har ingen rader, og mappen har ingen andre "
                                          "Touchstone-filer (.s1p/.s2p)."
                                    : "Mappen " + StiTekst(mappe) +
                                          " har ingen Touchstone-filer (.s1p/.s2p).");
        return false;
    }
    return true;
}
