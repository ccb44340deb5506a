/*
 * Turns analysis settings and result tables into text for a saved report: caption/value pairs,
 * semicolon-separated CSV and a title line. The CSV is built in layers, field into line into table
 * into file, so quoting is decided in one place. The functions share no mutable state and can be
 * called in any order.
 */
#include "rapport.h"

#include "fargekode.h"
#include "kjernetype.h"
#include "punkter.h"
#include "tilledning.h"

#include <cmath>

std::vector<std::pair<std::string, std::string>> RapportInndata(const TAnalyseOppsett& o,
                                                                const std::string& kjernetekst)
{
    std::vector<std::pair<std::string, std::string>> ut;
    ut.emplace_back("Kjerne", kjernetekst);
    // The method is used as an index without a range check, so it must be a valid position in the
    // table.
    ut.emplace_back("Målemåte", MaalemaateTekster[static_cast<std::size_t>(o.Maate)]);
    ut.emplace_back("Z0", FormaterKort(o.Z0, 3) + " Ω");
    ut.emplace_back("Gyldig |Z|", FormaterKort(o.ZMin, 3) + " – " +
                                      (o.ZMax >= 1e12 ? std::string("ingen øvre grense")
                                                      : FormaterKort(o.ZMax, 3) + " Ω"));
    ut.emplace_back("Største strøkapasitans", FormaterKort(o.CpMaks, 2) + " pF");
    // FMaks is in Hz, so 30e6 is shown as 30 MHz; zero or below means the automatic limit.
    ut.emplace_back("Analyser opp til",
                    o.FMaks > 0.0 ? FormaterKort(o.FMaks / 1e6, 3) + " MHz" : "auto (0,8 × resonans)");
    ut.emplace_back("Tilledning Ls",
                    LsOppgitt(o) ? FormaterKort(o.LsNH, 1) + " nH" : std::string("ikke målt"));
    ut.emplace_back("Robust tilpasning", o.Robust ? "ja" : "nei");
    // Index 0 and out-of-range values leave the line out; testing the sign before the cast keeps a
    // negative value from becoming a huge index.
    if (o.Fargekode > 0 && o.Fargekode < static_cast<int>(Fargekoder.size())) {
        ut.emplace_back("Fargekode", Fargekoder[static_cast<std::size_t>(o.Fargekode)].Farge);
    }
    if (o.Kjernetype != ktUkjent) ut.emplace_back("Kjernetype", KjernetypeVisning(o.Kjernetype));
    return ut;
}

namespace {

std::string CsvFelt(const std::string& t)
{
    // A comma does not trigger quoting, so 10,2 stays bare, while a"b becomes "a""b".
    if (t.find_first_of(";\"\r\n") == std::string::npos) return t;
    std::string ut = "\"";
    for (char c : t) {
        if (c == '"') ut += '"';
        ut += c;
    }
    return ut + "\"";
}

std::string CsvLinje(const std::vector<std::string>& felter)
{
    std::string l;
    for (std::size_t i = 0; i < felter.size(); ++i) l += (i ? ";" : "") + CsvFelt(felter[i]);
    return l + "\r\n";
}

}  // namespace

std::string ResultaterCsv(const std::vector<std::string>& overskrifter,
                          const std::vector<std::vector<std::string>>& rader)
{
    std::string ut = CsvLinje(overskrifter);
    for (const auto& r : rader) ut += CsvLinje(r);
    return ut;
}

std::string ResultatfilCsv(const std::string& kildetekst, const std::string& kjernetekst,
                           const std::vector<std::string>& overskrifter,
                           const std::vector<std::vector<std::string>>& rader)
{
    // The prefixes are joined before quoting, so a source name containing ";" still stays in one
    // field.
    return "\xEF\xBB\xBF" + CsvLinje({"M\xC3\xA5ling: " + kildetekst, "Kjerne: " + kjernetekst}) +
           ResultaterCsv(overskrifter, rader);
}

std::string Bildetittel(const std::string& kildetekst, const std::string& kjernetekst,
                        const std::string& beste_treff)
{
    std::string t;
    for (const std::string& del :
         {kildetekst, kjernetekst, beste_treff.empty() ? std::string() : "Beste treff: " + beste_treff}) {
        if (del.empty()) continue;
        // Testing the text built so far, not the position, avoids a leading dash when the first
        // part is empty.
        if (!t.empty()) t += " – ";
        t += del;
    }
    return t;
}
