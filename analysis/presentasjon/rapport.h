// The content of a saved report: the inputs as the analysis used them, and
// the results table as CSV. The window lays them out on PDF pages.
#pragma once

#include "impedans.h"
#include "inndata.h"

#include <string>
#include <utility>
#include <vector>

// The report's input lines, caption and value, in the order of the boxes:
// the core (KjerneTekst), the method, Z0, the |Z| window, the largest stray
// capacitance, the analysis limit, the leads' inductance and the robust
// fit, each as the analysis used it, the colour code when one is given and
// the core's kind when it is known.
std::vector<std::pair<std::string, std::string>> RapportInndata(const TAnalyseOppsett& oppsett,
                                                                const std::string& kjernetekst);

// The results table as CSV: the header line and one line per row, fields
// separated by ";" (the numbers keep their decimal comma), a field holding
// ";", a quote or a line break put in quotes with quotes doubled, lines
// ended by CR LF.
std::string ResultaterCsv(const std::vector<std::string>& overskrifter,
                          const std::vector<std::vector<std::string>>& rader);

// The CSV file saved with a report: a UTF-8 byte-order mark (so that
// spreadsheet programs read the µ and Ω right), a line naming the
// measurement and the core ("Måling: t.s2p;Kjerne: FT-50A, …"), then
// ResultaterCsv.
std::string ResultatfilCsv(const std::string& kildetekst, const std::string& kjernetekst,
                           const std::vector<std::string>& overskrifter,
                           const std::vector<std::vector<std::string>>& rader);

// The title line of a saved chart picture or report page: "file – core –
// Beste treff: material" (the parts that are known).
std::string Bildetittel(const std::string& kildetekst, const std::string& kjernetekst,
                        const std::string& beste_treff);
