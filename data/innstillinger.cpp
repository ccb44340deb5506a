#include "innstillinger.h"

#include "filer.h"
#include "tekstfil.h"
#include "versjon.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace {

constexpr int SisteSide = 2;   // the last page of the source and chart pages

// A text key: the stored value when there is one, else the current value.
void LesTekst(const TIniFil& fil, const char* seksjon, const char* nokkel, std::string& verdi)
{
    if (auto v = fil.Hent(seksjon, nokkel)) verdi = *v;
}

// An integer in decimal with an optional sign; anything else counts as 0.
int Heltall(std::string_view tekst)
{
    tekst = UtenBlanke(tekst);
    if (tekst.starts_with('+')) tekst.remove_prefix(1);
    int verdi = 0;
    const auto [slutt, feil] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), verdi);
    if (feil != std::errc{} || slutt != tekst.data() + tekst.size()) return 0;
    return verdi;
}

// An integer key clamped to 0 … siste; a missing key leaves the value.
void LesHeltall(const TIniFil& fil, const char* seksjon, const char* nokkel, int siste, int& verdi)
{
    if (auto v = fil.Hent(seksjon, nokkel)) verdi = Heltall(*v);
    if (verdi < 0) verdi = 0;
    if (verdi > siste) verdi = siste;
}

}  // namespace

void LesInnstillinger(const TIniFil& fil, TInnstillinger& inn)
{
    LesTekst(fil, "Kjerne", "OD", inn.OD);
    LesTekst(fil, "Kjerne", "ID", inn.ID);
    LesTekst(fil, "Kjerne", "H", inn.H);
    LesTekst(fil, "Kjerne", "N", inn.N);
    if (auto v = fil.Hent("Kjerne", "UkjenteMaal")) inn.UkjenteMaal = Heltall(*v) != 0;

    LesHeltall(fil, "Maaling", "Maate", SisteMaate, inn.Maate);
    LesTekst(fil, "Maaling", "Z0", inn.Z0);
    LesTekst(fil, "Maaling", "ZMin", inn.ZMin);
    LesTekst(fil, "Maaling", "ZMax", inn.ZMax);
    LesTekst(fil, "Maaling", "CpMaks", inn.CpMaks);
    LesTekst(fil, "Maaling", "FMaksMHz", inn.FMaksMHz);
    if (auto v = fil.Hent("Maaling", "Robust")) inn.Robust = Heltall(*v) != 0;
    LesTekst(fil, "Maaling", "LsNH", inn.LsNH);

    // Files written before the version was stored had 1 Ω as the lower |Z|
    // bound of the series-through method; they start with today's 10 Ω.
    const std::string versjon = fil.Hent("Program", "Versjon").value_or("");
    if (versjon.empty() && inn.Maate == 0 && UtenBlanke(inn.ZMin) == "1") inn.ZMin = "10";

    LesTekst(fil, "LiteVNA", "StartkHz", inn.StartkHz);
    LesTekst(fil, "LiteVNA", "StoppMHz", inn.StoppMHz);
    LesTekst(fil, "LiteVNA", "PrDekade", inn.PrDekade);
    LesTekst(fil, "LiteVNA", "Snitt", inn.Snitt);
    LesTekst(fil, "LiteVNA", "Port", inn.Port);

    LesTekst(fil, "Filer", "Mappe", inn.Mappe);
    LesTekst(fil, "Filer", "S2PMappe", inn.S2PMappe);

    LesHeltall(fil, "Vindu", "Kilde", SisteSide, inn.Kilde);
    LesHeltall(fil, "Vindu", "Graf", SisteSide, inn.Graf);
}

void SkrivInnstillinger(const TInnstillinger& inn, TIniFil& fil)
{
    fil.Sett("Kjerne", "OD", inn.OD);
    fil.Sett("Kjerne", "ID", inn.ID);
    fil.Sett("Kjerne", "H", inn.H);
    fil.Sett("Kjerne", "N", inn.N);
    fil.Sett("Kjerne", "UkjenteMaal", inn.UkjenteMaal ? "1" : "0");
    fil.Sett("Maaling", "Maate", std::to_string(inn.Maate));
    fil.Sett("Maaling", "Z0", inn.Z0);
    fil.Sett("Maaling", "ZMin", inn.ZMin);
    fil.Sett("Maaling", "ZMax", inn.ZMax);
    fil.Sett("Maaling", "CpMaks", inn.CpMaks);
    fil.Sett("Maaling", "FMaksMHz", inn.FMaksMHz);
    fil.Sett("Maaling", "Robust", inn.Robust ? "1" : "0");
    fil.Sett("Maaling", "LsNH", inn.LsNH);
    fil.Sett("Program", "Versjon", KjernfinVersjon);
    fil.Sett("LiteVNA", "StartkHz", inn.StartkHz);
    fil.Sett("LiteVNA", "StoppMHz", inn.StoppMHz);
    fil.Sett("LiteVNA", "PrDekade", inn.PrDekade);
    fil.Sett("LiteVNA", "Snitt", inn.Snitt);
    // The port list shows "COM3 (USBSER000)"; the file keeps the name alone.
    fil.Sett("LiteVNA", "Port", inn.Port.substr(0, inn.Port.find(' ')));
    fil.Sett("Filer", "Mappe", inn.Mappe);
    fil.Sett("Filer", "S2PMappe", inn.S2PMappe);
    fil.Sett("Vindu", "Kilde", std::to_string(inn.Kilde));
    fil.Sett("Vindu", "Graf", std::to_string(inn.Graf));
}

int PortOppfoering(const std::vector<std::string>& oppfoeringer, const std::string& port)
{
    if (port.empty()) return -1;
    const std::string start = port + " ";
    int funnet = -1;
    for (size_t i = 0; i < oppfoeringer.size(); ++i) {
        if (oppfoeringer[i].starts_with(start)) funnet = static_cast<int>(i);
    }
    return funnet;
}

int LagretPortIListen(std::vector<std::string>& oppfoeringer, const std::string& port)
{
    if (port.empty()) return -1;
    const int funnet = PortOppfoering(oppfoeringer, port);
    if (funnet >= 0) return funnet;
    for (size_t i = 0; i < oppfoeringer.size(); ++i) {
        if (oppfoeringer[i] == port) return static_cast<int>(i);
    }
    oppfoeringer.push_back(port);
    return static_cast<int>(oppfoeringer.size()) - 1;
}

std::filesystem::path FinnInnstillingsmappe(const std::string& appdata,
                                            const std::filesystem::path& konfigmappe,
                                            const std::filesystem::path& programmappe)
{
    namespace fs = std::filesystem;
    fs::path mappe;
    std::error_code ec;
    if (!programmappe.empty() && fs::is_regular_file(programmappe / PortabelMerke, ec)) {
        mappe = programmappe;
    } else if (!appdata.empty()) {
        mappe = StiFraTekst(appdata) / "Kjernfin";
    } else if (!konfigmappe.empty()) {
        mappe = konfigmappe / "Kjernfin";
    } else {
        mappe = programmappe;
    }
    // A trailing separator, as the file names are appended to it.
    if (!mappe.empty() && !mappe.has_filename()) return mappe;
    return mappe / "";
}

bool LagInnstillingsmappe(const std::filesystem::path& mappe, std::string& melding)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path sti = mappe.has_filename() ? mappe : mappe.parent_path();
    // The folders that are missing, from the innermost out.
    std::vector<fs::path> nye;
    for (fs::path p = sti; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        nye.push_back(p);
        if (p == p.parent_path()) break;
    }
    const std::string feil = "Innstillingsmappen " + StiTekst(fs::path(sti).make_preferred()) +
                             " kan ikke skrives; innstillinger og kalibreringer blir ikke lagret";
    if (!fs::create_directories(sti, ec) && ec) {
        melding = feil + " (" + Systemtekst(ec) + ").";
        return false;
    }
    for (const fs::path& p : nye) fs::permissions(p, fs::perms::owner_all, ec);
    // A file written and removed again: a folder can exist and be read-only.
    const fs::path prove = sti / ".Kjernfin-skriveprove";
    {
        std::ofstream ut(prove, std::ios::binary);
        if (!ut || !(ut << "x") || !(ut.flush())) {
            melding = feil + ".";
            ut.close();
            fs::remove(prove, ec);
            return false;
        }
    }
    fs::remove(prove, ec);
    melding.clear();
    return true;
}
