// The settings file as the window reads it at start and writes it at close.
#include "testregister.h"
#include "vinduhjelp.h"

#include "seriellport_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

namespace {

void SkrivIni(const TTestMiljo& m, const QByteArray& innhold)
{
    SkrivFil(m.AppData() + QStringLiteral("/Kjernfin/Kjernfin.ini"), innhold);
}

QByteArray LesIni(const TTestMiljo& m)
{
    QFile f(m.AppData() + QStringLiteral("/Kjernfin/Kjernfin.ini"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

class Innstillinger : public QObject {
    Q_OBJECT

private slots:
    void VerdierFraFila()
    {
        struct T {
            QByteArray Ini;
            int Maate;
            QString ZMin;
            int Kilde;
        };
        const T tilfeller[] = {
            {"[Maaling]\r\nMaate=7\r\n", 3, QStringLiteral("10"), 0},
            {"[Maaling]\r\nMaate=3\r\n", 3, QStringLiteral("10"), 0},
            {"[Maaling]\r\nMaate=-1\r\n", 0, QStringLiteral("10"), 0},
            {"[Maaling]\r\nMaate=to\r\n", 0, QStringLiteral("10"), 0},
            // Without a version an S21 file's lower bound 1 becomes 10 ...
            {"[Maaling]\r\nMaate=0\r\nZMin=1\r\n[Vindu]\r\nKilde=5\r\n", 0, QStringLiteral("10"), 2},
            // ... with one it stays, and so it does for an S11 method.
            {"[Maaling]\r\nMaate=0\r\nZMin=1\r\n[Program]\r\nVersjon=0.1.8\r\n", 0, QStringLiteral("1"), 0},
            {"[Maaling]\r\nMaate=1\r\nZMin=1\r\n", 1, QStringLiteral("1"), 0},
        };
        for (const T& t : tilfeller) {
            TTestMiljo m;
            SkrivIni(m, t.Ini);
            auto v = m.Start();
            QCOMPARE(v->MaateListe->currentIndex(), t.Maate);
            QCOMPARE(v->ZMinEdit->text(), t.ZMin);
            QCOMPARE(v->Kildesider->currentIndex(), t.Kilde);
            // The stored |Z| window is not replaced by the method's.
            QCOMPARE(v->ZMaxEdit->text(), QStringLiteral("20000"));
        }
    }

    void LagresVedLukkingOgHentesIgjen()
    {
        TTestMiljo m;
        {
            auto v = m.Start();
            Skriv(v->OdEdit, QStringLiteral("12,7"));
            Skriv(v->IdEdit, QStringLiteral("7,15"));
            Skriv(v->NEdit, QStringLiteral("3"));
            Skriv(v->FMaksEdit, QStringLiteral("30"));
            Skriv(v->SnittEdit, QStringLiteral("2"));
            v->UkjenteMaalBoks->setChecked(true);
            v->Kildesider->setCurrentIndex(1);
            Skriv(v->PortListe->lineEdit(), QStringLiteral("ttyTEST (emulator)"));
            v->Grafsider->setCurrentIndex(1);
            QVERIFY(v->close());
        }
        const QByteArray ini = LesIni(m);
        QCOMPARE(ini, QByteArray("[Kjerne]\r\nOD=12,7\r\nID=7,15\r\nH=12,7\r\nN=3\r\nUkjenteMaal=1\r\n\r\n"
                                 "[Maaling]\r\nMaate=0\r\nZ0=50\r\nZMin=10\r\nZMax=20000\r\nCpMaks=20\r\nFMaksMHz=30\r\nRobust=1\r\nLsNH=\r\n\r\n"
                                 "[Program]\r\nVersjon=0.1.8\r\n\r\n"
                                 "[LiteVNA]\r\nStartkHz=100\r\nStoppMHz=200\r\nPrDekade=100\r\nSnitt=2\r\n"
                                 "Port=ttyTEST\r\n\r\n[Filer]\r\nMappe=\r\nS2PMappe=\r\n\r\n[Vindu]\r\nKilde=1\r\nGraf=1\r\n"));
        auto v = m.Start();
        QCOMPARE(v->OdEdit->text(), QStringLiteral("12,7"));
        QCOMPARE(v->IdEdit->text(), QStringLiteral("7,15"));
        QVERIFY(v->UkjenteMaalBoks->isChecked());
        QCOMPARE(v->KjerneListe->currentText(), QStringLiteral("(egne mål)"));
        QCOMPARE(v->Kildesider->currentIndex(), 1);
        QCOMPARE(v->Grafsider->currentIndex(), 1);
        QCOMPARE(v->SnittEdit->text(), QStringLiteral("2"));
    }

    void PortenBeholdesUtenAtSidenErVist()
    {
        // The ports are listed when the LiteVNA page is first shown; closed
        // before that, the stored port stays in the file.
        TTestMiljo m;
        SkrivIni(m, "[LiteVNA]\r\nPort=COM7\r\n");
        {
            auto v = m.Start();
            QCOMPARE(v->Kildesider->currentIndex(), 0);
            QVERIFY(v->close());
        }
        QVERIFY(LesIni(m).contains("\r\nPort=COM7\r\n"));
        auto v = m.Start();
        QCOMPARE(v->PortListe->count(), 0);
        v->Kildesider->setCurrentIndex(1);
        std::vector<std::string> porter;
        ListSystemPorter(porter);
        // The stored port that is not plugged in is listed and selected.
        QCOMPARE(v->PortListe->count(), int(porter.size()) + 1);
        QCOMPARE(v->PortListe->currentText(), QStringLiteral("COM7"));
    }

    void SkrevetPortstiHentesOgBeholdes()
    {
        // A port path the user typed comes back at the next start, listed in
        // the port box, and survives the next close.
        TTestMiljo m;
        const QString sti = m.Fil(QStringLiteral("tty-egen"));
        {
            auto v = m.Start();
            v->Kildesider->setCurrentIndex(1);
            Skriv(v->PortListe->lineEdit(), sti);
            QVERIFY(v->close());
        }
        QVERIFY(LesIni(m).contains(("\r\nPort=" + sti + "\r\n").toUtf8()));
        {
            auto v = m.Start();
            v->Kildesider->setCurrentIndex(1);
            QCOMPARE(v->PortListe->currentText(), sti);
            QVERIFY(v->PortListe->findText(sti) >= 0);
            QVERIFY(v->close());
        }
        QVERIFY(LesIni(m).contains(("\r\nPort=" + sti + "\r\n").toUtf8()));
    }

    void SkrivefeilSvelges()
    {
        TTestMiljo m;
        auto v = m.Start();
        // The settings file's place is taken by a folder: closing goes on quietly.
        QDir().mkpath(v->Innstillingsfil);
        QVERIFY(v->close());
        QVERIFY(m.Dialoger->Bokser.empty());
    }
};

KJERNFIN_TESTKLASSE(Innstillinger);
#include "test_innstillinger.moc"
