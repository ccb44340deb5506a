// The core's kind in the window: the list under the core, the colour code
// that makes it iron powder, ferrite that clears the colour, a measurement
// that contradicts the kind leading the summary, the report's row, the
// archive keeping it, and a new core starting as "ukjent".
#include "testregister.h"
#include "vinduhjelp.h"

#include "kjernetype.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

class Kjernetype : public QObject {
    Q_OBJECT

    static void Velg(QComboBox* liste, int i)
    {
        liste->setCurrentIndex(i);
        emit liste->activated(i);
        VentPaaAnalyse();
    }

private slots:
    void TypenErBevisIkkeFilter()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        QCOMPARE(v->TypeListe->count(), 3);
        QCOMPARE(v->TypeListe->itemText(1), QStringLiteral("ferritt (umalt, grå eller svart)"));
        QCOMPARE(v->TypeListe->itemText(2), QStringLiteral("jernpulver (malt)"));
        QCOMPARE(v->Oppsett.Kjernetype, ktUkjent);
        const QString uten = v->Sammendrag->toPlainText();
        QVERIFY(!uten.contains(QStringLiteral("Målingen passer ikke med")));

        // Said to be iron powder, the ferrite's curve contradicts it: the
        // summary leads with why, the answer is the same as without.
        Velg(v->TypeListe, ktJernpulver);
        QCOMPARE(v->Oppsett.Kjernetype, ktJernpulver);
        const QString jern = v->Sammendrag->toPlainText();
        QVERIFY2(jern.startsWith(QStringLiteral("Målingen passer ikke med jernpulver: µ ≈ ")), qPrintable(jern));
        QVERIFY2(jern.contains(QStringLiteral(" er ferritt. Kjerner malt som jernpulver finnes. Svaret er "
                                              "gitt uten kjernetypen.\n")),
                 qPrintable(jern));
        QCOMPARE(Celle(v->Resultattabell, 0, 1).left(12), QStringLiteral("Fair-Rite 43"));

        // Ferrite: nothing to say; a colour code makes it iron powder, and
        // ferrite again clears the colour.
        Velg(v->TypeListe, ktFerritt);
        QVERIFY(!v->Sammendrag->toPlainText().contains(QStringLiteral("Målingen passer ikke med")));
        Velg(v->FargeListe, 2);
        QCOMPARE(v->TypeListe->currentIndex(), static_cast<int>(ktJernpulver));
        QCOMPARE(v->Oppsett.Kjernetype, ktJernpulver);
        QCOMPARE(v->Oppsett.Fargekode, 2);
        Velg(v->TypeListe, ktFerritt);
        QCOMPARE(v->FargeListe->currentIndex(), 0);
        QCOMPARE(v->Oppsett.Fargekode, 0);
        QCOMPARE(v->Oppsett.Kjernetype, ktFerritt);

#ifndef Q_OS_WIN
        // The report says what was given.
        const QString rapport = LagretRapportTekst(m, v.get());
        QVERIFY2(rapport.contains(QStringLiteral("ferritt (umalt, grå eller svart)")), qPrintable(rapport.left(2000)));
#endif

        // The archive keeps the kind and the colour; opening the entry
        // brings both back.
        Velg(v->FargeListe, 2);
        m.Dialoger->Tekster.push_back(QStringLiteral("Malt"));
        v->LagreIArkivet();
        const std::int64_t id = v->ArkivId;
        QVERIFY(id > 0);
        Velg(v->TypeListe, ktUkjent);
        v->AapneArkivpost(id);
        VentPaaAnalyse();
        QCOMPARE(v->TypeListe->currentIndex(), static_cast<int>(ktJernpulver));
        QCOMPARE(v->FargeListe->currentIndex(), 2);
        QCOMPARE(v->Oppsett.Fargekode, 2);
        QVERIFY(v->Sammendrag->toPlainText().contains(QStringLiteral("Målingen passer ikke med jernpulver")));

        // A new core starts as "ukjent", and the status line says so.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("fr43.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(v->TypeListe->currentIndex(), 0);
        QCOMPARE(v->Oppsett.Kjernetype, ktUkjent);
        const QString status = v->statusBar()->currentMessage();
        QVERIFY2(status.startsWith(QStringLiteral(
                     "Fargekoden og kjernetypen er satt tilbake til «ukjent» for den nye målingen.  ")),
                 qPrintable(status));
    }
};

KJERNFIN_TESTKLASSE(Kjernetype);
#include "test_kjernetype.moc"
