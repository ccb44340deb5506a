// The check of a core against the material it was sold as: the measurement
// judged against the claimed mix's tables within the maker's tolerance, the
// spread of the mix's own tables and what the measurement itself can tell,
// one core at a time or a whole delivery of one claimed part.
#pragma once

#include "impedans.h"
#include "kjerner.h"
#include "kjoring.h"
#include "material.h"

#include <limits>
#include <string>
#include <vector>

enum TDom : int {
    dmStemmer = 0,
    dmStemmerIkke = 1,
    dmUavklart = 2,
};

// "stemmer", "stemmer ikke", "uavklart".
const char* DomOrd(TDom dom);

// What a core was sold as, resolved against the library and the core list.
struct TOppgitt {
    std::string Tekst;                       // as typed
    std::string Familie;                     // the claimed family ("Fair-Rite 43")
    std::vector<const TMaterial*> Tabeller;  // its tables in the library, not owned
    int Kjerne = -1;                         // a part names a core: its index in the list
    std::string Del;                         // the part as the program writes it ("FT-240-43")
};

// Reads a claim: a library name or family ("Fair-Rite 43", "TDK K10"), a mix
// by its short name ("43", "-2", "K10", "3C90"), or a part that names core
// and mix ("FT-240-43", "T-37-2": a core of the list, "-", the mix; FT
// cores are Fair-Rite, T cores Micrometals). False for a claim that names
// no material of the library, or several, with the message and the close
// names in `feil`.
bool TolkOppgitt(const std::string& tekst, const TMaterialer& materialer, const TKjerner& kjerner,
                 TOppgitt& oppgitt, std::string& feil);

// The claim as it is kept: the part as the program writes it ("FT-37-43"),
// a table's own name when one table was named, else the family.
std::string OppgittNavn(const TOppgitt& oppgitt);

// The claim as the texts give it: the part with its family
// ("FT-240-43 (Fair-Rite 43)"), or the family.
std::string OppgittTekst(const TOppgitt& oppgitt);

// The names a claim can be picked from: every family of the library, then
// the parts of the core list (each core with the usual mixes its remark
// names that the library holds: "FT-240-43", "T-37-2").
std::vector<std::string> OppgittValg(const TMaterialer& materialer, const TKjerner& kjerner);

// The yardsticks of the check, from the makers' data and the calibration
// ensemble (README, "Checking a claimed core"):
// - the calipers' error on each dimension (mm), which moves the level
//   through L0, and the further allowance of the fit's level estimate;
inline constexpr double SjekkKaliperMM = 0.15;
inline constexpr double SjekkNivaaMargin = 0.05;
// - the leads the criteria allow for when none are given (the fixtures in
//   use: up to 50 nH; 5 nH left after a measured Ls); a level the leads
//   could double is not judged, and a deviation they could give is not
//   held against a core whose leads may make up a quarter of its
//   inductance or more;
inline constexpr double SjekkLedningMaksNH = 50.0;
inline constexpr double SjekkLedningAndel = 0.25;
// - R/X is read up to half the winding's self-resonance;
inline constexpr double SjekkResonansAndel = 0.5;
// - the shift of the dispersion between cores of one mix beyond the spread
//   of the mix's own tables (a factor), and the phase the core's own
//   deviation from its table may show (radians) at R = X and in the loss
//   tangent;
inline constexpr double SjekkFrekvensFaktor = 1.13;
inline constexpr double SjekkFaseMargin = 0.17;
// - and the phase an uncorrected reference plane of this length (ps, one
//   way, twice for a reflection) adds, growing with frequency;
inline constexpr double SjekkReferanseplanPS = 20.0;
// - the analyser's noise in R (ohm: 2·Z0·ΔS with a trace noise ΔS of 2e-3),
//   which moves the measured loss tangent by its share of |Z|;
inline constexpr double SjekkRStoyOhm = 0.2;
// - the least factor of level a miscount or a wrong dimension is named for
//   (a smaller one cannot be told from the makers' tolerance);
inline constexpr double SjekkMinForklaring = 1.5;
// - the largest shape error (the robust fit's weighted RMS of the log-
//   magnitude and phase errors, with level, capacitance and dispersion free
//   within the band) a core of the mix shows against its tables.
inline constexpr double SjekkMaksFormfeil = 0.2;

enum TKriterieSlag : int {
    ksNivaa = 0,       // µi, temperature-corrected
    ksRlikX = 1,       // the frequency of R = X
    ksTapstangens = 2, // the loss tangent R/X at one frequency
    ksKurveform = 3,   // the shape against the claimed tables
};

// One criterion: the measured value, the nominal one and the band.
struct TKriterium {
    TKriterieSlag Slag = ksNivaa;
    std::string Navn;       // "µi", "R = X", "tan δ ved 10 MHz", "kurveform"
    double Maalt = std::numeric_limits<double>::quiet_NaN();
    double Nominelt = std::numeric_limits<double>::quiet_NaN();
    double Fra = std::numeric_limits<double>::quiet_NaN();  // the band; NaN: open below
    double Til = std::numeric_limits<double>::quiet_NaN();  // NaN: open above
    bool Innenfor = false;
    std::string Tekst;      // one line for the user
};

struct TSjekkValg {
    double TempC = 25.0;     // the room's temperature, °C
    bool FinnPasserMed = true;  // check the analysis' best other families too
};

struct TSjekk {
    static constexpr double Ukjent = std::numeric_limits<double>::quiet_NaN();

    TDom Dom = dmUavklart;
    std::string Oppgitt;   // the claimed family (or part: "FT-240-43 (Fair-Rite 43)")
    std::string Familie;   // the claimed family
    std::vector<TKriterium> Kriterier;
    // What the measurement fits instead, with "stemmer ikke": the first of
    // the analysis' best families that passes the same check; empty when
    // none does or the measurement fits the claim.
    std::string PasserMed;
    std::string Grunn;     // why "uavklart", or a note to the verdict
    // With "stemmer": the library's equivalents of the claim (familie.h),
    // which the check cannot tell from it either.
    std::vector<std::string> Tilsvarende;
    // The level is off by a factor that a miscount or wrong dimensions
    // would give: the factor and what gives it.
    double NivaaFaktor = Ukjent;
    int ForklaringN = 0;   // the N that explains the level, 0 none
    double MuI = Ukjent;     // the measured µi
    double FRlikX = Ukjent;  // the measured R = X, Hz (NaN outside the measured range)
    const TMaterial* Tabell = nullptr;  // the claimed table that fits best
    double FrekvensSkala = Ukjent;      // and the shift of its dispersion
    double TempC = 25.0;
    std::string Linje;     // the verdict line of the summary
};

// Checks one measurement against the claim: `punkter` as measured, `kjoring`
// the analysis of them with `oppsett` (KjorAnalyse), `materialer` the
// library it ran with. "uavklart" when the measurement cannot decide (too
// few points, no usable band, a method the measurement contradicts, leads
// that could make up most of the level, unknown dimensions with every
// shape criterion inside); "stemmer ikke" when a criterion is outside,
// unless only the level is and a miscount or wrong dimensions would give
// its factor (then "uavklart" with the factor named).
void SjekkKjerne(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
                 const TAnalyseKjoring& kjoring, const TMaterialer& materialer,
                 const TOppgitt& oppgitt, const TSjekkValg& valg, TSjekk& sjekk);

// Analyses `punkter` with `oppsett` (KjorAnalyse) into `kjoring` and checks
// them against the claim.
void SjekkPunkter(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
                  const TMaterialer& materialer, const TOppgitt& oppgitt, const TSjekkValg& valg,
                  TAnalyseKjoring& kjoring, TSjekk& sjekk);

// The claimed family's curves within the band the check allows them: µ'
// and µ'' of each table with its dispersion moved within the band of the
// shift, times the maker's tolerance (and the temperature's factor), the
// envelope over the tables; `antall` frequencies even in ln f from fFra to
// fTil (Hz) where a table covers them. For the permeability chart.
struct TToleranseBaand {
    std::vector<double> FMHz;
    std::vector<double> Mu1Fra, Mu1Til, Mu2Fra, Mu2Til;
};
TToleranseBaand ToleranseBaand(const TOppgitt& oppgitt, double fFra, double fTil,
                               double tempC = 25.0, int antall = 120);

// The criteria as text lines, one each ("µi 790 (nominelt 816, 581–1058): innenfor").
std::vector<std::string> KriterieLinjer(const TSjekk& sjekk);

// ---------------------------------------------------------------- a delivery

struct TSpredning {
    int Antall = 0;
    double Snitt = std::numeric_limits<double>::quiet_NaN();
    double Std = std::numeric_limits<double>::quiet_NaN();  // sample standard deviation
};

// One core that lies outside the delivery's own spread.
struct TUtskiller {
    std::size_t Indeks = 0;  // into the delivery's cores
    std::string Tekst;       // "kjerne 7 skiller seg ut: µi 612 mot 790 ± 25 for de andre"
};

// A core stands out when its µi (or its R = X, in ln f) lies further from
// the mean of the others than UtskillerStd of their standard deviations and
// UtskillerMin of their mean (the fit's own scatter on one core); at least
// UtskillerMinAndre others are needed. The others are those that stemmer
// when at least UtskillerMinAndre do, else all of them.
inline constexpr double UtskillerStd = 3.0;
inline constexpr double UtskillerMin = 0.05;
inline constexpr int UtskillerMinAndre = 3;

struct TLeveranse {
    int Antall = 0;
    int AntStemmer = 0, AntStemmerIkke = 0, AntUavklart = 0;
    TDom Dom = dmUavklart;  // "stemmer ikke" when any core does, else "uavklart" when any is
    TSpredning MuI;
    TSpredning RlikX;        // Hz
    std::vector<TUtskiller> SkillerSegUt;
    std::vector<std::string> Linjer;  // the summary as text lines
};

// The delivery of the checked cores; `navn` names each core in the texts
// ("kjerne 7" when empty).
TLeveranse OppsummerLeveranse(const std::vector<TSjekk>& sjekker,
                              const std::vector<std::string>& navn = {});

// The spread of the finite values (a standard deviation from two values on).
TSpredning Spredning(const std::vector<double>& verdier);
