// Start-up: the settings and calibration folders, the material library and
// its messages, and measurement files named on the command line.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QFile>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>

namespace {

void Kopier(const QString& fra, const QString& til)
{
    QDir().mkpath(QFileInfo(til).absolutePath());
    QFile::remove(til);
    QVERIFY(QFile::copy(fra, til));
}

QString Materialfil(const QString& navn)
{
    return TTestMiljo::Programmappe() + QStringLiteral("/materialer/") + navn;
}

}  // namespace

class Oppstart : public QObject {
    Q_OBJECT

private slots:
    void InnstillingsmappeMedOgUtenAppData()
    {
        TTestMiljo m;
        {
            // APPDATA set: APPDATA/Kjernfin, the calibration folder made on the first start.
            auto v = m.Start();
            QCOMPARE(v->Innstillingsfil, m.AppData() + QStringLiteral("/Kjernfin/Kjernfin.ini"));
            QVERIFY(QDir(m.AppData() + QStringLiteral("/Kjernfin/Kalibreringer")).exists());
            QCOMPARE(v->Kalibreringsmappe, m.AppData() + QStringLiteral("/Kjernfin/Kalibreringer"));
        }
        {
            // Without APPDATA: the per-user configuration folder.
            auto v = m.Start({}, QString(), false);
            QCOMPARE(v->Innstillingsfil, m.Konfigmappe + QStringLiteral("/Kjernfin/Kjernfin.ini"));
            QVERIFY(QDir(m.Konfigmappe + QStringLiteral("/Kjernfin/Kalibreringer")).exists());
        }
        {
            // Without either: the program's own folder.
            const QString prog = m.Fil(QStringLiteral("prog"));
            QDir().mkpath(prog);
            m.Konfigmappe = m.Fil(QStringLiteral("finnes-ikke"));
            auto v = m.Start({}, prog, false);
            QCOMPARE(v->Innstillingsfil, prog + QStringLiteral("/Kjernfin.ini"));
            QVERIFY(QDir(prog + QStringLiteral("/Kalibreringer")).exists());
            QVERIFY(!QDir(m.Konfigmappe).exists());
        }
    }

    void AdvarerOmUleseligMaterialfil()
    {
        TTestMiljo m;
        const QString prog = m.Fil(QStringLiteral("prog"));
        Kopier(Materialfil(QStringLiteral("fair-rite-43.txt")), prog + QStringLiteral("/materialer/fair-rite-43.txt"));
        SkrivFil(prog + QStringLiteral("/materialer/tull.txt"), "navn = Tull\r\n1e6;abc;1\r\n");

        auto v = m.Start({}, prog);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Advarsel));
        QVERIFY2(m.Dialoger->Bokser[0].Tekst.startsWith(QStringLiteral("Noen materialfiler kunne ikke leses:\r\n")),
                 qPrintable(m.Dialoger->Bokser[0].Tekst));
        QVERIFY(m.Dialoger->Bokser[0].Tekst.contains(QStringLiteral("tull.txt")));
        QCOMPARE(int(v->Materialer.size()), 1);
    }

    void StatuslinjenNavngirBiblioteket()
    {
        TTestMiljo m;
        // The library beside the program's folder: its absolute path without "..".
        const QString inst = m.Fil(QStringLiteral("inst"));
        Kopier(Materialfil(QStringLiteral("fair-rite-43.txt")), inst + QStringLiteral("/materialer/a.txt"));
        Kopier(Materialfil(QStringLiteral("fair-rite-61.txt")), inst + QStringLiteral("/materialer/b.txt"));
        QDir().mkpath(inst + QStringLiteral("/bin"));
        {
            auto v = m.Start({}, inst + QStringLiteral("/bin"));
            QCOMPARE(v->statusBar()->currentMessage(),
                     QStringLiteral("2 materialer lest fra ") +
                         QDir::toNativeSeparators(inst + QStringLiteral("/materialer")));
        }
        // No library anywhere: the path as built, ending in ".." and "materialer".
        const QString tom = m.Fil(QStringLiteral("tom/bin"));
        QDir().mkpath(tom);
        auto v = m.Start({}, tom);
        QVERIFY(v->Materialer.empty());
        QCOMPARE(v->statusBar()->currentMessage(),
                 QStringLiteral("Fant ingen materialfiler i ") +
                     QDir::toNativeSeparators(tom + QStringLiteral("/../materialer")));
    }

    void FilerFraKommandolinjen()
    {
        TTestMiljo m;
        TSyntetiskToroid lav;
        lav.Fra = 100e3;
        lav.Til = 1e6;
        lav.Antall = 30;
        TSyntetiskToroid hoy = lav;
        hoy.Fra = 2e6;
        hoy.Til = 20e6;
        SkrivToroidfil(m.Fil(QStringLiteral("lav.s2p")), lav);
        SkrivToroidfil(m.Fil(QStringLiteral("hoy.s2p")), hoy);
        // The settings leave another source page active.
        SkrivFil(m.AppData() + QStringLiteral("/Kjernfin/Kjernfin.ini"), "[Vindu]\r\nKilde=2\r\n");

        auto v = m.Start({m.Fil(QStringLiteral("lav.s2p")), m.Fil(QStringLiteral("mangler.s2p")),
                          m.Fil(QStringLiteral("hoy.s2p"))});
        QCOMPARE(v->Kildesider->currentIndex(), 0);
        QCOMPARE(v->Filliste->count(), 2);
        QVERIFY(v->Filliste->item(0)->text().startsWith(QStringLiteral("lav.s2p  (30 punkter, ")));
        QCOMPARE(v->Kildetekst, QStringLiteral("2 filer"));
        QCOMPARE(int(v->Punkter.size()), 60);
        QVERIFY(m.Dialoger->Bokser.empty());
        QCOMPARE(v->AntAnalyser, 1);  // at once, not after the timer
        QVERIFY(!v->Resultater.empty());
    }
};

KJERNFIN_TESTKLASSE(Oppstart);
#include "test_oppstart.moc"
