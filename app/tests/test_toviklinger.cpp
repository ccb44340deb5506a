// The second winding in the window: opened on the file page with its N2,
// measured on the analyser page after the first (against litevna-emu), the
// charts of both windings and the core part, the archive keeping both.
#include "testregister.h"
#include "vinduhjelp.h"

#include "graf.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorhjelp.h"
#endif

namespace {

int Antall(TGraf* g, int serie) { return g->Serie(serie)->dataCount(); }

// An FT-50A of Fair-Rite 43 with `n` turns and 25 nH leads, as S2P.
QString Vikling(TTestMiljo& m, int n)
{
    TSyntetiskToroid t;
    t.N = n;
    t.LsNH = 25.0;
    t.CpPF = n > 4 ? 2.0 : 1.0;
    const QString fil = m.Fil(QStringLiteral("n%1.s2p").arg(n));
    SkrivToroidfil(fil, t);
    return fil;
}

}  // namespace

class ToViklinger : public QObject {
    Q_OBJECT

private slots:
    void FilsidenMedAndreVikling()
    {
        TTestMiljo m;
        m.Dialoger->Aapnes.push_back({Vikling(m, 4)});
        auto v = m.Start();
        Skriv(v->OdEdit, QStringLiteral("12,7"));
        Skriv(v->IdEdit, QStringLiteral("7,9"));
        Skriv(v->HEdit, QStringLiteral("6,35"));
        Skriv(v->NEdit, QStringLiteral("4"));
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        VentPaaAnalyse();
        QVERIFY(!v->FjernAndreKnapp->isEnabled());
        QCOMPARE(v->AndreEtikett->text(), QStringLiteral("Ingen andre vikling."));
        QCOMPARE(Antall(v->ImpedansGraf, snZVikling1), 0);
        QVERIFY(!v->ImpedansGraf->legend->hasItemWithPlottable(v->ImpedansGraf->Serie(snZVikling1)));

        // The second winding without its turns: one winding is analysed.
        m.Dialoger->Aapnes.push_back({Vikling(m, 8)});
        QTest::mouseClick(v->AndreViklingKnapp, Qt::LeftButton);
        QVERIFY(v->AndreEtikett->text().startsWith(QStringLiteral("Andre vikling: n8.s2p, ")));
        QVERIFY(v->AndreEtikett->text().endsWith(QStringLiteral(" – skriv inn N2")));
        QVERIFY(!v->ParSvar);
        QVERIFY(!v->Sammendrag->toPlainText().startsWith(QStringLiteral("Tilledninger")));

        // With N2 the two are analysed together: the summary leads with the
        // leads found, the charts show both windings and the core part.
        Skriv(v->N2Edit, QStringLiteral("8"));
        VentPaaAnalyse();
        QVERIFY(v->ParSvar && v->ParSvar->Brukt);
        QVERIFY2(std::fabs(v->ParSvar->LsNH - 25.0) < 2.0, qPrintable(QString::number(v->ParSvar->LsNH)));
        const QString tekst = v->Sammendrag->toPlainText();
        QVERIFY2(tekst.startsWith(QStringLiteral("Tilledninger og fikstur: Ls ≈ 2")), qPrintable(tekst));
        QVERIFY(tekst.contains(QStringLiteral("\nData: n4.s2p (N = 4) + n8.s2p (N = 8) – ")));
        QCOMPARE(Celle(v->Resultattabell, 0, 1).left(12), QStringLiteral("Fair-Rite 43"));
        QVERIFY(Antall(v->ImpedansGraf, snZVikling1) > 50);
        QVERIFY(Antall(v->ImpedansGraf, snZVikling2) > 50);
        QCOMPARE(v->ImpedansGraf->Serie(snZVikling2)->name(), QStringLiteral("|Z| N = 8 målt"));
        QVERIFY(v->ImpedansGraf->legend->hasItemWithPlottable(v->ImpedansGraf->Serie(snZVikling2)));
        QCOMPARE(v->ImpedansGraf->Serie(snZMaalt)->name(), QStringLiteral("|Z| kjernens del (N = 4)"));

        // The page and the charts as the user sees them.
        v->Kildesider->setCurrentIndex(0);
        v->resize(1400, 920);
        QTest::qWait(50);
        SjekkTekster(v.get());
        QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-toviklinger.png")));

#ifndef Q_OS_WIN
        // The report names both windings and leads with the leads found.
        const QString rapport = LagretRapportTekst(m, v.get());
        QVERIFY2(rapport.contains(QStringLiteral("Tilledninger og fikstur: Ls")), qPrintable(rapport.left(2000)));
        QVERIFY2(rapport.contains(QStringLiteral("n4.s2p, N = 4; n8.s2p, N = 8")), qPrintable(rapport.left(3000)));
#endif

        // The archive keeps both, and opening the entry brings both back.
        m.Dialoger->Tekster.push_back(QStringLiteral("Par"));
        v->LagreIArkivet();
        const std::int64_t id = v->ArkivId;
        QVERIFY(id > 0);
        QTest::mouseClick(v->FjernAndreKnapp, Qt::LeftButton);
        QVERIFY(!v->ParSvar);
        QCOMPARE(v->AndreEtikett->text(), QStringLiteral("Ingen andre vikling."));
        QCOMPARE(Antall(v->ImpedansGraf, snZVikling1), 0);
        QVERIFY(!v->Sammendrag->toPlainText().startsWith(QStringLiteral("Tilledninger")));
        v->AapneArkivpost(id);
        QCOMPARE(v->N2Edit->text(), QStringLiteral("8"));
        QVERIFY(v->ParSvar && v->ParSvar->Brukt);
        QVERIFY(v->Sammendrag->toPlainText().startsWith(QStringLiteral("Tilledninger og fikstur: ")));

        // A new core leaves the second winding behind.
        m.Dialoger->Aapnes.push_back({Vikling(m, 4)});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QVERIFY(v->AndrePunkter.empty());
        QVERIFY(!v->ParSvar);
    }

#ifdef KJERNFIN_MED_EMULATOR
    void AnalysatorenMaalerAndreVikling()
    {
        TTestMiljo m;
        TEmulatorProsess emu({"--rate", "50000"});
        auto v = m.Start();
        KobleLiteVna(v.get(), emu);
        // Before a measurement there is nothing to wind a second time.
        QVERIFY(!v->MaalAndreKnapp->isEnabled());
        Kalibrer(emu, "thru", v->ThruKnapp);
        SettToroid(v.get(), emu);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QVERIFY(!v->Punkter.empty());
        QVERIFY(v->MaalAndreKnapp->isEnabled());

        // Cancelled, or the same N: nothing is measured.
        QTest::mouseClick(v->MaalAndreKnapp, Qt::LeftButton);
        QVERIFY(v->AndrePunkter.empty());
        m.Dialoger->Tekster.push_back(QStringLiteral("10"));
        QTest::mouseClick(v->MaalAndreKnapp, Qt::LeftButton);
        QVERIFY(v->AndrePunkter.empty());
        QCOMPARE(m.Dialoger->Bokser.back().Tekst,
                 QStringLiteral("N2 må være et helt tall fra 1 til 999, ulikt N."));

        // The same core wound with 5 turns.
        QCOMPARE(QString::fromStdString(
                     emu.Kommando("toroid " + EmulertMateriale.toStdString() + " 12.7 7.9 6.35 5 1.0")),
                 QStringLiteral("ok toroid"));
        m.Dialoger->Tekster.push_back(QStringLiteral("5"));
        QTest::mouseClick(v->MaalAndreKnapp, Qt::LeftButton);
        QCOMPARE(v->N2Edit->text(), QStringLiteral("5"));
        QCOMPARE(v->AndrePunkter.size(), v->Punkter.size());
        QVERIFY(v->AndreKildetekst.startsWith(QStringLiteral("LiteVNA ")));
        QVERIFY(v->ParSvar && v->ParSvar->Brukt);
        QVERIFY(v->ParSvar->AntallPasser);
        // The emulated winding has no leads: what is found lies within its
        // spread over the band, tens of nH beside the 12 µH of 5 turns.
        QVERIFY2(std::fabs(v->ParSvar->LsNH) <= v->ParSvar->LsSpredningNH,
                 qPrintable(v->Sammendrag->toPlainText()));
        QVERIFY(v->ParSvar->LsSpredningNH < 0.01 * BeregnL0({12.7, 7.9, 6.35, 5}) * 800 * 1e9);
        QVERIFY(v->Sammendrag->toPlainText().startsWith(QStringLiteral("Tilledninger og fikstur: Ls ≈ ")));
        QCOMPARE(Celle(v->Resultattabell, 0, 1).left(12), QStringLiteral("Fair-Rite 43"));
        QVERIFY(Antall(v->ImpedansGraf, snZVikling2) > 10);
    }
#endif
};

KJERNFIN_TESTKLASSE(ToViklinger);
#include "test_toviklinger.moc"
