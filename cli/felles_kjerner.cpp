#include "felles_kjerner.h"

#include "felles_program.h"
#include "material.h"
#include "punkter.h"

TKjerneliste LesKjernelisten()
{
    TKjerneliste liste;
    liste.Fil = FinnKjernefil(ProgramMappe());
    liste.Lest = !liste.Fil.empty() && LesKjerner(liste.Fil, liste.Kjerner);
    return liste;
}

std::string IngenKjernelisteTekst(const TKjerneliste& liste)
{
    return liste.Fil.empty() ? "Fant ingen kjerneliste (kjerner.txt) ved programmet."
                             : StiTekst(liste.Fil) + ": kjernelisten kunne ikke leses.";
}

int BrukKjerne(const std::string& navn, std::string* od, std::string* id, std::string* h,
               const std::string& kommando, const std::string& bruk, std::ostream& feil)
{
    const TKjerneliste liste = LesKjernelisten();
    if (!liste.Lest) {
        feil << "kjernfin-cli " << kommando << ": " << IngenKjernelisteTekst(liste) << "\n";
        return 1;
    }
    const int nr = FinnKjerneNavn(liste.Kjerner, navn);
    if (nr < 0) {
        feil << "kjernfin-cli " << kommando << ": ukjent kjerne «" << navn << "».";
        const std::vector<std::string> naere = NaereKjernenavn(liste.Kjerner, navn);
        for (std::size_t i = 0; i < naere.size(); ++i) {
            feil << (i == 0 ? " Nærmeste navn: " : ", ") << naere[i];
        }
        feil << (naere.empty() ? "" : ".") << " Se kjernfin-cli kjerner.\nBruk: " << bruk << "\n";
        return 2;
    }
    const TKjerne& k = liste.Kjerner[static_cast<std::size_t>(nr)];
    if (od) *od = FormaterTall(k.OD, 2);
    if (id) *id = FormaterTall(k.ID, 2);
    if (h) *h = FormaterTall(k.H, 2);
    return 0;
}
