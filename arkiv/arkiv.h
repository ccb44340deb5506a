// The core archive: every stored core with its label, its inputs as typed,
// its measurement (lossless) and the answer of its last analysis, in one
// SQLite file. Every change is one transaction; opening checks the file and
// refuses anything that is not a sound archive of a schema this program
// knows, without changing it.
#pragma once

#include "inndata.h"
#include "punkter.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
class TSetning;

// The schema this program writes. Version 1 had no family column, version
// 2 no claimed material and no deliveries, version 3 no second winding,
// version 4 no core kind, version 5 no revisions; an older archive is
// migrated on opening, after a copy of it is kept.
inline constexpr int ArkivSkjemaVersjon = 6;
// The file's application id ("KJFA"), which tells an archive from other
// SQLite files.
inline constexpr std::int32_t ArkivApplikasjonsId = 0x4B4A4641;
// The default archive's file name, in the settings folder.
inline constexpr const char* ArkivFilnavn = "kjernearkiv.sqlite";

// The default archive of the user whose settings folder is `innstillingsmappe`.
std::filesystem::path StandardArkivfil(const std::filesystem::path& innstillingsmappe);

// The answer of an analysis as it is kept with the core.
struct TArkivSvar {
    std::string Beste;          // the best match's name; empty when nothing was fitted
    std::string Familie;        // the best match's family (the analysis' own)
    std::string IkkeSkillbare;  // the others it cannot be told apart from, "; "-separated
    std::string Sikkerhet;      // "god", "middels", "svak", "ingen"; empty without an answer
    double MuI = NAN;           // the measured µi as the summary gives it (MaaltMuI)
    double FRlikX = NAN;        // Hz
    std::string Bibliotek;      // the library's identity (BibliotekIdentitet)
    std::string Analysert;      // when, "YYYY-MM-DD HH:MM:SS" local time
    std::string Sammendrag;     // the summary text, lines ended by CR LF
    // The check against the claimed material (sjekk.h) when one is given:
    // "stemmer", "stemmer ikke" or "uavklart", and its verdict line.
    std::string Dom;
    std::string DomLinje;
};

// A second winding of the same core (another number of turns), analysed
// together with the first: its turns as typed, its method (an index of the
// method list) and Z0 as typed, where it came from, and its measurement,
// bit for bit.
struct TArkivVikling {
    std::string N;
    int Maate = 0;
    std::string Z0 = "50";
    std::string Kilde;
    std::vector<std::string> Filer;
    TPunkter Punkter;
};

// One core of the archive.
struct TArkivpost {
    std::int64_t Id = 0;  // 0 until stored
    std::string Etikett;  // the user's label
    std::string Merknad;  // a free note
    std::string Tid;      // when it was stored, "YYYY-MM-DD HH:MM:SS" local time
    std::string Endret;   // when it was last changed; empty when never
    std::string Kjerne;   // the standard core's name, or empty
    TInndata Inndata;     // the inputs as typed (dimensions, N, method, settings)
    // Where the measurement came from: the source text, the files, or the
    // analyser with its firmware and the calibration file.
    std::string Kilde;
    std::vector<std::string> Filer;
    std::string Analysator;
    std::string Fastvare;
    std::string Kalibrering;
    TPunkter Punkter;  // as read or measured and corrected, bit for bit
    // What the core was sold as (a claim TolkOppgitt reads: "FT-240-43"),
    // empty when not known, and the delivery it came in (0: none).
    std::string Oppgitt;
    std::int64_t LeveranseId = 0;
    // The second winding, when the core was measured with two.
    std::optional<TArkivVikling> AndreVikling;
    TArkivSvar Svar;
};

// One delivery: several cores of one claimed part from one seller.
struct TArkivLeveranse {
    std::int64_t Id = 0;   // 0 until stored
    std::string Oppgitt;   // the claimed part or material
    std::string Selger;    // the seller and the order, as the user notes them
    std::string Dato;      // when it arrived, as typed ("2027-01-04")
    std::string Merknad;
    std::string Tid;       // when it was stored
    int AntKjerner = 0;    // filled by Leveranser
};

// One line of the archive's list (without the measurement).
struct TArkivrad {
    std::int64_t Id = 0;
    std::string Etikett;
    std::string Merknad;
    std::string Tid;
    std::string Kjerne;  // KjerneKortTekst
    std::string Kilde;
    std::string Beste;
    std::string Familie;
    std::string Sikkerhet;
    double MuI = NAN;
    std::string Oppgitt;
    std::int64_t LeveranseId = 0;
    std::string Dom;
};

// What made a revision of a core.
enum TRevisjonsgrunn {
    rgLagret = 0,     // the core was stored
    rgEndret = 1,     // its inputs, measurement or answer were replaced
    rgAnalysert = 2,  // it was analysed again (a new answer, the inputs as they were)
    rgTilbake = 3,    // an earlier revision was made current again (FraNr)
    rgMigrert = 4,    // the core as it was when the archive got revisions
};

// "lagret", "endret", "analysert på nytt", "tilbake til revisjon 2",
// "fra før revisjonene".
std::string RevisjonsgrunnTekst(int grunn, int fraNr);

// One revision of a core: everything an analysis of it rests on and gave,
// as it was after a change. The archive keeps every revision; the last is
// the core as it is now.
struct TArkivRevisjon {
    int Nr = 0;          // from 1
    std::string Tid;     // when it was made, "YYYY-MM-DD HH:MM:SS" local time
    int Grunn = rgLagret;
    int FraNr = 0;       // rgTilbake: the revision made current again
    std::string Kjerne;  // the standard core's name, or empty
    TInndata Inndata;
    std::string Oppgitt;
    std::string Kilde;
    std::vector<std::string> Filer;
    std::string Analysator;
    std::string Fastvare;
    std::string Kalibrering;
    // The second winding's turns, method and Z0 and source; HarAndre false
    // when the core had none.
    bool HarAndre = false;
    TArkivVikling Andre;  // without its points
    TArkivSvar Svar;
    bool Gjeldende = false;  // the last one
};

// Puts the revision's core, inputs, claim, source and answer into `post`,
// and its second winding's turns, method, Z0 and source (or none); the
// points are left as they are.
void BrukRevisjon(const TArkivRevisjon& revisjon, TArkivpost& post);

// The core as the list shows it: the standard core's name, else
// "OD × ID × h mm", or "ukjente mål"; followed by ", N = n", or with a
// second winding of `n2` turns ", N = n og n2".
std::string KjerneKortTekst(const std::string& kjerne, const TInndata& inndata,
                            const std::string& n2 = {});

// The core without its turns, as KjerneKortTekst names it: the standard
// core's name, else "OD × ID × h mm" (a decimal point typed shown as a
// comma), or "ukjente mål".
std::string KjerneUtenN(const std::string& kjerne, const TInndata& inndata);

// Whether a list line matches a search text: every blank-separated word of
// `sok` occurs in the label, note, core, source, best match, family or
// grade, letters compared without regard to case (also æ, ø, å). An empty
// search matches every line.
bool PasserSok(const TArkivrad& rad, const std::string& sok);

// The measurement as bytes: "KJP1", then per point the frequency, S11 and
// S21 (real, imaginary) as IEEE doubles in little-endian order and one byte
// of flags (1 HarS11, 2 HarS21). Every bit is kept, NaN payloads too.
std::string PunkterTilBlob(const TPunkter& punkter);
// False for bytes that are not such a measurement.
bool BlobTilPunkter(const void* data, std::size_t lengde, TPunkter& punkter);

// The local time now as "YYYY-MM-DD HH:MM:SS".
std::string ArkivTidNaa();

enum class TArkivModus {
    Lese,    // the file must exist (a missing file is an empty archive to list)
    Skrive,  // a missing file is created
};

class TArkiv {
public:
    TArkiv() = default;
    ~TArkiv();
    TArkiv(const TArkiv&) = delete;
    TArkiv& operator=(const TArkiv&) = delete;

    // Opens the archive at `sti`. Refused, with the file left as it was: a
    // file that is not an SQLite file or is another program's database, an
    // archive of a newer schema, a damaged or truncated file (SQLite's
    // integrity check; opening to write checks the whole file, opening to
    // read the table of cores). An archive of schema 1 is migrated; a copy
    // of it is kept first (MigreringsKopi). With Lese a missing file opens
    // nothing and gives true with Finnes() false.
    bool Aapne(const std::filesystem::path& sti, TArkivModus modus, std::string& melding);
    void Lukk();
    bool Finnes() const { return Db != nullptr; }
    const std::filesystem::path& Sti() const { return Fil; }

    // How long a write waits for another program's write to finish before
    // it says that the archive is in use (milliseconds).
    void SettVentetid(int ms);

    // Stores a new core; `post.Id` and `post.Tid` (when empty) are set.
    bool LeggTil(TArkivpost& post, std::string& melding);
    // Stores several cores in one transaction: all or none. `etter_hver`
    // is called after each row is written, with the count so far.
    bool LeggTilMange(std::vector<TArkivpost>& poster, std::string& melding,
                      const std::function<void(std::size_t)>& etter_hver = {});
    // Replaces everything of the core `post.Id` (Endret set to now).
    bool Oppdater(TArkivpost& post, std::string& melding);
    // Replaces the answers of several cores in one transaction.
    bool OppdaterSvar(const std::vector<std::pair<std::int64_t, TArkivSvar>>& svar,
                      std::string& melding);
    bool Slett(std::int64_t id, std::string& melding);

    // The core `id` with its measurement; false with "Fant ingen kjerne
    // med id N i arkivet." when there is none.
    bool Hent(std::int64_t id, TArkivpost& post, std::string& melding);
    // Every core's list line, in id order.
    bool Liste(std::vector<TArkivrad>& rader, std::string& melding);
    // Every core's id, in order.
    bool Ider(std::vector<std::int64_t>& ider, std::string& melding);

    // The label or the note of the core `id` alone, in one transaction: its
    // time of change is set, its inputs and answer are left as they are. The
    // label is stored without the blanks around it (`etikett` is set to what
    // was stored) and may not be empty. False with "Fant ingen kjerne med id
    // N i arkivet." when there is none.
    bool OppdaterEtikett(std::int64_t id, std::string& etikett, std::string& melding);
    bool OppdaterMerknad(std::int64_t id, const std::string& merknad, std::string& melding);

    // SQLite's data version of the open file (PRAGMA data_version): it
    // changes when another connection (another program, or another TArkiv
    // of this one) has committed a change since the last call. Empty when
    // nothing is open or the file cannot be read just now (another program
    // is writing it).
    std::optional<std::int64_t> DataVersjon();

    // Deliveries. A new one gets its id and time; its cores are those whose
    // LeveranseId names it. Deleting a delivery keeps its cores (they no
    // longer belong to one).
    bool LeggTilLeveranse(TArkivLeveranse& leveranse, std::string& melding);
    bool OppdaterLeveranse(const TArkivLeveranse& leveranse, std::string& melding);
    bool SlettLeveranse(std::int64_t id, std::string& melding);
    // False with "Fant ingen leveranse med id N i arkivet." when there is none.
    bool HentLeveranse(std::int64_t id, TArkivLeveranse& leveranse, std::string& melding);
    // Every delivery with its number of cores, in id order.
    bool Leveranser(std::vector<TArkivLeveranse>& leveranser, std::string& melding);
    // The ids of a delivery's cores, in order.
    bool LeveransensKjerner(std::int64_t id, std::vector<std::int64_t>& ider, std::string& melding);

    // Revisions. Storing a core makes its revision 1; Oppdater (when the
    // inputs, measurement or answer changed), OppdaterSvar and TilbakeTil
    // add one, in the transaction of the change; a replaced measurement is
    // kept with the revision it belonged to.
    // Every revision of the core `id`, oldest first; false with "Fant ingen
    // kjerne med id N i arkivet." when there is none.
    bool Historikk(std::int64_t id, std::vector<TArkivRevisjon>& revisjoner, std::string& melding);
    // Makes revision `nr` of the core current again: its inputs, measurement
    // and answer (label, note and delivery stay), as a new revision that
    // says so. `post` gets the core as it is then. False with "Kjerne N har
    // ingen revisjon R." for a revision it does not have.
    bool TilbakeTil(std::int64_t id, int nr, TArkivpost& post, std::string& melding);

private:
    bool Utfor(const char* sql, std::string& melding);
    bool Feil(int kode, const std::string& hva, std::string& melding);
    bool SkrivEnRad(TSetning& s, const std::string& ingen, std::string& melding);
    bool SkrivPost(const TArkivpost& post, bool ny, std::string& melding);
    bool SkrivTekstfelt(std::int64_t id, const char* kolonne, const std::string& tekst,
                        std::string& melding);
    bool Migrer(int fra, std::string& melding);
    // A revision of the core `id` as its row is now; with `bareEndret` only
    // when it differs from its last one (or its measurement was kept).
    bool LeggTilRevisjon(std::int64_t id, int grunn, int fraNr, const std::string& tid,
                         bool bareEndret, std::string& melding);
    // Before the core's measurements are replaced by `punkter` (and
    // `andre`, the second winding's, or none): the ones that change kept
    // with its last revision.
    bool BevarMaalinger(std::int64_t id, const std::string& punkter, const std::string* andre,
                        std::string& melding);

    sqlite3* Db = nullptr;
    std::filesystem::path Fil;
    int VentMs = 3000;
};

// The name of the copy kept before an archive of schema `fra` is migrated:
// "<file name>.skjema<fra>-kopi" beside it.
std::filesystem::path MigreringsKopi(const std::filesystem::path& arkiv, int fra);

// The schema of version 1 (for the migration's tests).
extern const char* const ArkivSkjema1;
// What versions 2 and 3 added to it.
extern const char* const ArkivSkjema2Tillegg;
extern const char* const ArkivSkjema3Tillegg;
// What version 4 adds: the table of second windings.
extern const char* const ArkivSkjema4Tillegg;
// What version 5 adds: the core's kind (kjernetype.h) of each core.
extern const char* const ArkivSkjema5Tillegg;
// What version 6 adds: the table of revisions.
extern const char* const ArkivSkjema6Tillegg;
