// Speed and size of the core archive: listing an archive of 10 000 cores,
// importing and analysing again 2000-point measurements against the shipped
// library, and the bytes a core takes in the file.
#include "arkiv.h"
#include "arkivanalyse.h"
#include "tilpasning.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

const TMaterialer& Bibliotek()
{
    static const TMaterialer bib = [] {
        TMaterialer m;
        std::string feil;
        LesMaterialer(fs::path(KJERNFIN_KILDEMAPPE) / "materialer", m, feil);
        return m;
    }();
    return bib;
}

// S21 of 2 turns on an FT-240 of Fair-Rite 43 with 4 pF, 100 kHz to
// 200 MHz, `n` points, with a little ripple.
TPunkter Maaling(int n)
{
    TAnalyseOppsett o;
    o.KjerneMaal = {61, 35.55, 12.7, 2};
    const double l0 = L0ForTilpasning(o);
    const TMaterial* m = FinnMaterialNavn(Bibliotek(), "Fair-Rite 43");
    TPunkter pk;
    for (int i = 0; i < n; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * std::pow(2000.0, i / double(n - 1));
        TKompleks z;
        if (!ModellImpedans(*m, p.Frekvens, l0, 1.03, 4.0, z)) z = {1e3, -1e3};
        z *= std::polar(1.0 + 0.01 * std::sin(i * 0.37), 0.005 * std::cos(i * 0.11));
        p.S21 = TKompleks{100, 0} / (TKompleks{100, 0} + z);
        p.HarS21 = true;
        pk.push_back(p);
    }
    return pk;
}

TArkivpost Post(int nr, const TPunkter& punkter)
{
    TArkivpost p;
    p.Etikett = "Skuff " + std::to_string(nr % 17) + ", kjerne " + std::to_string(nr);
    p.Kjerne = "FT-240";
    p.Inndata.OD = "61,00";
    p.Inndata.ID = "35,55";
    p.Inndata.H = "12,70";
    p.Inndata.N = "2";
    p.Kilde = "kjerne" + std::to_string(nr) + ".s2p";
    p.Filer = {p.Kilde};
    p.Punkter = punkter;
    p.Svar.Beste = nr % 3 ? "Fair-Rite 43" : "Fair-Rite 43 (eldre tabell)";
    p.Svar.Familie = "Fair-Rite 43";
    p.Svar.Sikkerhet = "god";
    p.Svar.MuI = 800 + nr % 50;
    p.Svar.Sammendrag = std::string(600, 'x');
    return p;
}

struct TMappe {
    fs::path Sti = fs::temp_directory_path() / ("kjernfin-arkiv-ytelse-" + std::to_string(std::random_device{}()));
    TMappe() { fs::create_directories(Sti); }
    ~TMappe()
    {
        std::error_code ec;
        fs::remove_all(Sti, ec);
    }
};

// `liste` of an archive of 10 000 cores (300-point measurements, as a
// NanoVNA or a LiteVNA plan gives them): opening with its check, the list,
// and the search.
void BM_Liste10000(benchmark::State& state)
{
    TMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    {
        TArkiv a;
        std::string melding;
        a.Aapne(fil, TArkivModus::Skrive, melding);
        const TPunkter pk = Maaling(300);
        std::vector<TArkivpost> poster;
        for (int i = 0; i < 10000; ++i) poster.push_back(Post(i, pk));
        if (!a.LeggTilMange(poster, melding)) state.SkipWithError(melding.c_str());
    }
    std::size_t funnet = 0;
    for (auto _ : state) {
        TArkiv a;
        std::string melding;
        std::vector<TArkivrad> rader;
        if (!a.Aapne(fil, TArkivModus::Lese, melding) || !a.Liste(rader, melding)) {
            state.SkipWithError(melding.c_str());
            break;
        }
        funnet = 0;
        for (const TArkivrad& r : rader) funnet += PasserSok(r, "kjerne 123") ? 1 : 0;
        benchmark::DoNotOptimize(funnet);
    }
    state.counters["kjerner"] = 10000;
    state.counters["funnet"] = static_cast<double>(funnet);
    state.counters["byte_per_kjerne"] = static_cast<double>(fs::file_size(fil)) / 10000.0;
}
BENCHMARK(BM_Liste10000)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// importer: 40 cores of 2000 points analysed against the shipped library
// and stored in one transaction, into an archive that already holds them
// (the check of the whole file on opening grows with it).
void BM_Importer(benchmark::State& state)
{
    TMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    const TPunkter pk = Maaling(2000);
    std::size_t lagret = 0;
    for (auto _ : state) {
        std::vector<TArkivpost> poster;
        for (int i = 0; i < 40; ++i) {
            poster.push_back(Post(i, pk));
            AnalyserPost(poster.back(), Bibliotek(), {});
        }
        TArkiv a;
        std::string melding;
        if (!a.Aapne(fil, TArkivModus::Skrive, melding) || !a.LeggTilMange(poster, melding)) {
            state.SkipWithError(melding.c_str());
            break;
        }
        lagret += poster.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lagret));
    state.counters["byte_per_kjerne"] = static_cast<double>(fs::file_size(fil)) / static_cast<double>(lagret);
}
BENCHMARK(BM_Importer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The archive's own share of importer: 40 analysed cores of 2000 points
// stored in one transaction (opening with the check of the whole file).
void BM_Lagre(benchmark::State& state)
{
    TMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    std::vector<TArkivpost> analysert;
    const TPunkter pk = Maaling(2000);
    for (int i = 0; i < 40; ++i) {
        analysert.push_back(Post(i, pk));
        AnalyserPost(analysert.back(), Bibliotek(), {});
    }
    std::size_t lagret = 0;
    for (auto _ : state) {
        std::vector<TArkivpost> poster = analysert;
        TArkiv a;
        std::string melding;
        if (!a.Aapne(fil, TArkivModus::Skrive, melding) || !a.LeggTilMange(poster, melding)) {
            state.SkipWithError(melding.c_str());
            break;
        }
        lagret += poster.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lagret));
}
BENCHMARK(BM_Lagre)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// analyser-alle on 40 cores of 2000 points.
void BM_AnalyserAlle(benchmark::State& state)
{
    TMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    {
        TArkiv a;
        std::string melding;
        a.Aapne(fil, TArkivModus::Skrive, melding);
        const TPunkter pk = Maaling(2000);
        std::vector<TArkivpost> poster;
        for (int i = 0; i < 40; ++i) poster.push_back(Post(i, pk));
        a.LeggTilMange(poster, melding);
    }
    std::size_t antall = 0;
    for (auto _ : state) {
        TArkiv a;
        std::string melding;
        std::vector<std::string> endringer;
        std::size_t n = 0;
        if (!a.Aapne(fil, TArkivModus::Skrive, melding) ||
            !AnalyserAllePaaNytt(a, Bibliotek(), {}, endringer, n, melding)) {
            state.SkipWithError(melding.c_str());
            break;
        }
        antall += n;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(antall));
}
BENCHMARK(BM_AnalyserAlle)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
