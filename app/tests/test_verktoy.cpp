// The robust fit and the leads in the window: the inputs, the marked set,
// the leads measured from two windings, and materials of one's own.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>

class Verktoy : public QObject {
    Q_OBJECT

private slots:
    void RobustOgTilledningIAnalysen()
    {
        TTestMiljo m;
        const QString fil = QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p");
        QVERIFY2(QFileInfo::exists(fil), qPrintable(fil));
        {
            auto v = m.Start({fil});
            SkrivFt37Kjernen(v.get());
            VentPaaAnalyse();
            // The robust fit is the default.
            QVERIFY(v->RobustBoks->isChecked());
            QVERIFY(v->Oppsett.Robust);
            QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
            const QString tekst = v->Sammendrag->toPlainText();
            QVERIFY2(tekst.contains(QStringLiteral("Beste treff: Fair-Rite 43 (begge tabellene passer) eller tilsvarende (TDK K10).")), qPrintable(tekst));
            QVERIFY2(tekst.contains(QStringLiteral("Med 95 % sikkerhet er kjernen ")), qPrintable(tekst));
            QCOMPARE(Celle(v->Resultattabell, 0, 0), QStringLiteral("1≈"));
            v->resize(1400, 920);
            QTest::qWait(50);
            SjekkTekster(v.get());
            QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-robust.png")));

            // Unticked, the classic fit runs, with the deviations in the
            // best-match line.
            QTest::mouseClick(v->RobustBoks, Qt::LeftButton, {}, QPoint(8, v->RobustBoks->height() / 2));
            VentPaaAnalyse();
            QVERIFY(!v->Oppsett.Robust);
            QVERIFY2(v->Sammendrag->toPlainText().contains(QStringLiteral(", avvik i |Z| ")),
                     qPrintable(v->Sammendrag->toPlainText()));

            // A colour code picked with the keyboard: red (-2) is no ferrite's
            // colour and this core is a ferrite, so the summary says so and
            // answers without it.
            v->FargeListe->setFocus();
            QTest::keyClick(v->FargeListe, Qt::Key_Down);
            QTest::keyClick(v->FargeListe, Qt::Key_Down);
            VentPaaAnalyse();
            QCOMPARE(v->FargeListe->currentText(), QStringLiteral("rød (-2)"));
            QCOMPARE(v->Oppsett.Fargekode, 2);
            QVERIFY2(v->Sammendrag->toPlainText().contains(QStringLiteral(
                         "Ingen blanding med fargekoden rød (-2) passer målingen (målt µi ≈ 730): "
                         "svaret er gitt uten fargekoden.")),
                     qPrintable(v->Sammendrag->toPlainText()));
            int jernpulver = 0;
            for (int r = 0; r < v->Resultattabell->rowCount(); ++r) {
                jernpulver += Celle(v->Resultattabell, r, 1).startsWith(QStringLiteral("Micrometals"));
            }
            QVERIFY2(jernpulver > 1, "hele biblioteket uten fargekoden");

            // A typed lead inductance is taken out of the points.
            Skriv(v->LsEdit, QStringLiteral("20"));
            VentPaaAnalyse();
            QCOMPARE(v->Oppsett.LsNH, 20.0);
            Skriv(v->LsEdit, QString());
            VentPaaAnalyse();
            QVERIFY(std::isnan(v->Oppsett.LsNH));
            Skriv(v->LsEdit, QStringLiteral("29,5"));
            QVERIFY(v->close());
        }
        // Both are remembered.
        auto v = m.Start();
        QVERIFY(!v->RobustBoks->isChecked());
        // The colour belongs to one core and is not kept.
        QCOMPARE(v->FargeListe->currentIndex(), 0);
        QCOMPARE(v->LsEdit->text(), QStringLiteral("29,5"));
    }

    void LsFraToViklinger()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        t.LsNH = 25.0;
        t.CpPF = 0.0;
        t.N = 2;
        SkrivToroidfil(m.Fil(QStringLiteral("n2.s2p")), t);
        t.N = 4;
        SkrivToroidfil(m.Fil(QStringLiteral("n4.s2p")), t);
        auto v = m.Start();
        m.Dialoger->Viklinger.push_back({m.Fil(QStringLiteral("n2.s2p")), m.Fil(QStringLiteral("n4.s2p")), 2, 4, QString()});
        v->MaalLsFraToViklinger();
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Informasjon));
        QVERIFY2(m.Dialoger->Bokser[0].Tekst.startsWith(QStringLiteral("Tilledning Ls ≈ 25,0 nH")),
                 qPrintable(m.Dialoger->Bokser[0].Tekst));
        QCOMPARE(v->LsEdit->text(), QStringLiteral("25,0"));

        // Equal turns cannot tell the leads apart; a missing file is named.
        m.Dialoger->Viklinger.push_back({m.Fil(QStringLiteral("n2.s2p")), m.Fil(QStringLiteral("n4.s2p")), 3, 3, QString()});
        v->MaalLsFraToViklinger();
        QCOMPARE(int(m.Dialoger->Bokser.back().Type), int(TBoksType::Feil));
        m.Dialoger->Viklinger.push_back({m.Fil(QStringLiteral("borte.s2p")), m.Fil(QStringLiteral("n4.s2p")), 2, 4, QString()});
        v->MaalLsFraToViklinger();
        QVERIFY(m.Dialoger->Bokser.back().Tekst.startsWith(QStringLiteral("borte.s2p:\r\n")));
        QCOMPARE(v->LsEdit->text(), QStringLiteral("25,0"));
    }

    void EgetMaterialeLagresOgRangeresFoerst()
    {
        TTestMiljo m;
        // A core of a material the library does not have: 43's curve
        // stretched to 1.6 times the frequency.
        TSyntetiskToroid t;
        t.FrekvensSkala = 1.6;
        SkrivToroidfil(m.Fil(QStringLiteral("kjent.s2p")), t);
        {
            auto v = m.Start({m.Fil(QStringLiteral("kjent.s2p"))});
            Skriv(v->OdEdit, QStringLiteral("12,7"));
            Skriv(v->IdEdit, QStringLiteral("7,9"));
            Skriv(v->HEdit, QStringLiteral("6,35"));
            Skriv(v->NEdit, QStringLiteral("8"));
            VentPaaAnalyse();
            const int antall = int(v->Materialer.size());

            // A name the library has already is refused.
            m.Dialoger->Tekster.push_back(QStringLiteral("Fair-Rite 43"));
            v->LagreSomMateriale();
            QCOMPARE(int(m.Dialoger->Bokser.back().Type), int(TBoksType::Feil));
            QCOMPARE(int(v->Materialer.size()), antall);

            m.Dialoger->Tekster.push_back(QStringLiteral("Min 43"));
            v->LagreSomMateriale();
            QCOMPARE(int(v->Materialer.size()), antall + 1);
            QVERIFY(v->statusBar()->currentMessage().startsWith(QStringLiteral("Materialet «Min 43» er lagret i ")));
            QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Min 43"));
            QCOMPARE(Celle(v->Resultattabell, 0, 2), QStringLiteral("egen måling"));

            // Saving it again asks before replacing.
            m.Dialoger->Tekster.push_back(QStringLiteral("Min 43"));
            m.Dialoger->Svar.push_back(false);
            const int bokser = int(m.Dialoger->Bokser.size());
            v->LagreSomMateriale();
            QCOMPARE(int(m.Dialoger->Bekreftelser.size()), 1);
            QCOMPARE(int(m.Dialoger->Bokser.size()), bokser);
        }
        // The next start reads it after the library.
        QDirIterator filer(m.AppData() + QStringLiteral("/Kjernfin/Materialer"), {QStringLiteral("*.txt")});
        QVERIFY(filer.hasNext());
        auto v = m.Start();
        QVERIFY2(v->statusBar()->currentMessage().contains(QStringLiteral(", 1 egne fra ")),
                 qPrintable(v->statusBar()->currentMessage()));
    }
};

KJERNFIN_TESTKLASSE(Verktoy);
#include "test_verktoy.moc"
