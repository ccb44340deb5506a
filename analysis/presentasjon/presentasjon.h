// The texts an analysis is shown with: the summary and the rows of the
// results table. The window and the command line only put them out.
#pragma once

#include "kjoring.h"

#include <array>
#include <string>
#include <vector>

inline constexpr const char* TekstIngenData =
    "Ingen måledata ennå. Hent data fra fil, fra LiteVNA eller skriv dem inn.";
inline constexpr const char* TekstUgyldigeMaal =
    "Skriv inn gyldige mål på kjernen (eller kryss av for ukjente mål).";

struct TKolonne {
    const char* Tittel;
    int Bredde;             // pixels at 96 dpi
    const char* Forklaring; // what the column means, for the header's tooltip
};

inline constexpr std::array<TKolonne, 10> ResultatKolonner = {{
    {"Nr.", 36,
     "Plassen i rangeringen. Materialene står etter kostnad, lavest først. "
     "«≈» merker materialene målingen ikke kan skille fra det beste."},
    {"Materiale", 130, "Materialet i biblioteket."},
    {"Type", 110, "Materialtypen: MnZn- eller NiZn-ferritt, jernpulver …"},
    {"|Z|-avvik", 70,
     "Typisk avvik mellom målt og modellert |Z| for materialet, i prosent, "
     "etter at µ-skala og Cp er tilpasset."},
    {"Fasefeil", 65, "Typisk avvik i impedansens fase, i grader."},
    {"µ-skala", 65,
     "Faktoren katalogens µ må ganges med for å passe målingen. Nær 1 med "
     "riktige mål og riktig antall vindinger."},
    {"Cp (pF)", 60, "Viklingens strøkapasitans som tilpasningen fant."},
    {"Dekning", 65,
     "Andelen av analysepunktene som materialets katalogkurve dekker."},
    {"Kostnad", 65,
     "Rangeringens mål: kurveavviket, et lite tillegg for µ-skala langt fra 1 "
     "og et tillegg for lav dekning. Lavere er bedre; tabellen er sortert etter den."},
    {"Merknad", 520, "Materialets merknad fra biblioteket."},
}};

using TResultatRad = std::array<std::string, 10>;

// What the grades of the robust fit mean, as the calibration ensemble
// (kjernfin-skillbarhet --paalitelighet) found it; the confidence line
// gives them after the grade. An answer is right when the core's material
// is the one named or an equivalent of it.
inline constexpr const char* GodForklaring =
    "riktig materiale (eller et tilsvarende) i minst 95 % av kalibreringsprøvene med så stor "
    "avstand til neste materiale.";
inline constexpr const char* MiddelsForklaring =
    "riktig materiale (eller et tilsvarende) i minst 80 % av kalibreringsprøvene med denne "
    "avstanden til neste materiale.";
inline constexpr const char* SvakForklaring =
    "i kalibreringen var svaret (eller et tilsvarende materiale) riktig i om lag halvparten av "
    "slike prøver.";
inline constexpr const char* SvakUkjenteMaalForklaring =
    "med ukjente mål ga kurveformen alene riktig svar i om lag 3 av 10 slike kalibreringsprøver.";
// Put before the "svak" explanation when the set holds more than the best
// and its equivalents.
inline constexpr const char* EnGjetningBlant = "svaret er én gjetning blant flere som passer: ";

// Added to the remark of a fitted material whose µ'' is an assumption.
inline constexpr const char* TapAnslagMerknad =
    "I sammenligningen er tapet latt fritt (Q 1–1000): rangeringen hviler på µ' og "
    "reaktansen, ikke på det anslåtte tapet.";

// Put after the number in the "Nr." cell ("1≈", "2≈") of the rows whose
// materials the measurement cannot tell apart from the best (the robust fit,
// when that set holds two or more).
inline constexpr const char* IkkeSkillbarMerke = "≈";

// The cells of results-table row `nr` (1 for the best); `ikke_skillbar`
// marks the number with IkkeSkillbarMerke; `robust` (the robust fit) adds
// TapAnslagMerknad to the remark of a material whose loss is assumed.
TResultatRad ResultatRad(int nr, const TResultat& resultat, bool ukjente_maal,
                         bool ikke_skillbar = false, bool robust = false);

// Every row of the results table for a run, best first, with the set that
// cannot be told apart marked.
std::vector<TResultatRad> ResultatRader(const TAnalyseKjoring& kjoring,
                                        const TAnalyseOppsett& oppsett);

// The names of the set that cannot be told apart, in rank order (empty
// without the robust fit).
std::vector<std::string> IkkeSkillbareNavn(const TAnalyseKjoring& kjoring);

// The most names the best-match line lists; the rest are counted.
inline constexpr std::size_t MaksIkkeSkillbareNavngitt = 5;
// The most families the line of the prediction set names.
inline constexpr std::size_t MaksSettNavngitt = 8;

// Above this frequency (Hz) the lowest usable µ' is not called µi.
inline constexpr double MaksMuIFrekvens = 1e6;

// How the summary gives the lowest usable µ' of a run: as the measured µi;
// as µ' only, "µi er ikke målt" (the robust fit found it above
// MaksMuIFrekvens); or not at all (none found, not positive, or a method the
// data contradict).
enum TMuIVisning : int { mvIngen, mvBareMu, mvMuI };
TMuIVisning MuIVisning(const TSammendrag& sammendrag, const TVurdering& vurdering,
                       const TAnalyseOppsett& oppsett);
// The µi of the run as the summary states it: NaN where it says none or
// that µi is not measured. Lists and exports of an answer show this one.
double MaaltMuI(const TAnalyseKjoring& kjoring, const TAnalyseOppsett& oppsett);

// The lines of the summary: the no-data line, the invalid-dimensions line, or
// the run's own leading lines (TAnalyseKjoring::Innledning: the joint
// answer of two windings), the lines that lead (another N, a fit that fits
// nothing, a method the data contradict), data, permeability, best match
// with its equivalents, the prediction set ("Med 95 % sikkerhet er kjernen
// en av disse: …"), confidence, scale warning and diagnostics.
std::vector<std::string> SammendragLinjer(const TAnalyseKjoring& kjoring, std::size_t antall_punkter,
                                          const std::string& kildetekst,
                                          const TAnalyseOppsett& oppsett);

// The same lines joined with CR LF, as the summary memo holds them.
std::string SammendragTekst(const TAnalyseKjoring& kjoring, std::size_t antall_punkter,
                            const std::string& kildetekst, const TAnalyseOppsett& oppsett);
