// Which core, dimensions and turns an analysis used, in the words the
// summary, the status line, the copied rows and the report share.
#pragma once

#include "impedans.h"
#include "kjerner.h"

#include <limits>
#include <string>
#include <vector>

// "FT-240, 61 × 35,55 × 12,7 mm, N = 2" for dimensions that match a standard
// core; "egne mål 12 × 6 × 4 mm, N = 8" for others; "ukjente mål – bare
// kurveformen" with unknown dimensions; "ugyldige mål" when they cannot be
// used.
std::string KjerneTekst(const TAnalyseOppsett& oppsett, const TKjerner& kjerner);

// The status line after a new measurement: "Analysert som " + KjerneTekst +
// " — endre kjernen til venstre om det er feil.".
std::string AnalysertSomTekst(const TAnalyseOppsett& oppsett, const TKjerner& kjerner);

// The summary's lines with the core put at the end of the data line
// ("… Målemåte: …. Kjerne: FT-240, 61 × 35,55 × 12,7 mm, N = 2."); lines
// without a data line are returned as they are.
std::vector<std::string> MedKjerne(std::vector<std::string> linjer, const std::string& kjernetekst);

// Lines joined with CR LF, as the summary memo holds them.
std::string LinjeTekst(const std::vector<std::string>& linjer);

// The lines with `linje` put right after the data line; as they are when
// `linje` is empty or there is no data line.
std::vector<std::string> EtterDatalinjen(std::vector<std::string> linjer, const std::string& linje);

// "Z0 = 75 Ω, filen oppgir 50 Ω" when the Z0 used differs from the
// reference impedance the measurement's files state; empty when they agree
// or `z0Fil` is NaN (a measurement not from files).
std::string Z0Avvik(double z0, double z0Fil);

// SammendragTekst with the core at the end of the data line (MedKjerne),
// followed by Z0Avvik when there is one, and `etterData` (a line of its
// own, EtterDatalinjen) when it is not empty.
struct TAnalyseKjoring;
std::string SammendragMedKjerne(const TAnalyseKjoring& kjoring, std::size_t antall_punkter,
                                const std::string& kildetekst, const TAnalyseOppsett& oppsett,
                                const TKjerner& kjerner,
                                double z0Fil = std::numeric_limits<double>::quiet_NaN(),
                                const std::string& etterData = {});

// Rows of the results table as text to copy: the line "Kjerne: " +
// kjernetekst, the header line and the rows, cells separated by tabs, lines
// by CR LF.
std::string KopiTekst(const std::string& kjernetekst, const std::vector<std::string>& overskrifter,
                      const std::vector<std::vector<std::string>>& rader);
