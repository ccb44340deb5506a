#include "importmappe.h"

#include "filer.h"
#include "filsett.h"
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
            if (ae - ai != be - bj) return ae - ai < be - bj;
            const int k = a.compare(ai, ae - ai, b, bj, be - bj);
            if (k != 0) return k < 0;
            i = ae;
            j = be;
            continue;
        }
        const char x = smaa(a[i]), y = smaa(b[j]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    return a < b;
}

// The same file for two paths of it, as far as the system can tell.
std::string Noekkel(const fs::path& sti)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(sti, ec);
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
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ec2;
        if (ErTouchstoneNavn(it->path()) && it->is_regular_file(ec2)) filer.push_back(it->path());
    }
    if (ec) {
        melding = "Kunne ikke lese mappen " + StiTekst(mappe) + ": " + ec.message() + ".";
        filer.clear();
        return false;
    }
    std::sort(filer.begin(), filer.end(), [](const fs::path& a, const fs::path& b) {
        return FoerINavn(StiTekst(a.filename()), StiTekst(b.filename()));
    });
    return true;
}

TImportfelter ForeslaattImportrad(const fs::path& fil, std::string& grunn)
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
    f.Maate = (grunn.empty() ? lest.ManglerS21 : s1p) ? "s11" : "s21";
    return f;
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
    for (const fs::path& f : filer) {
        if (navngitt.count(Noekkel(f))) continue;
        std::string grunn;
        ut.Rader.push_back(ForeslaattImportrad(f, grunn));
        if (ut.HarTabell) ut.UtenforTabellen.push_back(StiTekst(f.filename()));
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
