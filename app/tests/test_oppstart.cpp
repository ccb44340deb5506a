// Start-up: the settings and calibration folders, the material library and
// its messages, and measurement files named on the command line.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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
            // A home without .config: the folder is made with its parents,
            // and the settings are written there on closing.
            m.Konfigmappe = m.Fil(QStringLiteral("hjem/.config"));
            auto v = m.Start({}, QString(), false);
            QCOMPARE(v->Innstillingsfil, m.Konfigmappe + QStringLiteral("/Kjernfin/Kjernfin.ini"));
            QVERIFY(QDir(m.Konfigmappe + QStringLiteral("/Kjernfin/Kalibreringer")).exists());
            Skriv(v->NEdit, QStringLiteral("7"));
            v->close();
            QVERIFY(QFile::exists(v->Innstillingsfil));
            auto igjen = m.Start({}, QString(), false);
            QCOMPARE(igjen->NEdit->text(), QStringLiteral("7"));
        }
        {
            // A portable installation keeps them beside the program, APPDATA or not.
            const QString prog = m.Fil(QStringLiteral("prog"));
            SkrivFil(prog + QStringLiteral("/Kjernfin.portabel"), "");
            for (bool appdata : {true, false}) {
                auto v = m.Start({}, prog, appdata);
                QCOMPARE(v->Innstillingsfil, prog + QStringLiteral("/Kjernfin.ini"));
                QVERIFY(QDir(prog + QStringLiteral("/Kalibreringer")).exists());
            }
        }
        {
            // A folder that cannot be made is said once, in the status line, with its path.
            SkrivFil(m.Fil(QStringLiteral("fil")), "x");
            m.Konfigmappe = m.Fil(QStringLiteral("fil/.config"));
            auto v = m.Start({}, QString(), false);
            const QString status = v->statusBar()->currentMessage();
            const QString mappe = QDir::toNativeSeparators(m.Konfigmappe + QStringLiteral("/Kjernfin"));
            QVERIFY2(status.contains(QStringLiteral("Innstillingsmappen ") + mappe +
                                     QStringLiteral(" kan ikke skrives; innstillinger og kalibreringer "
                                                    "blir ikke lagret")),
                     qPrintable(status));
            QCOMPARE(status.count(QStringLiteral("Innstillingsmappen")), 1);
            QVERIFY(m.Dialoger->Bokser.empty());
        }
    }

    // A close request while a step is under way (start-up with files, a
    // file load) closes the window once the step is done, writes the
    // settings and ends the program's event loop.
    void LukkingUnderLastingAvslutter()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        t.Antall = 2000;
        SkrivToroidfil(m.Fil(QStringLiteral("god.s2p")), t);
        SkrivFil(m.Fil(QStringLiteral("feil.s2p")), "# Hz S RI R 50\r\n1e6 abc\r\n");
        const QStringList filer = {m.Fil(QStringLiteral("feil.s2p")), m.Fil(QStringLiteral("god.s2p"))};
        const auto vindu = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* v = qobject_cast<TMainForm*>(w)) return v;
            }
            return static_cast<TMainForm*>(nullptr);
        };
        // Runs the program's event loop as main does; -1 when it had to be stopped.
        const auto kjor = [] {
            QTimer vakt;
            vakt.setSingleShot(true);
            QObject::connect(&vakt, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
            vakt.start(20000);
            return QApplication::exec();
        };
        for (bool underOppstart : {true, false}) {
            qunsetenv("APPDATA");
            QFile::remove(m.Konfigmappe + QStringLiteral("/Kjernfin/Kjernfin.ini"));
            int lukkinger = 0;
            m.Dialoger->VedMelding = [&] {
                // The error of the first file, while the second is still to come.
                if (TMainForm* v = vindu()) {
                    v->close();
                    ++lukkinger;
                    QVERIFY(v->Kildetekst.isEmpty());
                }
            };
            TOppstart o;
            o.Programmappe = TTestMiljo::Programmappe();
            o.Konfigmappe = m.Konfigmappe;
            o.Dialoger = m.Dialoger;
            if (underOppstart) o.Argumenter = filer;
            TMainForm v(std::move(o));
            v.show();
            if (!underOppstart) {
                QTimer::singleShot(0, &v, [&] { v.LastFiler(filer, true); });
            }
            QCOMPARE(kjor(), 0);
            QCOMPARE(lukkinger, 1);
            QVERIFY(!v.isVisible());
            // The step was finished first.
            QCOMPARE(v.Kildetekst, QStringLiteral("god.s2p"));
            QCOMPARE(int(v.Punkter.size()), t.Antall);
            QVERIFY(QFile::exists(m.Konfigmappe + QStringLiteral("/Kjernfin/Kjernfin.ini")));
            m.Dialoger->VedMelding = nullptr;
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

    // A file named relative to the folder the program was started from is
    // read from there, and the file dialog opens there next.
    void RelativtFilnavnFraStartmappen()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        QDir().mkpath(m.Fil(QStringLiteral("maalinger")));
        SkrivToroidfil(m.Fil(QStringLiteral("maalinger/rel.s2p")), t);
        const QString foer = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m.Mappe()));
        auto v = m.Start({QStringLiteral("maalinger/rel.s2p"), QStringLiteral("--kjerne"),
                          QStringLiteral("FT-37")});
        QDir::setCurrent(foer);
        QCOMPARE(v->Kildetekst, QStringLiteral("rel.s2p"));
        QCOMPARE(int(v->Punkter.size()), t.Antall);
        QVERIFY(m.Dialoger->Bokser.empty());
        QCOMPARE(v->MaalingAapneDialog.Mappe,
                 QDir::toNativeSeparators(m.Fil(QStringLiteral("maalinger"))) + QDir::separator());
    }
};

KJERNFIN_TESTKLASSE(Oppstart);
#include "test_oppstart.moc"
