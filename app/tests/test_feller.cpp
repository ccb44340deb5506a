// The window's traps: what it says of a file that is no measurement, of
// the system's errors, of the core a new file is given, of inputs it does
// not use, of calibration parts from another fixture, of what finished.
#include "testregister.h"
#include "vinduhjelp.h"

#include "tekst.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

class Feller : public QObject {
    Q_OBJECT

private slots:
    // A picture, a README and a folder opened as a measurement are named
    // for what they are, in Norwegian; the measurement stays.
    void FilSomIkkeErMaalingNavnesSomDet()
    {
        TTestMiljo m;
        const QString kilde = QStringLiteral(KJERNFIN_KILDEMAPPE "/data/tests/testdata/");
        QVERIFY(QFile::copy(kilde + QStringLiteral("bilde.png"), m.Fil(QStringLiteral("bilde.png"))));
        QVERIFY(QFile::copy(kilde + QStringLiteral("les_meg.md"), m.Fil(QStringLiteral("README.md"))));
        QDir().mkpath(m.Fil(QStringLiteral("målinger")));
        auto v = MedToroid(m);
        const QString foer = v->Sammendrag->toPlainText();
        const struct {
            QString Fil;
            QString Melding;
        } tilfeller[] = {
            {QStringLiteral("bilde.png"),
             QStringLiteral("bilde.png:\r\nFilen er ikke en Touchstone-fil (S1P/S2P): den er ikke tekst.")},
            {QStringLiteral("README.md"),
             QStringLiteral("README.md:\r\nFilen er ikke en Touchstone-fil (S1P/S2P): linje 1 begynner med "
                            "«# Kjernfin».")},
            {QStringLiteral("målinger"), QStringLiteral("målinger:\r\nKunne ikke lese filen: er en mappe")},
            {QStringLiteral("borte.s2p"),
             QStringLiteral("borte.s2p:\r\nKunne ikke lese filen: filen eller mappen finnes ikke")},
        };
        for (const auto& t : tilfeller) {
            m.Dialoger->Bokser.clear();
            m.Dialoger->Aapnes.push_back({m.Fil(t.Fil)});
            QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
            QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
            QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Feil));
            QCOMPARE(m.Dialoger->Bokser[0].Tekst, t.Melding);
            QCOMPARE(v->Kildetekst, QStringLiteral("fr43.s2p"));
            QCOMPARE(v->Sammendrag->toPlainText(), foer);
        }
    }

    // A report that cannot be written says why in Norwegian.
    void RapportSomIkkeKanLagresSierHvorforPaaNorsk()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        const struct {
            QString Sti;
            int Type;
            QString Melding;
        } tilfeller[] = {
            {m.Fil(QStringLiteral("mangler/r.pdf")), 1,
             QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(m.Fil(QStringLiteral("mangler/r.csv"))) +
                 QStringLiteral(": filen eller mappen finnes ikke")},
            {m.Fil(QStringLiteral("mangler/r.pdf")), 0,
             QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(m.Fil(QStringLiteral("mangler/r.pdf"))) +
                 QStringLiteral(": filen eller mappen finnes ikke")},
        };
        for (const auto& t : tilfeller) {
            m.Dialoger->Bokser.clear();
            m.Dialoger->Lagres.push_back(t.Sti);
            m.Dialoger->LagreFiltre.push_back(t.Type);
            v->LagreRapportHandling->trigger();
            QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
            QCOMPARE(m.Dialoger->Bokser[0].Tekst, t.Melding);
        }
    }
};

KJERNFIN_TESTKLASSE(Feller);
#include "test_feller.moc"
