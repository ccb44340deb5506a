// The analysis shown: the summary, the results table and the charts for
// the best and for a selected row.
#include "testregister.h"
#include "vinduhjelp.h"

#include "graf.h"
#include "presentasjon.h"
#include "tekst.h"

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

int Antall(const TGraf* g, int serie) { return g->Serie(serie)->data()->size(); }
QString Tittel(const TGraf* g, int serie) { return g->Serie(serie)->name(); }

}  // namespace

class Resultater : public QObject {
    Q_OBJECT

private slots:
    // Points above the |Z| window around the resonance leave a gap in the
    // measured |Z|, not a straight line from one side to the other.
    void UtelattePunkterGirHullIGrafen()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        t.Til = 300e6;
        t.Antall = 200;
        SkrivToroidfil(m.Fil(QStringLiteral("t.s2p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("t.s2p"))});
        double maks = 0;
        for (const TZPunkt& p : v->ZPunkter) maks = std::max(maks, Modulus(p.Z));
        Skriv(v->ZMaxEdit, QString::number(maks / 2, 'f', 0));
        VentPaaAnalyse();
        const auto data = v->ImpedansGraf->Serie(snZMaalt)->data();
        int hull = 0, foer = 0, etter = 0;
        for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
            if (std::isnan(it->value)) {
                ++hull;
            } else if (hull == 0) {
                ++foer;
            } else {
                ++etter;
                QVERIFY(it->value <= maks / 2);
            }
        }
        QCOMPARE(hull, 1);
        QVERIFY(foer > 10 && etter > 10);
    }

    void UtenMaaledata()
    {
        TTestMiljo m;
        auto v = m.Start();
        VentPaaAnalyse();
        QCOMPARE(v->Sammendrag->toPlainText(), QString::fromUtf8(TekstIngenData));
        QCOMPARE(v->Resultattabell->rowCount(), 1);
        for (int c = 0; c < v->Resultattabell->columnCount(); ++c) QVERIFY(Celle(v->Resultattabell, 0, c).isEmpty());
        QCOMPARE(v->Resultattabell->horizontalHeaderItem(8)->text(), QStringLiteral("Kostnad"));
        QCOMPARE(v->Resultattabell->horizontalHeaderItem(9)->text(), QStringLiteral("Merknad"));
        // Every header explains its column.
        for (int c = 0; c < v->Resultattabell->columnCount(); ++c) {
            QVERIFY(!v->Resultattabell->horizontalHeaderItem(c)->toolTip().isEmpty());
        }
        QCOMPARE(v->Resultattabell->columnWidth(1), 130);
    }

    void BrukForeslaattAntallVindinger()
    {
        // The core was wound with 8 turns; given 4, the summary leads with
        // the answer at 8 and a button under it sets the box.
        TTestMiljo m;
        auto v = MedToroid(m);
        QVERIFY(v->BrukNKnapp->isHidden());
        Skriv(v->NEdit, QStringLiteral("4"));
        VentPaaAnalyse();
        const QStringList linjer = v->Sammendrag->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(linjer.size() > 4);
        QVERIFY2(linjer[0].startsWith(QStringLiteral(
                     "Antall vindinger ser feil ut: målingen passer mye bedre med N = 8 enn med N = 4.")),
                 qPrintable(linjer[0]));
        QVERIFY2(linjer[1].startsWith(QStringLiteral("Med N = 8: Fair-Rite 43")), qPrintable(linjer[1]));
        QVERIFY(v->Sammendrag->toPlainText().contains(QStringLiteral("Svaret under gjelder N = 4 som oppgitt:")));
        QVERIFY(v->BrukNKnapp->isVisible());
        QCOMPARE(v->BrukNKnapp->text(), QStringLiteral("Bruk N = 8"));
        QTest::mouseClick(v->BrukNKnapp, Qt::LeftButton);
        QCOMPARE(v->NEdit->text(), QStringLiteral("8"));
        VentPaaAnalyse();
        QVERIFY(v->BrukNKnapp->isHidden());
        QVERIFY(v->Sammendrag->toPlainText().startsWith(QStringLiteral("Data: ")));
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
    }

    void RangertMedBesteTreffOgGrafer()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        QVERIFY(v->Resultater.size() > 3);
        // "1≈" when the robust fit cannot tell another material from it.
        QVERIFY(Celle(v->Resultattabell, 0, 0).startsWith(QStringLiteral("1")));
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
        QCOMPARE(v->Resultattabell->rowCount(), int(v->Resultater.size()));
        const QStringList linjer = v->Sammendrag->toPlainText().split(QStringLiteral("\r\n"));
        QVERIFY2(linjer[0].startsWith(QStringLiteral("Data: fr43.s2p – ")), qPrintable(linjer[0]));
        QVERIFY(v->Sammendrag->toPlainText().contains(QStringLiteral("Beste treff: Fair-Rite 43 ")));

        // Row 1 drawn: measured and model curves, titles naming the material.
        QCOMPARE(v->Resultattabell->currentRow(), 0);
        QCOMPARE(Tittel(v->ImpedansGraf, snZModell), QStringLiteral("|Z| Fair-Rite 43"));
        QCOMPARE(Tittel(v->PermeabilitetGraf, snMu1Katalog), QStringLiteral("µ' katalog Fair-Rite 43"));
        QCOMPARE(Tittel(v->TapsGraf, snRXKatalog), QStringLiteral("µ''/µ' katalog Fair-Rite 43"));
        QCOMPARE(Antall(v->ImpedansGraf, snZMaalt), int(v->Punkter.size()));
        QVERIFY(Antall(v->ImpedansGraf, snZModell) > 50);
        QVERIFY(Antall(v->PermeabilitetGraf, snMu1Maalt) > 50);
        QVERIFY(Antall(v->TapsGraf, snRXKatalog) > 5);

        // A click on row 3 draws the third material.
        const QString tredje = Celle(v->Resultattabell, 2, 1);
        const QRect celle = v->Resultattabell->visualItemRect(v->Resultattabell->item(2, 1));
        QTest::mouseClick(v->Resultattabell->viewport(), Qt::LeftButton, {}, celle.center());
        QCOMPARE(v->Resultattabell->currentRow(), 2);
        QCOMPARE(Tittel(v->ImpedansGraf, snRModell), QStringLiteral("R ") + tredje);
        QCOMPARE(Tittel(v->PermeabilitetGraf, snMu2Katalog), QStringLiteral("µ'' katalog ") + tredje);
        TGrafData tre;
        FyllGrafer(v->ZPunkter, v->Resultater, 3, v->Oppsett, tre);
        QCOMPARE(Antall(v->ImpedansGraf, snZModell), int(tre[snZModell].X.size()));
        QCOMPARE(Antall(v->PermeabilitetGraf, snMu1Katalog), int(tre[snMu1Katalog].X.size()));
    }

    void RadenKopieresSomTekst()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        v->Resultattabell->setFocus();
        QTest::keyClick(v->Resultattabell, Qt::Key_C, Qt::ControlModifier);
        // The core, the header line, then the row.
        const QStringList linjer = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(linjer.size(), 4);
        QCOMPARE(linjer[0], QStringLiteral("Kjerne: FT-50A, 12,7 × 7,9 × 6,35 mm, N = 8"));
        QVERIFY(linjer[1].startsWith(QStringLiteral("Nr.\tMateriale\tType\t")));
        QVERIFY(linjer[3].isEmpty());
        const QStringList celler = linjer[2].split(QLatin1Char('\t'));
        QCOMPARE(celler.size(), v->Resultattabell->columnCount());
        QCOMPARE(celler[1], QStringLiteral("Fair-Rite 43"));
        QCOMPARE(celler.last(), Celle(v->Resultattabell, 0, v->Resultattabell->columnCount() - 1));
        // Rows 1 and 3 selected with Ctrl: both, in table order, under one header.
        v->Resultattabell->clearSelection();
        QTest::mouseClick(v->Resultattabell->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          v->Resultattabell->visualRect(v->Resultattabell->model()->index(2, 1)).center());
        QTest::mouseClick(v->Resultattabell->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          v->Resultattabell->visualRect(v->Resultattabell->model()->index(0, 1)).center());
        QTest::keyClick(v->Resultattabell, Qt::Key_C, Qt::ControlModifier);
        const QStringList to = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(to.size(), 5);
        QVERIFY(to[2].startsWith(Celle(v->Resultattabell, 0, 0) + QLatin1Char('\t') + Celle(v->Resultattabell, 0, 1)));
        QVERIFY(to[3].startsWith(Celle(v->Resultattabell, 2, 0) + QLatin1Char('\t') + Celle(v->Resultattabell, 2, 1)));
        QVERIFY(!celler.last().isEmpty());
        QCOMPARE(celler.size(), 10);
        QVERIFY(celler[8].contains(QLatin1Char(',')));  // the cost, "0,012"
    }

    void UgyldigeMaalTommerResultatene()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        Skriv(v->OdEdit, QStringLiteral("5"));
        VentPaaAnalyse();
        // The request for valid dimensions names the box and why.
        QCOMPARE(v->Sammendrag->toPlainText(), QString::fromUtf8(TekstUgyldigeMaal) +
                                                   QStringLiteral("\nIndre diameter ID: må være mindre enn OD; "
                                                                  "Høyde h: større enn OD."));
        QCOMPARE(v->Resultattabell->rowCount(), 1);
        QVERIFY(Celle(v->Resultattabell, 0, 1).isEmpty());
        QCOMPARE(Antall(v->ImpedansGraf, snZModell), 0);
        QCOMPARE(Tittel(v->ImpedansGraf, snZModell), QStringLiteral("|Z| modell"));
        // The measured curves do not depend on the dimensions: still drawn.
        QVERIFY(Antall(v->ImpedansGraf, snZMaalt) > 50);
        QVERIFY(Antall(v->ImpedansGraf, snRMaalt) > 50);
        QCOMPARE(Antall(v->PermeabilitetGraf, snMu1Maalt), 0);
    }

    void BareKurveformen()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        v->UkjenteMaalBoks->setChecked(true);
        VentPaaAnalyse();
        QVERIFY(v->Oppsett.UkjenteMaal);
        for (int r = 0; r < v->Resultattabell->rowCount(); ++r) {
            if (!Celle(v->Resultattabell, r, 6).isEmpty()) QCOMPARE(Celle(v->Resultattabell, r, 5), QStringLiteral("–"));
        }
        const QString tekst = v->Sammendrag->toPlainText();
        QVERIFY(tekst.contains(QStringLiteral("Beste treff: ")));
        QVERIFY(!tekst.contains(QStringLiteral(", µ-skala ")));
        QVERIFY(!tekst.contains(QStringLiteral("µ-skala langt fra 1")));
        // No permeability without dimensions; the loss ratio stays.
        for (int s : {snMu1Maalt, snMu2Maalt, snMu1Katalog, snMu2Katalog}) QCOMPARE(Antall(v->PermeabilitetGraf, s), 0);
        QVERIFY(Antall(v->TapsGraf, snRXMaalt) > 0);
        QVERIFY(Antall(v->TapsGraf, snRXKatalog) > 0);
    }

    void UtenBibliotekBareMaalteKurver()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("fr43.s2p")), t);
        const QString prog = m.Fil(QStringLiteral("tom/bin"));
        QDir().mkpath(prog);
        auto v = m.Start({m.Fil(QStringLiteral("fr43.s2p"))}, prog);
        QVERIFY(v->Resultater.empty());
        QCOMPARE(v->Resultattabell->rowCount(), 1);
        QVERIFY(!v->Sammendrag->toPlainText().contains(QStringLiteral("Beste treff")));
        QVERIFY(Antall(v->ImpedansGraf, snZMaalt) > 0);
        QCOMPARE(Antall(v->ImpedansGraf, snZModell), 0);
        QCOMPARE(Tittel(v->ImpedansGraf, snXModell), QStringLiteral("|X| modell"));
        QCOMPARE(Tittel(v->TapsGraf, snRXKatalog), QStringLiteral("µ''/µ' katalog"));
    }

    void GrafensVerktoy()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        TGraf* g = v->ImpedansGraf;
        g->resize(800, 500);
        g->replot();
        const QCPRange foer = g->xAxis->range();
        // The readout names the frequency and the value under the mouse.
        const QPointF midt = g->axisRect()->rect().center();
        QVERIFY(g->AvlesningVed(midt).contains(QStringLiteral("Hz   ")));
        QVERIFY(g->AvlesningVed(midt).endsWith(QStringLiteral(" Ω")));
        // Wheel zoom, then a double-click back to the automatic range.
        QWheelEvent hjul(midt, g->mapToGlobal(midt), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g, &hjul);
        QVERIFY(g->xAxis->range().size() < foer.size());
        QTest::mouseDClick(g, Qt::LeftButton, {}, midt.toPoint());
        QCOMPARE(g->xAxis->range().lower, foer.lower);
        QCOMPARE(g->xAxis->range().upper, foer.upper);
        // Saving the picture.
        QString feil;
        QVERIFY(g->LagrePng(m.Fil(QStringLiteral("graf.png")), feil));
        QVERIFY(QImage(m.Fil(QStringLiteral("graf.png"))).width() > 100);
        QVERIFY(!g->LagrePng(m.Fil(QStringLiteral("finnes/ikke/graf.png")), feil));
        QCOMPARE(feil, QStringLiteral("Kunne ikke lagre bildet: ") + m.Fil(QStringLiteral("finnes/ikke/graf.png")) +
                           QStringLiteral(": filen eller mappen finnes ikke"));
    }
};

KJERNFIN_TESTKLASSE(Resultater);
#include "test_resultater.moc"
