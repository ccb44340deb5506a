// The core's kind as the user sees it: a bare grey or black core is a
// ferrite, a painted one iron powder. Evidence for the analysis, not a
// filter: the materials of the other kind are held down (their cost
// multiplied by KjernetypeFaktor), and a measurement that only the other
// kind explains says so.
#pragma once

#include <cstdint>
#include <string>

struct TMaterial;  // material.h

enum TKjernetype : std::int32_t { ktUkjent = 0, ktFerritt = 1, ktJernpulver = 2 };
inline constexpr int AntKjernetyper = 3;

// The words of the command line, the archive and the import table:
// "ukjent", "ferritt", "jernpulver".
const char* KjernetypeNavn(TKjernetype type);

// The window's list: "ukjent", "ferritt (umalt, grå eller svart)",
// "jernpulver (malt)".
const char* KjernetypeVisning(TKjernetype type);

// The kind of a word of KjernetypeNavn (case ignored, blanks around it
// too; an empty text is "ukjent"); false for any other text.
bool LesKjernetype(const std::string& tekst, TKjernetype& type);

// The kind of an index (the window's list, the archive): outside the list
// "ukjent".
TKjernetype KjernetypeFraIndeks(int indeks);

// "ukjent, ferritt eller jernpulver", for a message.
std::string KjernetypeNavnListe();

// The kind of a material of the library by its type: "jernpulver" is iron
// powder; NiZn, MnZn, MgZn (any "…Zn") and "ferritt" are ferrites; any
// other type (a material of one's own) is of no kind.
TKjernetype KjernetypeFor(const TMaterial& material);

// Whether `material` is of a kind and that kind is not `oppgitt` (which is
// not ukjent).
bool AnnenKjernetype(const TMaterial& material, TKjernetype oppgitt);

// How much worse the fit of a material of the other kind counts: its cost
// (and the free fit's cost the turn check ranks the shapes by) times this.
// A material of the other kind must fit this many times better than the
// best of the kind given to be the answer. Calibrated with the reliability
// ensemble (README, "The core's kind").
inline constexpr double KjernetypeFaktor = 2.0;

struct TAnalyseKjoring;  // kjoring.h
struct TAnalyseOppsett;  // impedans.h

// The material a run's summary leads with: the best with the N the turn
// check suggests where it suggests one, else the best; null without an
// answer. `n` is the N given; `muFaktor` (if not null) gets what the µ
// measured with it is multiplied by for the N of the answer.
const TMaterial* LedendeMateriale(const TAnalyseKjoring& k, int n, double* muFaktor = nullptr);

// Whether a run with the core's kind given (`o.Kjernetype`) may contradict
// it: the answer it leads with is of the other kind, or the curve shape
// fits a material of the other kind best even held down (the free fit's
// cost, the level left free, times KjernetypeFaktor): the shape says the
// kind whatever the turns.
bool KjernetypeMotsagt(const TAnalyseKjoring& k, const TAnalyseOppsett& o);

// The line that leads a run without the kind where the kind `oppgitt` was
// given and the run leads with a material of the other kind, with what
// shows the kind: the measured µ (for the N of the answer) and where R
// equals X (a ferrite's loss reaches its reactance in the band, an iron
// powder's stays far below): "Målingen passer ikke med jernpulver: µ ≈ 800
// og R = X ved 12 MHz er ferritt. Kjerner malt som jernpulver finnes.
// Svaret er gitt uten kjernetypen."; empty where the run leads with no
// material of the other kind. `n` is the N given.
std::string KjernetypeMotsagtLinje(const TAnalyseKjoring& uten, int n, TKjernetype oppgitt);

// Where the kind decided the answer (a material of the other kind fits
// better without it): "Uten kjernetypen (ferritt) passer Micrometals -2
// (jernpulver) like godt eller bedre; svaret følger kjernetypen."; where the
// turn check suggests another N whose answer is of the kind given while the
// best with the N given is not: "Kjernetypen (ferritt) taler også for
// N = 1: med N = 3 er beste treff Micrometals -52 (jernpulver)."; empty
// otherwise.
std::string KjernetypeAvgjoerLinje(const TAnalyseKjoring& k, const TAnalyseOppsett& o);
