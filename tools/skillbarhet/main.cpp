// kjernfin-skillbarhet: does every material of the library come first on a
// measurement made from its own curve, and which materials lie close?
// (A measured file is analysed with "kjernfin-cli analyser".)
#include "filer.h"
#include "kjernetypeproever.h"
#include "punkter.h"
#include "oppgitt.h"
#include "paalitelighet.h"
#include "parproever.h"
#include "skillbarhet.h"
#include "touchstone.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const Bruk =
    "kjernfin-skillbarhet [--materialer MAPPE] [--od MM] [--id MM] [--h MM] [--n N]\n"
    "                     [--cp PF] [--skala S] [--stoy REL] [--stoygulv ABS] [--ls-nh NH]\n"
    "                     [--fikstur] [--ls-oppgitt] [--klassisk]\n"
    "kjernfin-skillbarhet --paalitelighet ANTALL [--fro N] [--to-viklinger] [--kjernetype]\n"
    "                     [--materialer MAPPE]\n"
    "kjernfin-skillbarhet --kalibrer-sett ANTALL --fro N[,N ...] [--materialer MAPPE]\n"
    "kjernfin-skillbarhet --virkelighet ANTALL --fro N[,N ...] [--fil FIL --od MM --id MM --h MM --n N]\n"
    "kjernfin-skillbarhet --oppgitt ANTALL [--fro N] [--detaljer] [--materialer MAPPE]";

int Bruksfeil(const std::string& tekst)
{
    std::cerr << "kjernfin-skillbarhet: " << tekst << "\nBruk:\n" << Bruk << "\n";
    return 2;
}

struct TValg {
    fs::path Materialer;
    int Proever = 0;          // > 0: the reliability table of that many cases
    bool ToViklinger = false; // the table of two-winding cases instead
    bool Kjernetype = false;  // the table with the core's kind given instead
    int Oppgitt = 0;          // > 0: the rates of the claimed-material check
    bool Detaljer = false;    // with them, every case that went against its truth
    std::uint32_t Fro = 1;
    int SettProever = 0;      // > 0: the calibration of the set on that many cases a seed
    int VirkeligProever = 0;  // > 0: the ensemble against reality, that many cases a seed
    fs::path Fil;             // the real measurement for it
    std::vector<std::uint32_t> Froene;
    TSynteseOppsett Syntese;  // FT-50, N chosen per material
};

int RapporterSkillbarhet(const TValg& v, const TMaterialer& bibliotek)
{
    std::vector<TSkillbarhet> utfall;
    utfall.reserve(bibliotek.size());
    for (const auto& m : bibliotek) utfall.push_back(VurderMaterial(*m, bibliotek, v.Syntese));
    for (const auto& linje : SkillbarhetRapport(utfall, v.Syntese)) std::cout << linje << "\n";
    // The classic fit must put every material first; the robust fit must
    // at least keep it in the set the measurement cannot tell apart.
    for (const auto& u : utfall) {
        if (v.Syntese.Robust ? !u.ISettet : u.Plass != 1) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    TValg v;
    TKjerneMaal& kjerne = v.Syntese.Kjerne;
    const std::vector<std::string> argumenter = ProgramArgumenter(argc, argv);
    for (std::size_t i = 0; i < argumenter.size(); ++i) {
        const std::string& a = argumenter[i];
        if (a == "-h" || a == "--hjelp" || a == "--help") {
            std::cout << "Bruk:\n" << Bruk << "\n";
            return 0;
        }
        if (a == "--fikstur") {
            v.Syntese.Fikstur = true;
            continue;
        }
        if (a == "--to-viklinger") {
            v.ToViklinger = true;
            continue;
        }
        if (a == "--kjernetype") {
            v.Kjernetype = true;
            continue;
        }
        if (a == "--detaljer") {
            v.Detaljer = true;
            continue;
        }
        if (a == "--ls-oppgitt") {
            v.Syntese.LsOppgitt = true;
            continue;
        }
        // The robust fit is the default; --robust is still understood.
        if (a == "--robust" || a == "--klassisk") {
            v.Syntese.Robust = a == "--robust";
            continue;
        }
        if (i + 1 >= argumenter.size()) {
            return Bruksfeil("«" + a + "» mangler verdi eller er ukjent.");
        }
        const std::string& verdi = argumenter[++i];
        if (a == "--fro" && verdi.find(',') != std::string::npos) {
            std::size_t start = 0;
            while (start <= verdi.size()) {
                const std::size_t slutt = std::min(verdi.find(',', start), verdi.size());
                double d = 0.0;
                if (!LesTall(verdi.substr(start, slutt - start), d) || d < 0 ||
                    d > 4294967295.0 || d != std::floor(d)) {
                    return Bruksfeil("--fro må være hele tall (0 eller mer), skilt med komma.");
                }
                v.Froene.push_back(static_cast<std::uint32_t>(d));
                start = slutt + 1;
            }
            v.Fro = v.Froene.front();
            continue;
        }
        if (a == "--fil") {
            v.Fil = StiFraTekst(verdi);
            continue;
        }
        if (a == "--kalibrer-sett" || a == "--virkelighet") {
            double d = 0.0;
            if (!LesTall(verdi, d) || d < 1 || d != std::floor(d)) {
                return Bruksfeil(a + " må være et helt tall (1 eller mer).");
            }
            (a == "--virkelighet" ? v.VirkeligProever : v.SettProever) =
                static_cast<int>(std::min(d, 1e6));
            continue;
        }
        if (a == "--paalitelighet" || a == "--oppgitt" || a == "--fro") {
            double d = 0.0;
            if (!LesTall(verdi, d) || d < (a == "--fro" ? 0 : 1) || d > 4294967295.0 ||
                d != std::floor(d)) {
                return Bruksfeil(a + " må være et helt tall (" +
                                 (a == "--fro" ? "0 eller mer" : "1 eller mer") + ").");
            }
            if (a == "--fro") v.Fro = static_cast<std::uint32_t>(d);
            else if (a == "--oppgitt") v.Oppgitt = static_cast<int>(std::min(d, 1e6));
            else v.Proever = static_cast<int>(std::min(d, 1e6));
            continue;
        }
        if (a == "--materialer") {
            v.Materialer = StiFraTekst(verdi);
            continue;
        }
        double d = 0.0;
        const bool tall = LesTall(verdi, d) && d >= 0.0;
        if (a == "--n") {
            if (!tall || d < 1 || d > 999 || d != std::floor(d)) {
                return Bruksfeil("--n må være et helt tall fra 1 til 999.");
            }
            kjerne.N = static_cast<int>(d);
        } else if (a == "--od" || a == "--id" || a == "--h" || a == "--cp" || a == "--skala" ||
                   a == "--stoy" || a == "--stoygulv" || a == "--ls-nh") {
            if (!tall) return Bruksfeil(a + " mangler et tall (0 eller mer).");
            if (a == "--od") kjerne.OD = d;
            else if (a == "--id") kjerne.ID = d;
            else if (a == "--h") kjerne.H = d;
            else if (a == "--cp") v.Syntese.CpPF = d;
            else if (a == "--skala") v.Syntese.MuSkala = d;
            else if (a == "--stoy") v.Syntese.StoyRel = d;
            else if (a == "--ls-nh") v.Syntese.LsNH = d;
            else v.Syntese.StoyAbs = d;
        } else {
            return Bruksfeil("ukjent argument «" + a + "».");
        }
    }
    if (!GyldigeMaal({kjerne.OD, kjerne.ID, kjerne.H, 1}) || !(v.Syntese.MuSkala > 0.0)) {
        return Bruksfeil("ugyldige kjernemål eller µ-skala.");
    }

    if (v.Materialer.empty()) {
        std::error_code ec;
        const fs::path program = fs::absolute(fs::path(argv[0]), ec);
        v.Materialer = FinnMaterialmappe(ec ? fs::path(".") : program.parent_path());
    }
    TMaterialer bibliotek;
    std::string feiltekst;
    LesMaterialer(v.Materialer, bibliotek, feiltekst);
    if (!feiltekst.empty()) {
        // The lines end in CR LF; the stream adds its own line end (CR LF
        // on Windows) to each LF.
        feiltekst.erase(std::remove(feiltekst.begin(), feiltekst.end(), '\r'), feiltekst.end());
        std::cerr << "Noen materialfiler kunne ikke leses:\n" << feiltekst;
    }
    if (bibliotek.empty()) {
        std::cerr << "Fant ingen materialer i " << StiTekst(v.Materialer) << "\n";
        return 1;
    }
    if (v.Proever > 0 && v.ToViklinger) {
        TParPaalitelighet utfall;
        VurderParProever(LagParProever(bibliotek, v.Proever, v.Fro), bibliotek, v.Fro, utfall,
                         v.Kjernetype);
        for (const auto& linje : ParPaalitelighetRapport(utfall, v.Proever, v.Fro, v.Kjernetype)) {
            std::cout << linje << "\n";
        }
        return 0;
    }
    if (v.Proever > 0 && v.Kjernetype) {
        TKjernetypePaalitelighet utfall;
        VurderKjernetypeProever(LagProever(bibliotek, v.Proever, v.Fro), bibliotek, v.Fro, utfall);
        for (const auto& linje : KjernetypeRapport(utfall, v.Proever, v.Fro)) {
            std::cout << linje << "\n";
        }
        return 0;
    }
    if (v.VirkeligProever > 0) {
        if (v.Froene.empty()) v.Froene.push_back(v.Fro);
        TPunkter punkter;
        TMaalemaate maate = mmS21Serie;
        if (!v.Fil.empty()) {
            double z0 = 50.0;
            std::string melding;
            if (!LesTouchstone(v.Fil, punkter, z0, melding)) {
                std::cerr << melding << "\n";
                return 1;
            }
            if (!punkter.empty() && !punkter.front().HarS21) maate = mmS11Refleksjon;
        }
        const TVirkelighet r = Virkelighet(bibliotek, v.VirkeligProever, v.Froene, punkter,
                                           v.Fil.filename().string(), kjerne, maate);
        for (const auto& linje : VirkelighetRapport(r)) std::cout << linje << "\n";
        return 0;
    }
    if (v.Oppgitt > 0) {
        TOppgittRater rater;
        VurderOppgitt(LagEkteProever(bibliotek, v.Oppgitt, v.Fro), bibliotek, v.Fro, rater);
        for (const auto& linje : OppgittRapport(rater, v.Oppgitt, v.Fro)) std::cout << linje << "\n";
        if (v.Detaljer) {
            std::cout << "\nAvvik:\n";
            for (const auto& linje : rater.Avvik) std::cout << linje << "\n";
        }
        return 0;
    }
    if (v.SettProever > 0) {
        if (v.Froene.empty()) v.Froene.push_back(v.Fro);
        const TSettKalibrering k = KalibrerSett(bibliotek, v.SettProever, v.Froene, SettDekning);
        for (const auto& linje : SettKalibreringRapport(k, SettDekning)) std::cout << linje << "\n";
        return 0;
    }
    if (v.Proever > 0) {
        // The standard cores beside the library, for the check of the dimensions.
        TKjerner kjerner;
        const bool medKjerner = LesKjerner(v.Materialer.parent_path() / "kjerner.txt", kjerner);
        TPaalitelighet utfall[AntProeveModi];
        VurderProever(LagProever(bibliotek, v.Proever, v.Fro), bibliotek, v.Fro, utfall,
                      medKjerner ? &kjerner : nullptr);
        for (const auto& linje : PaalitelighetRapport(utfall, v.Proever, v.Fro)) {
            std::cout << linje << "\n";
        }
        return 0;
    }
    return RapporterSkillbarhet(v, bibliotek);
}
