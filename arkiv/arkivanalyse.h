// Analysing a stored core, the table a drawer of cores is imported from,
// and what the archive is exported as.
#pragma once

#include "arkiv.h"
#include "kjerner.h"
#include "kjoring.h"
#include "material.h"
#include "touchstoneopplysninger.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The library's identity: its number of materials and a 64-bit FNV-1a hash
// of every material's name and curves, "83 materialer, 1a2b…".
std::string BibliotekIdentitet(const TMaterialer& materialer);

// How a stored core that was not given (KjerneIkkeOppgitt) gets its core:
// the end of the line its summary says so with.
inline constexpr const char* KjerneHvordanArkiv =
    "Oppgi kjernen med kjernfin-cli arkiv endre ID --kjerne NAVN (eller --od, --id og --h) "
    "--n N, eller i vinduet, for et sikrere svar.";

// The answer of an analysis as the archive keeps it. `kjoring` ran on
// `post.Punkter` with the settings of `post.Inndata`, or, with
// `antallPunkter` and `kildetekst`, on the core part of the two windings
// of that many points under that source text; a core not given is said
// after the summary's data line (KjerneIkkeOppgittLinje). With a claim
// (`post.Oppgitt`) the check against it (sjekk.h) gives Dom and DomLinje,
// and its line comes first in the summary; a claim the library does not
// hold is "uavklart" with the reason.
TArkivSvar SvarFraKjoring(const TArkivpost& post, const TAnalyseKjoring& kjoring,
                          const TAnalyseOppsett& oppsett, const TMaterialer& materialer,
                          const TKjerner& kjerner, std::size_t antallPunkter = 0,
                          const std::string* kildetekst = nullptr);

// Analyses the stored core with its inputs as stored and today's library,
// and puts the answer into `post.Svar`; a core with a second winding is
// analysed with both (KjorToViklinger). The judgement checks the core given
// against `kjerner` as the window's analysis does.
void AnalyserPost(TArkivpost& post, const TMaterialer& materialer, const TKjerner& kjerner);

// The best match and grade as one text, "Fair-Rite 43 (god)"; "–" when
// there is no answer; with a check ", oppgitt: stemmer" after it.
std::string SvarKort(const TArkivSvar& svar);

// Whether a new answer differs from the stored one in its best match,
// grade or verdict on the claim.
bool SvarEndret(const TArkivSvar& gammelt, const TArkivSvar& nytt);

// One row of an import table.
struct TImportRad {
    int Linje = 0;  // in the table, from 1 (the header is line 1); 0 when not from a table
    std::vector<std::filesystem::path> Filer;
    std::vector<std::filesystem::path> Filer2;  // a second winding's (fil2), or none
    std::string Etikett;
    std::string Kjerne;  // the standard core's name as the list spells it, or empty
    TInndata Inndata;
    // The warnings of its files ("<name>: <warning>"), which do not stop it.
    std::vector<std::string> Advarsler;
};

// One row of an import table as its texts, empty where not given.
struct TImportfelter {
    int Linje = 0;  // in the table, from 1; 0 for a row not from a table
    std::string Fil, Etikett, Kjerne, OD, ID, H, N, Maate, Fil2, N2, Type;
    std::string Merknad, Farge, Oppgitt;
};

// Splits an import table: a header line naming the columns (ImportkolonneListe:
// fil, etikett, merknad, kjerne, od, id, h, n, maate, type, farge, oppgitt,
// fil2, n2; fil is required, the rest may be left out; the columns of
// ArkivCsvOpplysningskolonner, which the archive's own table writes after
// these, are read past), then one row per core, fields separated by ";" (or by
// "," when the header has no ";"), blank lines skipped. False with one line
// per fault of the header in `feil`.
bool LesImportfelter(std::string_view tekst, std::vector<TImportfelter>& rader,
                     std::vector<std::string>& feil);

// The import table's columns as the messages list them.
std::string ImportkolonneListe();

// Checks, reads and judges one row: numbers with a decimal comma or point;
// `Fil` one file or several separated by "+", relative to `mappe`; `Kjerne`
// a standard core (its dimensions fill od, id and h that are left empty; a
// core still not whole, or without n, is analysed with unknown dimensions,
// UkjenteMaalUtenKjerne; dimensions of a standard core give its name, as
// StandardKjerneNavn); `Maate` a name of MaalemaateNavn (s21, s11,
// s11last, s21shunt) or empty (the method the file's Kjernfin comment lines
// name, else S11 reflection for a file without S21, else S21; a second
// winding's file likewise); `Fil2` and `N2`, a second winding of the core
// and its turns, go together; `Type` the core's kind: ukjent, ferritt,
// jernpulver or empty; `Farge` an iron-powder colour code as LesFargekode
// reads it, which makes the kind jernpulver; `Merknad` and `Oppgitt` the
// note and the claimed material stored with the core.
// The label is the first file's name without its extension where none is
// given. True with the row and its entry (not analysed); false with every
// reason in `grunner` (and `rad` as far as it was read).
bool LesImportrad(const TImportfelter& felter, const std::filesystem::path& mappe,
                  const TKjerner& kjerner, TImportRad& rad, TArkivpost& post,
                  std::vector<std::string>& grunner);

// The files of an import table's field: one file or several separated by
// "+" (a file whose whole name holds a "+" is one), relative to `mappe`.
std::vector<std::filesystem::path> ImportFiler(const std::string& felt,
                                               const std::filesystem::path& mappe);

// Where a row's faults are said: "linje N" for a table's row, else its
// files.
std::string ImportradHvor(const TImportfelter& felter);

// "<hvor>: reason; reason.": a reason that begins with "<hvor>: " (a file's
// own) without it, no second full stop after one that ends with one.
std::string ImportFeillinje(const std::string& hvor, const std::vector<std::string>& grunner);

// Reads every row (LesImportrad): the good ones into `rader` and `poster`
// in order, one line per bad row appended to `feil` (ImportFeillinje at
// ImportradHvor). True when there is no bad row.
bool LesImportrader(const std::vector<TImportfelter>& felter, const std::filesystem::path& mappe,
                    const TKjerner& kjerner, std::vector<TImportRad>& rader,
                    std::vector<TArkivpost>& poster, std::vector<std::string>& feil);

// Reads an import table (LesImportfelter, then every row with
// LesImportrad, one per entry in `poster`); every bad row gives one line
// "linje N: reason" in `feil`. True when there is no bad row; else the
// rows are cleared unless `beholdGode`, which keeps the good ones.
bool LesImporttabell(std::string_view tekst, const std::filesystem::path& mappe,
                     const TKjerner& kjerner, std::vector<TImportRad>& rader,
                     std::vector<TArkivpost>& poster, std::vector<std::string>& feil,
                     bool beholdGode = false);

// The files of one core in an exported folder: its measurement's and its
// second winding's (empty when none).
struct TEksportfiler {
    std::string Fil;
    std::string Fil2;
};

// The columns of the archive's table after the import table's: what the
// archive says of each core, which the import reads past.
inline constexpr const char* ArkivCsvOpplysningskolonner[] = {
    "arkiv-id", "tid", "m\xC3\xA5lem\xC3\xA5te", "kilde", "beste", "familie", "ikke skillbare", "sikkerhet",
    "\xC2\xB5i", "R = X (MHz)", "bibliotek", "analysert"};

// The archive as CSV, as the import table reads it: a byte-order mark, a
// header line and one line per core, fields separated by ";", numbers with
// a decimal comma, lines ended by CR LF. The import's columns (etikett,
// merknad, kjerne, od, id, h, n, maate, type, farge, oppgitt, n2; with
// `filer`, one per core, also fil and fil2) come first, then
// ArkivCsvOpplysningskolonner.
std::string ArkivCsv(const std::vector<TArkivpost>& poster,
                     const std::vector<TEksportfiler>* filer = nullptr);

// Whether a measurement is of S11 alone (no point has S21): it is written
// as S1P.
bool ErEnPort(const TPunkter& punkter);

// The file name of a core's measurement in an exported folder:
// "<id>-<label>.s1p" (S11 alone) or ".s2p", the label's characters that a
// file name cannot hold replaced by "_"; with `andreVikling` its second
// winding's, "<id>-<label>-N<n2>.s1p" or ".s2p".
std::string EksportFilnavn(const TArkivpost& post, bool andreVikling = false);

// What an exported measurement says of itself in its Kjernfin comment
// lines (touchstoneopplysninger.h): its method, core, turns, kind, claim
// and the parameters measured; with `andreVikling` of the second winding.
TTouchstoneOpplysninger EksportOpplysninger(const TArkivpost& post, bool andreVikling = false);

// The comment lines of an exported measurement: the label, the note, the
// core, the source and the answer, then EksportOpplysninger's lines.
std::vector<std::string> EksportKommentarer(const TArkivpost& post, bool andreVikling = false);

// The standard core whose dimensions the inputs hold (KjerneValgForTekster),
// or empty (also with unknown dimensions).
std::string StandardKjerneNavn(const TKjerner& kjerner, const TInndata& inndata);

// The label proposed for a new core: the first file's name without its
// extension, else the standard core and the time, else "Kjerne" and the
// time ("YYYY-MM-DD HH:MM").
std::string ForeslaattEtikett(const std::vector<std::string>& filer, const std::string& kjerne,
                              const std::string& tid);

// Analyses every core of the archive again with `materialer` and the
// inputs as stored, and stores the new answers in one transaction.
// `fremdrift` (when given) is called before each core with the number done
// and the total; when it returns false the run stops and nothing is
// stored (`avbrutt` true). `endringer` gets one line per core whose best
// match or grade changed: "ID «label»: old → new", the new followed by the
// turn check's lines when it spoke (SvarMedVindingssjekk). Each core gets a
// revision (rgAnalysert).
bool AnalyserAllePaaNytt(TArkiv& arkiv, const TMaterialer& materialer, const TKjerner& kjerner,
                         std::vector<std::string>& endringer, std::size_t& antall,
                         std::string& melding,
                         const std::function<bool(std::size_t, std::size_t)>& fremdrift = {},
                         bool* avbrutt = nullptr);

enum class TEksportform { Csv, Pdf, Mappe };

// Writes the cores that match `sok` (PasserSok; empty: all): Csv the table
// as ArkivCsv to `ut`; Pdf the catalogue (KatalogPdf) to `ut`, analysed
// with `materialer` for its charts; Mappe a folder `ut` (made when missing)
// with each measurement as Touchstone (EksportFilnavn, with the core's Z0,
// lossless, EksportKommentarer) and "kjerner.csv" (ArkivCsv with the
// files), which `LesImporttabell` reads back into the same cores; a folder
// that holds Touchstone files this export would not write (an earlier
// export's, of an entry since deleted) is refused with them named, and
// nothing is written.
// Every file is written whole or not at all. `antall` is the number of
// cores written.
bool EksporterArkiv(TArkiv& arkiv, TEksportform form, const std::filesystem::path& ut,
                    const std::string& sok, const TMaterialer& materialer, std::size_t& antall,
                    std::string& melding);
