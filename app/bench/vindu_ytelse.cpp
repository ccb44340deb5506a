// The window's speed. Start: process start to the first painted window with
// a 2000-point measurement analysed against the shipped library, beside a
// bare Qt main window started the same way (target: at most 1.5 times the
// bare window). Redraw: the three charts filled and drawn for a 2000-point
// measurement (target: below 20 ms).
#include "graf.h"
#include "mainform.h"
#include "touchstone.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

// A 2000-point series-through measurement of a ferrite winding.
QString Maalefil(const QTemporaryDir& mappe)
{
    const QString sti = mappe.filePath(QStringLiteral("maaling.s2p"));
    TPunkter punkter;
    for (int i = 0; i < 2000; ++i) {
        const double f = 1e5 * std::pow(1e3, i / 1999.0);
        const double w = 2 * M_PI * f;
        const double l = 2e-6 / (1 + f / 5e6);
        const TKompleks z(w * l * std::min(3.0, f / 5e6), w * l);
        TPunkt p;
        p.Frekvens = f;
        p.S21 = Kvotient(TKompleks(100, 0), TKompleks(100, 0) + z);
        p.S11 = Kvotient(z, z + TKompleks(100, 0));
        p.HarS11 = p.HarS21 = true;
        punkter.push_back(p);
    }
    std::string melding;
    SkrivTouchstone(std::filesystem::path(sti.toStdU16String()), punkter, {}, 50, melding);
    return sti;
}

double Start(const QStringList& argumenter, const QString& appdata)
{
    QProcess p;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    miljo.insert(QStringLiteral("APPDATA"), appdata);
    if (!miljo.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        miljo.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    p.setProcessEnvironment(miljo);
    const auto t0 = std::chrono::steady_clock::now();
    p.start(QStringLiteral(KJERNFIN_PROVE), argumenter);
    p.waitForFinished(60000);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Oppstart(benchmark::State& state)
{
    QTemporaryDir mappe;
    const QString fil = Maalefil(mappe);
    const QString appdata = mappe.filePath(QStringLiteral("appdata"));
    double sum_vindu = 0, sum_bar = 0;
    int n = 0;
    for (auto _ : state) {
        const double bar = Start({QStringLiteral("bar")}, appdata);
        const double vindu = Start({QStringLiteral("vindu"), fil}, appdata);
        state.SetIterationTime(vindu);
        sum_bar += bar;
        sum_vindu += vindu;
        ++n;
    }
    state.counters["vindu_ms"] = 1000 * sum_vindu / n;
    state.counters["bar_ms"] = 1000 * sum_bar / n;
    state.counters["forhold"] = sum_vindu / sum_bar;
}
BENCHMARK(Oppstart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void Tegning(benchmark::State& state)
{
    QTemporaryDir mappe;
    const QString fil = Maalefil(mappe);
    qputenv("APPDATA", mappe.filePath(QStringLiteral("appdata")).toUtf8());
    TOppstart o;
    o.Programmappe = QApplication::applicationDirPath();
    o.Konfigmappe = mappe.path();
    o.Argumenter = {fil};
    TMainForm vindu(std::move(o));
    vindu.resize(1400, 920);
    vindu.show();
    QCoreApplication::processEvents();
    if (vindu.Resultater.empty()) {
        state.SkipWithError("ingen resultater");
        return;
    }
    for (auto _ : state) {
        vindu.TegnGrafer(1);
        for (TGraf* g : {vindu.ImpedansGraf, vindu.PermeabilitetGraf, vindu.TapsGraf}) g->TegnNaa();
    }
    state.counters["punkter"] = double(vindu.ZPunkter.size());
}
BENCHMARK(Tegning)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
