#include "brukermaterialer.h"

#include "filer.h"
#include "punkter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A header value on one line, without blanks at its ends.
std::string EnLinje(const std::string& tekst)
{
    std::string s = tekst;
    for (char& c : s) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

fs::path StiFraTekst(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

bool SammeFil(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    const bool like = fs::equivalent(a, b, ec);
    return !ec && like;
}

}  // namespace

fs::path Brukermaterialmappe(const fs::path& innstillingsmappe)
{
    return innstillingsmappe / "Materialer";
}

bool SammeNavn(const std::string& a, const std::string& b)
{
    return !NavnForan(a, b) && !NavnForan(b, a);
}

const TMaterial* FinnMaterial(const TMaterialer& bibliotek, const std::string& navn)
{
    for (const auto& m : bibliotek) {
        if (SammeNavn(m->Navn, navn)) return m.get();
    }
    return nullptr;
}

namespace {

void Sorter(TMaterialer& bibliotek)
{
    std::stable_sort(bibliotek.begin(), bibliotek.end(),
                     [](const std::unique_ptr<TMaterial>& a, const std::unique_ptr<TMaterial>& b) {
                         return NavnForan(a->Navn, b->Navn);
                     });
}

}  // namespace

int LesBrukermaterialer(const fs::path& mappe, TMaterialer& bibliotek, std::string& feiltekst)
{
    TMaterialer egne;
    LesMaterialer(mappe, egne, feiltekst);
    int antall = 0;
    for (auto& m : egne) {
        if (FinnMaterial(bibliotek, m->Navn) != nullptr) {
            feiltekst += StiTekst(fs::path(m->Filnavn).filename()) + ": navnet \xC2\xAB" +
                         m->Navn + "\xC2\xBB finnes allerede i biblioteket\r\n";
            continue;
        }
        bibliotek.push_back(std::move(m));
        ++antall;
    }
    Sorter(bibliotek);
    return antall;
}

bool LeggTilBrukermateriale(const fs::path& fil, TMaterialer& bibliotek, std::string& melding)
{
    melding.clear();
    std::unique_ptr<TMaterial> ny;
    std::string grunn;
    if (!LesMaterial(fil, ny, grunn)) {
        melding = StiTekst(fil.filename()) + ": " + grunn;
        return false;
    }
    auto samme_fil = bibliotek.end();
    for (auto it = bibliotek.begin(); it != bibliotek.end(); ++it) {
        const bool fra_fila = SammeFil(StiFraTekst((*it)->Filnavn), fil);
        if (fra_fila) {
            samme_fil = it;
        } else if (SammeNavn((*it)->Navn, ny->Navn)) {
            melding = StiTekst(fil.filename()) + ": navnet \xC2\xAB" + ny->Navn +
                      "\xC2\xBB finnes allerede i biblioteket";
            return false;
        }
    }
    if (samme_fil != bibliotek.end()) {
        *samme_fil = std::move(ny);
    } else {
        bibliotek.push_back(std::move(ny));
    }
    Sorter(bibliotek);
    return true;
}

std::string MaterialfilTekst(const TMaterial& m)
{
    std::string t = "# Kjernfin-materiale: frekvens (Hz); \xC2\xB5'; \xC2\xB5''\r\n";
    t += "navn = " + EnLinje(m.Navn) + "\r\n";
    t += "type = " + EnLinje(m.Type) + "\r\n";
    t += "kilde = " + EnLinje(m.Kilde) + "\r\n";
    t += "merknad = " + EnLinje(m.Merknad) + "\r\n";
    const std::size_t n = std::min({m.Frekvenser.size(), m.Mu1.size(), m.Mu2.size()});
    for (std::size_t i = 0; i < n; ++i) {
        t += KortesteTekst(m.Frekvenser[i]) + ";" + KortesteTekst(m.Mu1[i]) + ";" +
             KortesteTekst(m.Mu2[i]) + "\r\n";
    }
    return t;
}

std::string MaterialFilnavn(const std::string& navn)
{
    std::string stamme;
    for (const char c : EnLinje(navn)) {
        const auto u = static_cast<unsigned char>(c);
        if (c >= 'A' && c <= 'Z') {
            stamme += static_cast<char>(c - 'A' + 'a');
        } else if (c == ' ' || c == '\t') {
            stamme += '-';
        } else if (u < 32 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            stamme += '_';
        } else {
            stamme += c;  // letters beyond ASCII stay as their UTF-8 bytes
        }
    }
    // Windows drops dots and blanks at the end of a name.
    while (!stamme.empty() && (stamme.back() == '.' || stamme.back() == '-')) stamme.pop_back();
    if (stamme.empty()) stamme = "materiale";
    static const std::array<const char*, 22> Reservert = {
        "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
        "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    const std::string foer = stamme.substr(0, stamme.find('.'));
    for (const char* r : Reservert) {
        if (foer == r) {
            stamme = "materiale-" + stamme;
            break;
        }
    }
    return stamme + ".txt";
}

bool LagreBrukermateriale(const TMaterial& material, const fs::path& mappe,
                          const TMaterialer& bibliotek, bool erstatt, fs::path& fil,
                          std::string& melding)
{
    melding.clear();
    const std::string navn = EnLinje(material.Navn);
    if (navn.empty()) {
        melding = "Materialet m\xC3\xA5 ha et navn.";
        return false;
    }
    if (material.Frekvenser.size() < 2) {
        melding = "Materialet har for f\xC3\xA5 datapunkter.";
        return false;
    }
    fil = mappe / StiFraTekst(MaterialFilnavn(navn));
    const TMaterial* samme = FinnMaterial(bibliotek, navn);
    if (samme != nullptr && !SammeFil(StiFraTekst(samme->Filnavn), fil)) {
        melding = "Navnet \xC2\xAB" + navn + "\xC2\xBB finnes allerede i biblioteket (" +
                  StiTekst(StiFraTekst(samme->Filnavn).filename()) + "). Velg et annet navn.";
        return false;
    }
    std::error_code ec;
    if (!erstatt && fs::exists(fil, ec)) {
        melding = "Filen " + StiTekst(fil) + " finnes allerede.";
        return false;
    }
    fs::create_directories(mappe, ec);
    if (ec) {
        melding = "Kan ikke lage mappen " + StiTekst(mappe) + ": " + Systemtekst(ec);
        return false;
    }
    std::string feil;
    if (!SkrivHeleFilen(fil, MaterialfilTekst(material), feil)) {
        melding = "Kan ikke skrive " + StiTekst(fil) + ": " + feil;
        return false;
    }
    return true;
}
