#include "felles_valg.h"

#include "felles_analyse.h"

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

bool LesValgfriMaate(const TKommandolinje& k, std::optional<TMaalemaate>& maate)
{
    maate.reset();
    if (!k.ErGitt("--maate")) return true;
    TMaalemaate m = mmS21Serie;
    if (!LesMaalemaate(k.Verdier.at("--maate"), m)) return false;
    maate = m;
    return true;
}

std::string MaateFeiltekst()
{
    return "--maate m\xC3\xA5 v\xC3\xA6re " + MaalemaateNavnListe() + ".";
}

TMaalemaate MaateForFiler(const std::optional<TMaalemaate>& gitt, bool mangler_s21,
                          std::ostream& feil)
{
    if (gitt) return *gitt;
    if (!mangler_s21) return mmS21Serie;
    feil << "S1P-fil uten S21: m\xC3\xA5lem\xC3\xA5ten er satt til S11 refleksjon. Endre den "
            "hvis toroiden satt i serie med en 50 \xCE\xA9-last.\n";
    return mmS11Refleksjon;
}
