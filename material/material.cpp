#include "material.h"

#include "punkter.h"
#include "tekstfil.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

char AsciiStor(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A data row "f;µ';µ''" (decimal comma allowed inside a field). False when the
// row does not hold three plain decimal numbers.
bool LesDatarad(std::string_view linje, double& f, double& mu1, double& mu2)
{
    std::string rad(linje);
    std::replace(rad.begin(), rad.end(), ',', '.');
    std::string_view felt[3];
    size_t antall = 0;
    size_t start = 0;
    while (antall < 3) {
        const size_t slutt = rad.find(';', start);
        felt[antall++] = std::string_view(rad).substr(
            start, slutt == std::string::npos ? std::string::npos : slutt - start);
        if (slutt == std::string::npos) break;
        start = slutt + 1;
    }
    if (antall < 3) return false;
    return LesDesimaltall(UtenBlanke(felt[0]), f) && LesDesimaltall(UtenBlanke(felt[1]), mu1) &&
           LesDesimaltall(UtenBlanke(felt[2]), mu2);
}

// A percentage of a header line: a plain decimal number (comma allowed), an
// optional "%" after it.
bool LesProsent(std::string_view tekst, double& verdi)
{
    tekst = UtenBlanke(tekst);
    if (!tekst.empty() && tekst.back() == '%') tekst = UtenBlanke(tekst.substr(0, tekst.size() - 1));
    std::string t(tekst);
    std::replace(t.begin(), t.end(), ',', '.');
    return LesDesimaltall(t, verdi) && std::isfinite(verdi);
}

bool StarterMed(std::string_view tekst, std::string_view start)
{
    return tekst.substr(0, start.size()) == start;
}

}  // namespace

bool LesToleranse(std::string_view tekst, double& under, double& over, bool& antatt)
{
    std::string_view t = UtenBlanke(tekst);
    bool er_antatt = false;
    constexpr std::string_view Antatt = "antatt";
    if (t.size() >= Antatt.size() && AsciiSmaa(t.substr(t.size() - Antatt.size())) == Antatt) {
        er_antatt = true;
        t = UtenBlanke(t.substr(0, t.size() - Antatt.size()));
    }
    double u = NaN, o = NaN;
    const size_t skille = t.find('/');
    if (skille != std::string_view::npos) {
        std::string_view a = UtenBlanke(t.substr(0, skille));
        std::string_view b = UtenBlanke(t.substr(skille + 1));
        // The sign below may be "-" or U+2212, the one above "+" or none.
        if (StarterMed(a, "-")) a.remove_prefix(1);
        else if (StarterMed(a, "\xE2\x88\x92")) a.remove_prefix(3);
        else return false;
        if (StarterMed(b, "+")) b.remove_prefix(1);
        if (!LesProsent(a, u) || !LesProsent(b, o)) return false;
    } else {
        if (StarterMed(t, "\xC2\xB1")) t.remove_prefix(2);
        else if (StarterMed(t, "+-")) t.remove_prefix(2);
        if (!LesProsent(t, u)) return false;
        o = u;
    }
    if (!(u >= 0.0 && u < 100.0 && o >= 0.0 && o <= 1000.0)) return false;
    under = u / 100.0;
    over = o / 100.0;
    antatt = er_antatt;
    return true;
}

std::string ToleranseTekst(const TMaterial& m)
{
    const std::string u = FormaterKort(100.0 * m.ToleranseUnder, 1);
    const std::string o = FormaterKort(100.0 * m.ToleranseOver, 1);
    std::string tekst = u == o ? "\xC2\xB1" + u + " %" : "\xE2\x88\x92" + u + "/+" + o + " %";
    if (m.ToleranseAntatt) tekst += " (antatt)";
    return tekst;
}

bool LesMaterial(const std::filesystem::path& fil, std::unique_ptr<TMaterial>& material,
                 std::string& grunn)
{
    material.reset();
    grunn.clear();
    std::string innhold;
    if (!LesTekstfil(fil, innhold, grunn)) return false;
    return LesMaterialTekst(innhold, fil, material, grunn);
}

bool LesMaterialTekst(std::string_view tekst, const std::filesystem::path& fil,
                      std::unique_ptr<TMaterial>& material, std::string& grunn)
{
    material.reset();
    grunn.clear();
    auto m = std::make_unique<TMaterial>();
    m->Filnavn = StiTekst(fil);
    m->Navn = StiTekst(fil.stem());
    bool har_toleranse = false;

    for (const std::string_view raa : TekstLinjer(tekst)) {
        const std::string_view linje = UtenBlanke(raa);
        if (linje.empty() || linje.front() == '#') continue;
        const size_t lik = linje.find('=');
        if (lik != std::string_view::npos) {
            const std::string noekkel = AsciiSmaa(UtenBlanke(linje.substr(0, lik)));
            const std::string verdi(UtenBlanke(linje.substr(lik + 1)));
            if (noekkel == "navn") m->Navn = verdi;
            else if (noekkel == "type") m->Type = verdi;
            else if (noekkel == "kilde") m->Kilde = verdi;
            else if (noekkel == "merknad") m->Merknad = verdi;
            else if (noekkel == "toleranse") {
                har_toleranse = true;
                if (!LesToleranse(verdi, m->ToleranseUnder, m->ToleranseOver,
                                  m->ToleranseAntatt)) {
                    grunn = "ugyldig toleranse \xC2\xAB" + verdi + "\xC2\xBB";
                    return false;
                }
            } else if (noekkel == "toleransekilde") m->ToleranseKilde = verdi;
            else if (noekkel == "altoleranse") {
                double al = NaN;
                if (!LesProsent(verdi, al) || !(al > 0.0 && al < 100.0)) {
                    grunn = "ugyldig AL-toleranse \xC2\xAB" + verdi + "\xC2\xBB";
                    return false;
                }
                m->AlToleranse = al / 100.0;
            } else if (noekkel == "tempkoeffisient") {
                double k = NaN;
                if (!LesProsent(verdi, k) || !(std::fabs(k) <= 10.0)) {
                    grunn = "ugyldig temperaturkoeffisient \xC2\xAB" + verdi + "\xC2\xBB";
                    return false;
                }
                m->TempKoeffisient = k / 100.0;
            } else if (noekkel == "tempkilde") m->TempKilde = verdi;
            continue;
        }
        double f = 0.0, mu1 = 0.0, mu2 = 0.0;
        if (!LesDatarad(linje, f, mu1, mu2)) continue;
        if (!(f > 0.0)) continue;
        if (!m->Frekvenser.empty() && !(f > m->Frekvenser.back())) continue;
        m->Frekvenser.push_back(f);
        m->Mu1.push_back(mu1 < 0.0 ? 0.0 : mu1);
        m->Mu2.push_back(mu2 < 0.0 ? 0.0 : mu2);
    }

    if (!har_toleranse) {
        m->ToleranseUnder = m->ToleranseOver = 0.25;
        m->ToleranseAntatt = true;
        if (m->ToleranseKilde.empty()) {
            m->ToleranseKilde = "ingen toleranse i materialfilen; \xC2\xB1" "25 % antatt";
        }
    }
    if (m->Frekvenser.size() < 2) {
        grunn = "for f\xC3\xA5 datapunkter";
        return false;
    }
    material = std::move(m);
    return true;
}

bool NavnForan(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    // Letters compare as capitals, so "_" (95) sorts after every letter.
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiStor(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiStor(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

const TMaterial* FinnMaterialNavn(const TMaterialer& materialer, const std::string& navn)
{
    for (const auto& m : materialer) {
        if (!NavnForan(m->Navn, navn) && !NavnForan(navn, m->Navn)) return m.get();
    }
    return nullptr;
}

int LesMaterialer(const std::filesystem::path& mappe, TMaterialer& materialer,
                  std::string& feiltekst)
{
    namespace fs = std::filesystem;
    feiltekst.clear();
    int antall = 0;

    // The folder's entries, by name so that the error text has a fixed order.
    std::vector<fs::path> filer;
    std::error_code ec;
    for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const fs::path& sti = it->path();
        if (AsciiSmaa(StiTekst(sti.extension())) != ".txt") continue;
        std::error_code ec2;
        if (it->is_directory(ec2)) continue;
        filer.push_back(sti);
    }
    std::sort(filer.begin(), filer.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });

    for (const fs::path& fil : filer) {
        std::unique_ptr<TMaterial> m;
        std::string grunn;
        if (LesMaterial(fil, m, grunn)) {
            materialer.push_back(std::move(m));
            ++antall;
        } else {
            feiltekst += StiTekst(fil.filename()) + ": " + grunn + "\r\n";
        }
    }

    std::stable_sort(materialer.begin(), materialer.end(),
                     [](const std::unique_ptr<TMaterial>& a, const std::unique_ptr<TMaterial>& b) {
                         return NavnForan(a->Navn, b->Navn);
                     });
    return antall;
}

std::string LikeMaterialnavn(const TMaterialer& materialer)
{
    std::vector<const TMaterial*> etter_navn;
    for (const auto& m : materialer) etter_navn.push_back(m.get());
    std::stable_sort(etter_navn.begin(), etter_navn.end(),
                     [](const TMaterial* a, const TMaterial* b) { return NavnForan(a->Navn, b->Navn); });
    std::string tekst;
    for (size_t i = 0; i < etter_navn.size();) {
        size_t j = i + 1;
        while (j < etter_navn.size() && !NavnForan(etter_navn[i]->Navn, etter_navn[j]->Navn)) ++j;
        if (j - i > 1) {
            std::vector<std::string> filer;
            for (size_t k = i; k < j; ++k) {
                filer.push_back(StiTekst(std::filesystem::path(
                    std::u8string(etter_navn[k]->Filnavn.begin(), etter_navn[k]->Filnavn.end()))
                                             .filename()));
            }
            std::sort(filer.begin(), filer.end());
            tekst += "Flere materialer har navnet \xC2\xAB" + etter_navn[i]->Navn + "\xC2\xBB: ";
            for (size_t k = 0; k < filer.size(); ++k) tekst += (k ? ", " : "") + filer[k];
            tekst += "\r\n";
        }
        i = j;
    }
    return tekst;
}

bool MuVed(const TMaterial& m, double f, double& mu1, double& mu2)
{
    mu1 = NaN;
    mu2 = NaN;
    const size_t n = m.Frekvenser.size();
    if (n < 2 || m.Mu1.size() < n || m.Mu2.size() < n || !(f > 0.0)) return false;
    const double* fr = m.Frekvenser.data();
    if (f < 0.99 * fr[0] || f > 1.01 * fr[n - 1]) return false;
    if (f <= fr[0]) {
        mu1 = m.Mu1[0];
        mu2 = m.Mu2[0];
        return true;
    }
    if (f >= fr[n - 1]) {
        mu1 = m.Mu1[n - 1];
        mu2 = m.Mu2[n - 1];
        return true;
    }
    size_t lo = 0;
    size_t hi = n - 1;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (fr[mid] > f) hi = mid;
        else lo = mid;
    }
    // Neighbours so close that their logarithms are equal (far above any
    // real frequency) are interpolated linearly instead of dividing by zero.
    const double lnlo = std::log(fr[lo]);
    const double spenn = std::log(fr[hi]) - lnlo;
    const double t = spenn > 0.0 ? (std::log(f) - lnlo) / spenn : (f - fr[lo]) / (fr[hi] - fr[lo]);
    mu1 = m.Mu1[lo] + (m.Mu1[hi] - m.Mu1[lo]) * t;
    mu2 = m.Mu2[lo] + (m.Mu2[hi] - m.Mu2[lo]) * t;
    return true;
}

double KatalogMuI(const TMaterial& m) { return m.Mu1.empty() ? NaN : m.Mu1.front(); }

double KatalogRlikX(const TMaterial& m)
{
    const size_t n = std::min({m.Frekvenser.size(), m.Mu1.size(), m.Mu2.size()});
    for (size_t i = 1; i < n; ++i) {
        const double d0 = m.Mu2[i - 1] - m.Mu1[i - 1];
        const double d1 = m.Mu2[i] - m.Mu1[i];
        if (d0 < 0.0 && d1 >= 0.0) {
            const double t = -d0 / (d1 - d0);
            const double l0 = std::log(m.Frekvenser[i - 1]);
            return std::exp(l0 + t * (std::log(m.Frekvenser[i]) - l0));
        }
    }
    return NaN;
}

std::filesystem::path FinnMaterialmappe(const std::filesystem::path& programmappe)
{
    namespace fs = std::filesystem;
    const fs::path egen = programmappe / "materialer";
    const fs::path ved_siden = programmappe / ".." / "materialer";
    const fs::path installert = programmappe / ".." / "share" / "kjernfin" / "materialer";
    std::error_code ec;
    if (fs::is_directory(egen, ec)) return egen;
    // An installation keeps the library under share/ beside bin/; it is
    // used only when the folder beside the program does not exist, which
    // stays the answer when neither does.
    if (!fs::is_directory(ved_siden, ec) && fs::is_directory(installert, ec)) return installert;
    return ved_siden;
}
