#include "felles_valg.h"

bool TKommandolinje::Les(const std::vector<std::string>& argumenter, std::string& feiltekst)
{
    bool bare_filer = false;
    for (std::size_t i = 0; i < argumenter.size(); ++i) {
        const std::string& a = argumenter[i];
        if (bare_filer || a.size() < 2 || a[0] != '-') {
            Filer.emplace_back(a);
            continue;
        }
        if (a == "--") {
            bare_filer = true;
            continue;
        }
        if (const auto f = Flagg.find(a); f != Flagg.end()) {
            f->second = true;
            Gitt.insert(a);
            continue;
        }
        const auto v = Verdier.find(a);
        if (v == Verdier.end()) {
            feiltekst = "ukjent valg \xC2\xAB" + a + "\xC2\xBB.";
            return false;
        }
        if (i + 1 >= argumenter.size()) {
            feiltekst = a + " mangler verdi.";
            return false;
        }
        v->second = argumenter[++i];
        Gitt.insert(a);
    }
    return true;
}
