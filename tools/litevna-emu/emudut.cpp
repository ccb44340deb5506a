#include "emudut.h"

#include "emumateriale.h"
#include "impedans.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include <unistd.h>

TDutS TDut::Ved(double f) const
{
    if (Standard) return Shunt ? ShuntDutStandard(*Standard) : DutStandard(*Standard);
    TKompleks z;
    if (!ToroidImpedans(Toroid, f, z)) {
        return Shunt ? ShuntDutStandard(TStandard::Aapen) : DutStandard(TStandard::Aapen);
    }
    return Shunt ? ShuntDutFraImpedans(z) : DutFraImpedans(z);
}

bool EmuLesHeltall(const std::string& tekst, long long& verdi)
{
    try {
        std::size_t brukt = 0;
        verdi = std::stoll(tekst, &brukt, 0);
        return brukt == tekst.size();
    } catch (...) {
        return false;
    }
}

bool EmuLesDesimal(const std::string& tekst, double& verdi)
{
    try {
        std::size_t brukt = 0;
        verdi = std::stod(tekst, &brukt);
        return brukt == tekst.size() && std::isfinite(verdi);
    } catch (...) {
        return false;
    }
}

bool DutKommando(const std::string& linje, TDut& dut, std::string& svar, bool& ok)
{
    std::istringstream ord(linje);
    std::string navn;
    ord >> navn;
    TStandard standard;
    if (StandardFraNavn(navn, standard)) {
        dut.Standard = standard;
        dut.Navn = navn;
        svar = "ok " + navn;
        ok = true;
        return true;
    }
    if (navn == "shunt" || navn == "serie") {
        dut.Shunt = navn == "shunt";
        svar = "ok " + navn;
        ok = true;
        return true;
    }
    if (navn != "toroid") return false;
    std::string fil, tod, tid, th, tn, tcp;
    double od, id, h, cp;
    long long n;
    ok = false;
    if (!(ord >> fil >> tod >> tid >> th >> tn >> tcp) || !EmuLesDesimal(tod, od) ||
        !EmuLesDesimal(tid, id) || !EmuLesDesimal(th, h) || !EmuLesHeltall(tn, n) ||
        !EmuLesDesimal(tcp, cp) || od <= id || id <= 0 || h <= 0 || n < 1 || cp < 0) {
        svar = "feil: toroid FIL OD ID H N CP_PF (mm, mm, mm, vindinger, pF)";
        return true;
    }
    TMuOppslag mu;
    std::string feil;
    if (!LastMateriale(fil, mu, feil)) {
        svar = "feil: " + fil + ": " + feil;
        return true;
    }
    dut.Toroid.Mu = std::move(mu);
    dut.Toroid.L0 = BeregnL0(TKjerneMaal{od, id, h, std::int32_t(n)});
    dut.Toroid.CpPF = cp;
    dut.Standard.reset();
    dut.Navn = "toroid " + fil;
    svar = "ok toroid";
    ok = true;
    return true;
}

void LesKontrollinjer(std::string& buffer, bool& apen,
                      const std::function<bool(const std::string&, std::string&)>& kommando)
{
    char c[512];
    const ssize_t n = read(STDIN_FILENO, c, sizeof c);
    if (n <= 0) {
        apen = false;
        return;
    }
    buffer.append(c, std::size_t(n));
    std::size_t slutt;
    while ((slutt = buffer.find('\n')) != std::string::npos) {
        std::string linje = buffer.substr(0, slutt);
        buffer.erase(0, slutt + 1);
        if (!linje.empty() && linje.back() == '\r') linje.pop_back();
        std::string svar;
        kommando(linje, svar);
        if (!svar.empty()) std::cout << svar << std::endl;
    }
}

volatile std::sig_atomic_t EmuAvbrutt = 0;

namespace {
void VedSignal(int) { EmuAvbrutt = 1; }
}  // namespace

void InstallerSignaler()
{
    std::signal(SIGINT, VedSignal);
    std::signal(SIGTERM, VedSignal);
    std::signal(SIGPIPE, SIG_IGN);
}
