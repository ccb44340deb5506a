// A measurement exported from the archive and opened again on the file
// page: the method, core, turns, kind and claim boxes are filled from its
// Kjernfin comment lines, through the real widgets.
#include "testregister.h"
#include "vinduhjelp.h"

#include "arkiv.h"
#include "arkivanalyse.h"
#include "filsett.h"
#include "impedans.h"
#include "kjernetype.h"
#include "tekst.h"
#include "touchstone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class Filopplysninger : public QObject {
    Q_OBJECT

private slots:
    void EnEksportertMaalingFyllerBoksene()
    {
        TTestMiljo m;
        // The project's FT37-43 sweep stored as the user stores it, then
        // exported as a folder.
        TArkivpost p;
        p.Punkter = LesFiler({Sti(QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p"))}).Punkter;
        p.Etikett = "t37";
        p.Inndata.OD = "9,5";
        p.Inndata.ID = "4,75";
        p.Inndata.H = "3,3";
        p.Inndata.N = "2";
        p.Inndata.Maate = mmS11Refleksjon;
        p.Inndata.Kjernetype = ktFerritt;
        p.Kjerne = "FT-37";
        p.Oppgitt = "FT-37-43";
        TArkiv a;
        std::string melding;
        QVERIFY2(a.Aapne(Sti(m.Fil(QStringLiteral("a.sqlite"))), TArkivModus::Skrive, melding) &&
                     a.LeggTil(p, melding),
                 melding.c_str());
        std::size_t antall = 0;
        QVERIFY2(EksporterArkiv(a, TEksportform::Mappe, Sti(m.Fil(QStringLiteral("ut"))), "", {}, antall,
                                melding),
                 melding.c_str());
        const QString fil = m.Fil(QStringLiteral("ut/1-t37.s1p"));
        QVERIFY(QFileInfo::exists(fil));

        // The window with another core's measurement, another method.
        auto v = m.Start({QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p")});
        v->MaateListe->setCurrentIndex(mmS21Serie);
        Skriv(v->NEdit, QStringLiteral("8"));
        v->TypeListe->setCurrentIndex(ktUkjent);
        QVERIFY(v->OdEdit->text() != QStringLiteral("9,5"));
        m.Dialoger->Aapnes.push_back({fil});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        VentPaaAnalyse();
        QCOMPARE(v->MaateListe->currentIndex(), int(mmS11Refleksjon));
        QCOMPARE(v->OdEdit->text(), QStringLiteral("9,5"));
        QCOMPARE(v->IdEdit->text(), QStringLiteral("4,75"));
        QCOMPARE(v->HEdit->text(), QStringLiteral("3,3"));
        QCOMPARE(v->NEdit->text(), QStringLiteral("2"));
        QVERIFY(!v->UkjenteMaalBoks->isChecked());
        QCOMPARE(v->TypeListe->currentIndex(), int(ktFerritt));
        QCOMPARE(v->OppgittListe->currentText(), QStringLiteral("FT-37-43"));
        QVERIFY2(v->KjerneListe->currentText().startsWith(QStringLiteral("FT-37")),
                 qPrintable(v->KjerneListe->currentText()));
        // The method's own |Z| window, and an analysis with what the file said.
        const TZVindu vindu = StandardZVindu(mmS11Refleksjon);
        QCOMPARE(v->ZMinEdit->text(), QString::fromUtf8(vindu.Fra));
        const QString sammendrag = v->Sammendrag->toPlainText();
        QVERIFY2(sammendrag.contains(QStringLiteral("Beste treff: Fair-Rite 43")), qPrintable(sammendrag));
        // The core is the file's, not the previous one's.
        QVERIFY(!v->ForrigeKjerne);
        QVERIFY2(!sammendrag.contains(QStringLiteral("Kjernen er den forrige")), qPrintable(sammendrag));

        // A file that says nothing of itself leaves the boxes as they are.
        Skriv(v->NEdit, QStringLiteral("5"));
        m.Dialoger->Aapnes.push_back({QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p")});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(v->NEdit->text(), QStringLiteral("5"));
        QCOMPARE(v->OdEdit->text(), QStringLiteral("9,5"));
        QVERIFY(v->ForrigeKjerne);
    }

    // "Lagre måling som S2P" writes what the boxes say, so that the file
    // opened again in a window of other boxes is analysed as measured: an
    // S11 measurement with S21 not measured (not as S21 = 0), at the Z0 of
    // the file it came from.
    void EnLagretMaalingAapnesSomDenBleMaalt()
    {
        TTestMiljo m;
        const TPunkter felt =
            LesFiler({Sti(QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p"))}).Punkter;
        std::string melding;
        QVERIFY(SkrivTouchstone(Sti(m.Fil(QStringLiteral("r75.s1p"))), felt, {"75 ohm"}, 75.0, melding,
                                {true, true}));
        auto v = m.Start({m.Fil(QStringLiteral("r75.s1p"))});
        QCOMPARE(v->MaateListe->currentIndex(), int(mmS11Refleksjon));
        SkrivFt37Kjernen(v.get());
        v->TypeListe->setCurrentIndex(ktFerritt);
        VentPaaAnalyse();
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("lagret.s2p")));
        QTest::mouseClick(v->LagreMaalingKnapp, Qt::LeftButton);
        TPunkter lest;
        double z0 = 0.0;
        TTouchstoneOpplysninger o;
        QVERIFY2(LesTouchstone(Sti(m.Fil(QStringLiteral("lagret.s2p"))), lest, z0, melding, nullptr, &o),
                 melding.c_str());
        QCOMPARE(z0, 75.0);
        QCOMPARE(o.Maate, std::string("s11"));
        QCOMPARE(o.Parametre, std::string("s11"));
        QVERIFY(!lest.empty() && !lest.front().HarS21);

        // Another window's boxes: S21 serie, another core.
        auto w = m.Start();
        w->MaateListe->setCurrentIndex(mmS21Serie);
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("lagret.s2p"))});
        QTest::mouseClick(w->AapneKnapp, Qt::LeftButton);
        VentPaaAnalyse();
        QCOMPARE(w->MaateListe->currentIndex(), int(mmS11Refleksjon));
        QCOMPARE(w->OdEdit->text(), QStringLiteral("9,55"));
        QCOMPARE(w->HEdit->text(), QStringLiteral("3,2"));
        QCOMPARE(w->NEdit->text(), QStringLiteral("2"));
        QCOMPARE(w->TypeListe->currentIndex(), int(ktFerritt));
        QCOMPARE(w->Z0Edit->text(), QStringLiteral("75"));
        const QString sammendrag = w->Sammendrag->toPlainText();
        QVERIFY2(sammendrag.contains(QStringLiteral("Data: lagret.s2p – 1010 punkter, 1008 gyldige")) &&
                     sammendrag.contains(QStringLiteral("Målemåte: S11 refleksjon")),
                 qPrintable(sammendrag));
    }
};

KJERNFIN_TESTKLASSE(Filopplysninger);
#include "test_filopplysninger.moc"
