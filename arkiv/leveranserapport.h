// The check of a delivery kept in the archive, and the report a user can
// send to the seller: every core judged against the delivery's claimed part,
// the delivery's own spread and the cores that stand out, as PDF and CSV.
#pragma once

#include "arkiv.h"
#include "katalogpdf.h"
#include "kjerner.h"
#include "material.h"
#include "sjekk.h"

#include <cstdint>
#include <string>
#include <vector>

struct TLeveranseSjekk {
    TArkivLeveranse Leveranse;
    std::vector<TArkivpost> Poster;  // its cores, their answers checked anew
    std::vector<TSjekk> Sjekker;     // one per core
    TLeveranse Oppsummering;
    // The claim as the library reads it; empty with the reason in
    // OppgittFeil when it reads no material (every core is then "uavklart").
    std::string Oppgitt;
    std::string OppgittFeil;
    // The claimed family's tolerance as the report states it, with its source.
    std::string Toleranse;
    // The measured µ' and µ'' of each core and the claimed table, for the
    // report's charts.
    std::vector<TKatalogpost> Diagrammer;
};

// Checks every core of the delivery `id` against the delivery's claim with
// `materialer` (at `tempC` °C), stores each core's new answer and verdict in
// the archive (one transaction), and sums the delivery up. False (with
// `melding`) when the delivery cannot be read or the answers not stored.
bool SjekkLeveranse(TArkiv& arkiv, std::int64_t id, const TMaterialer& materialer,
                    const TKjerner& kjerner, double tempC, TLeveranseSjekk& ut,
                    std::string& melding);

// The names of the cores in the texts: "<id> <label>".
std::vector<std::string> LeveranseKjernenavn(const TLeveranseSjekk& sjekk);

// The report's lines before the cores: the delivery, the claim and its
// tolerance, the verdicts, the spread, the cores that stand out, and how
// the check was made.
std::vector<std::string> LeveranseInnledning(const TLeveranseSjekk& sjekk);

// The report as CSV: the delivery's lines, then one line per core with its
// verdict and criteria (";", decimal comma, CR LF).
std::string LeveranseCsv(const TLeveranseSjekk& sjekk);

// The report as PDF: the introduction, then one block per core with its
// verdict, criteria and a chart of the measured µ', µ'' against the claimed
// table.
std::string LeveransePdf(const TLeveranseSjekk& sjekk);
