// kjernfin-cli les FIL... [-o UT.s2p]: reads Touchstone files, merges them
// and lists the points; with -o the merged points are also saved as S2P.
#include "filer.h"
#include "filsett.h"
#include "felles_utskrift.h"
#include "kommando.h"
#include "touchstone.h"
#include "touchstoneopplysninger.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const Bruk = "kjernfin-cli les FIL... [-o UT.s2p]";

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli les: " << tekst << "\nBruk: " << Bruk << "\n";
    return 2;
}

int KjorLes(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    std::vector<std::filesystem::path> filer;
    std::string utfil;
    bool bare_filer = false;
    for (size_t i = 0; i < argumenter.size(); ++i) {
        const std::string& a = argumenter[i];
        if (!bare_filer && a == "--") {
            bare_filer = true;
        } else if (!bare_filer && a == "-o") {
            if (i + 1 >= argumenter.size()) return Bruksfeil(feil, "-o mangler filnavn.");
            utfil = argumenter[++i];
        } else if (!bare_filer && a.size() > 1 && a[0] == '-') {
            return Bruksfeil(feil, "ukjent valg «" + a + "».");
        } else {
            filer.push_back(StiFraTekst(a));
        }
    }
    if (filer.empty()) return Bruksfeil(feil, "ingen filer.");

    const TLesteFiler lest = LesFiler(filer);
    SkrivFilmeldinger(lest, feil);

    ut << "# z0=" << KortesteTekst(lest.Z0) << "\n";
    ut << "frekvens_hz;s11_re;s11_im;s21_re;s21_im;har_s11;har_s21\n";
    for (const TPunkt& p : lest.Punkter) {
        ut << KortesteTekst(p.Frekvens) << ';' << KortesteTekst(p.S11.real()) << ';'
           << KortesteTekst(p.S11.imag()) << ';' << KortesteTekst(p.S21.real()) << ';'
           << KortesteTekst(p.S21.imag()) << ';' << (p.HarS11 ? 1 : 0) << ';'
           << (p.HarS21 ? 1 : 0) << "\n";
    }

    int status = lest.Feil.empty() ? 0 : 1;
    if (!utfil.empty()) {
        if (lest.Punkter.empty()) {
            feil << "Ingen måling å lagre.\n";
            return 1;
        }
        std::string kilde = "Kilde: ";
        for (size_t i = 0; i < lest.Filnavn.size(); ++i) {
            if (i > 0) kilde += ", ";
            kilde += lest.Filnavn[i];
        }
        // The points as read: at the files' reference impedance, with what
        // the files say of themselves and which parameters were measured
        // (an S1P's S21 is written as 0 and named as not measured).
        // Points of both kinds (an S1P merged with an S2P) cannot be named
        // in one line: their S21 is written as measured, as it was before.
        TTouchstoneOpplysninger o = lest.Opplysninger;
        const auto likt = [&](bool TPunkt::*har) {
            return std::all_of(lest.Punkter.begin(), lest.Punkter.end(),
                               [&](const TPunkt& p) { return p.*har == lest.Punkter.front().*har; });
        };
        o.Parametre = likt(&TPunkt::HarS11) && likt(&TPunkt::HarS21) ? MaalteParametre(lest.Punkter) : "";
        std::vector<std::string> kommentarer{kilde};
        for (std::string& l : OpplysningsKommentarer(o)) kommentarer.push_back(std::move(l));
        std::string melding;
        if (!SkrivTouchstone(StiFraTekst(utfil), lest.Punkter, kommentarer, lest.Z0, melding)) {
            feil << melding << "\n";
            status = 1;
        }
    }
    return status;
}

const RegistrerKommando Registrering(
    "les", Bruk,
    "Leser Touchstone-filer (S1P/S2P), slår dem sammen (tidligere filer vinner) og skriver "
    "punktene som tekst; med -o lagres de også som S2P-fil.",
    KjorLes);

}  // namespace
