// What a new user meets first: inputs that say what they did, the core named
// with the result, a status line that never goes stale, cut-off cells with
// their tooltips, and the smaller conventions of the window.
#include "testregister.h"
#include "vinduhjelp.h"

#include "graf.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

bool Markert(const QLineEdit* e) { return e->property("ugyldig").toBool(); }

QString Status(const TMainForm* v) { return v->statusBar()->currentMessage(); }

// Five typed rows (1 … 5 MHz, −1 dB, 5°) used as the measurement.
void BrukFemRader(TMainForm* v)
{
    v->Kildesider->setCurrentIndex(2);
    const char* f[] = {"1", "2", "3", "4", "5"};
    for (int r = 0; r < 5; ++r) {
        v->Tabell->item(r, 0)->setText(QString::fromLatin1(f[r]));
        v->Tabell->item(r, 1)->setText(QStringLiteral("-1"));
        v->Tabell->item(r, 2)->setText(QStringLiteral("5"));
    }
    QTest::mouseClick(v->BrukKnapp, Qt::LeftButton);
}

}  // namespace

class Tillit : public QObject {
    Q_OBJECT

private slots:
    void InndataSierHvaDeGjorde()
    {
        TTestMiljo m;
        auto v = m.Start();
        VentPaaAnalyse();
        for (QLineEdit* e : {v->OdEdit, v->IdEdit, v->HEdit, v->NEdit, v->Z0Edit, v->CpMaksEdit}) {
            QVERIFY(!Markert(e));
        }
        // A replaced value is marked and told; mending it clears both.
        Skriv(v->Z0Edit, QStringLiteral("abc"));
        QVERIFY(Markert(v->Z0Edit));
        QCOMPARE(v->Z0Edit->toolTip(), QStringLiteral("Z0 tom eller ugyldig: bruker 50 Ω"));
        QCOMPARE(Status(v.get()), QStringLiteral("Z0 tom eller ugyldig: bruker 50 Ω."));
        Skriv(v->Z0Edit, QStringLiteral("75"));
        QVERIFY(!Markert(v->Z0Edit));
        QCOMPARE(Status(v.get()), QString());
        // Several boxes at once, each named.
        Skriv(v->CpMaksEdit, QStringLiteral("-5"));
        Skriv(v->FMaksEdit, QStringLiteral("xyz"));
        Skriv(v->LsEdit, QStringLiteral("-10"));
        QVERIFY(Markert(v->CpMaksEdit) && Markert(v->FMaksEdit) && Markert(v->LsEdit));
        QCOMPARE(Status(v.get()), QStringLiteral("Største strøkapasitans: negativ – bruker 0 pF; "
                                                 "Analyser opp til: ugyldig tall – bruker auto; "
                                                 "Tilledning Ls: negativ – brukes ikke."));
        // The rule's own rounding is told without a mark.
        Skriv(v->CpMaksEdit, QStringLiteral("20"));
        Skriv(v->FMaksEdit, QStringLiteral("auto"));
        Skriv(v->LsEdit, QString());
        Skriv(v->NEdit, QStringLiteral("2,5"));
        QVERIFY(!Markert(v->NEdit));
        QCOMPARE(Status(v.get()), QStringLiteral("Vindinger N: 2,5 avrundet til 2."));
        // A dimension no toroid has is refused with the reason.
        Skriv(v->NEdit, QStringLiteral("2"));
        Skriv(v->OdEdit, QStringLiteral("1e9"));
        QVERIFY(Markert(v->OdEdit));
        QCOMPARE(v->L0Etikett->text(), QStringLiteral("Ugyldige mål: Ytre diameter OD: over 500 mm er ingen toroid."));
        VentPaaAnalyse();
        TAnalyseOppsett o;
        QVERIFY(!v->LesInndata(o));
        // So is a height no toroid has: marked, its reason as tooltip, in
        // the status line and under the boxes, and nothing analysed.
        Skriv(v->OdEdit, QStringLiteral("61"));
        Skriv(v->HEdit, QStringLiteral("0,001"));
        QVERIFY(!Markert(v->OdEdit));
        QVERIFY(Markert(v->HEdit));
        QCOMPARE(v->HEdit->toolTip(), QStringLiteral("Høyde h: under 0,2 mm er ingen toroid"));
        QCOMPARE(Status(v.get()), QStringLiteral("Høyde h: under 0,2 mm er ingen toroid."));
        QCOMPARE(v->L0Etikett->text(), QStringLiteral("Ugyldige mål: Høyde h: under 0,2 mm er ingen toroid."));
        VentPaaAnalyse();
        QVERIFY(!v->LesInndata(o));
        Skriv(v->HEdit, QStringLiteral("0,2"));
        QVERIFY(!Markert(v->HEdit));
        QVERIFY(v->LesInndata(o));
        Skriv(v->OdEdit, QStringLiteral("1e9"));
        // Unknown dimensions: the dimension boxes are neither used, marked nor editable.
        v->UkjenteMaalBoks->setChecked(true);
        QVERIFY(!Markert(v->OdEdit));
        for (QWidget* w : std::initializer_list<QWidget*>{v->OdEdit, v->IdEdit, v->HEdit, v->NEdit, v->KjerneListe}) {
            QVERIFY(!w->isEnabled());
        }
        v->UkjenteMaalBoks->setChecked(false);
        QVERIFY(v->OdEdit->isEnabled());
        QVERIFY(Markert(v->OdEdit));
    }

    // Values no fixture has are marked, told and not used; the command line
    // refuses them (its own tests).
    void UrimeligCpOgLsMerkesOgBrukesIkke()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        const QString utenLs = v->Sammendrag->toPlainText();
        struct TTilfelle {
            QLineEdit* Boks;
            const char* Tekst;
            QString Grunn;
        } tilfeller[] = {
            {v->LsEdit, "1e12", QStringLiteral("Tilledning Ls: over 1000 nH – brukes ikke")},
            {v->CpMaksEdit, "1e9", QStringLiteral("Største strøkapasitans: over 1000 pF – bruker 0 pF")},
        };
        for (const TTilfelle& t : tilfeller) {
            const QString foer = t.Boks->text();
            Skriv(t.Boks, QString::fromLatin1(t.Tekst));
            QVERIFY(Markert(t.Boks));
            QCOMPARE(t.Boks->toolTip(), t.Grunn);
            QCOMPARE(Status(v.get()), t.Grunn + QLatin1Char('.'));
            VentPaaAnalyse();
            QVERIFY2(Status(v.get()).endsWith(QStringLiteral("  ") + t.Grunn + QLatin1Char('.')),
                     qPrintable(Status(v.get())));
            Skriv(t.Boks, foer);
            QVERIFY(!Markert(t.Boks));
        }
        // The leads ignored: the same analysis as without them, and the
        // summary says so first.
        Skriv(v->LsEdit, QStringLiteral("1e12"));
        VentPaaAnalyse();
        QVERIFY(std::isnan(v->Oppsett.LsNH));
        QCOMPARE(v->Sammendrag->toPlainText(), QStringLiteral("Tilledning Ls: over 1000 nH – brukes ikke.\n") + utenLs);
        Skriv(v->CpMaksEdit, QStringLiteral("1e9"));
        VentPaaAnalyse();
        QCOMPARE(v->Oppsett.CpMaks, 0.0);
    }

    void LsSomSnurXMerkesMotMaalingen()
    {
        // One turn on a small 43 core: well under 1 µH; 900 nH of leads
        // would leave a capacitor.
        TTestMiljo m;
        TSyntetiskToroid t;
        t.N = 1;
        SkrivToroidfil(m.Fil(QStringLiteral("en.s2p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("en.s2p"))});
        Skriv(v->LsEdit, QStringLiteral("20"));
        QVERIFY(!Markert(v->LsEdit));
        const QString grunn = QStringLiteral("Tilledning Ls: 900 nH gjør X negativ i 100 % av målingen – brukes ikke");
        Skriv(v->LsEdit, QStringLiteral("900"));
        QVERIFY(Markert(v->LsEdit));
        QCOMPARE(v->LsEdit->toolTip(), grunn);
        VentPaaAnalyse();
        QVERIFY2(v->Sammendrag->toPlainText().contains(grunn + QLatin1Char('.')),
                 qPrintable(v->Sammendrag->toPlainText()));
        QCOMPARE(v->Sammendrag->toPlainText().count(grunn), 1);
        QVERIFY2(Status(v.get()).endsWith(grunn + QLatin1Char('.')), qPrintable(Status(v.get())));
        // Judged against the measurement: without one the value is fine.
        QTest::mouseClick(v->TomKnapp, Qt::LeftButton);
        QVERIFY(!Markert(v->LsEdit));
    }

    void Z0MotFilensReferanse()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        // The data line (after the turn lines when another N fits better).
        const auto data = [&] {
            for (const QString& l : v->Sammendrag->toPlainText().split(QLatin1Char('\n'))) {
                if (l.startsWith(QStringLiteral("Data: "))) return l;
            }
            return QString();
        };
        QVERIFY(!data().contains(QStringLiteral("Z0")));
        Skriv(v->Z0Edit, QStringLiteral("75"));
        VentPaaAnalyse();
        QVERIFY2(data().endsWith(QStringLiteral(" Z0 = 75 Ω, filen oppgir 50 Ω.")), qPrintable(data()));
        Skriv(v->Z0Edit, QStringLiteral("50"));
        VentPaaAnalyse();
        QVERIFY2(!data().contains(QStringLiteral("Z0")), qPrintable(data()));
        // Typed values are no file: nothing to compare with.
        BrukFemRader(v.get());
        Skriv(v->Z0Edit, QStringLiteral("75"));
        VentPaaAnalyse();
        QVERIFY2(!data().contains(QStringLiteral("filen oppgir")), qPrintable(data()));
    }

    // The status line follows every analysis; a new core's colour code
    // starts as "ukjent".
    void TilstandFolgerAnalysen()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("t.s2p")), t);
        t.Fra = 40e6;
        t.Til = 80e6;
        SkrivToroidfil(m.Fil(QStringLiteral("hoy.s2p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("t.s2p"))});
        QVERIFY(Status(v.get()).startsWith(QStringLiteral("Analysert som FT-240, 61 × 35,55 × 12,7 mm, N = 2 — ")));
        Skriv(v->NEdit, QStringLiteral("1"));
        VentPaaAnalyse();
        QCOMPARE(Status(v.get()), QStringLiteral("Analysert som FT-240, 61 × 35,55 × 12,7 mm, N = 1 — "
                                                 "endre kjernen til venstre om det er feil."));
        v->UkjenteMaalBoks->setChecked(true);
        VentPaaAnalyse();
        QCOMPARE(Status(v.get()), QStringLiteral("Analysert som ukjente mål – bare kurveformen — "
                                                 "endre kjernen til venstre om det er feil."));
        v->UkjenteMaalBoks->setChecked(false);

        // The colour code: kept when a file of the same core is added,
        // reset with the next core, and said.
        v->FargeListe->setCurrentIndex(2);
        emit v->FargeListe->activated(2);
        const QString farge = v->FargeListe->currentText();
        VentPaaAnalyse();
        QCOMPARE(v->Oppsett.Fargekode, 2);
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("hoy.s2p"))});
        QTest::mouseClick(v->LeggTilKnapp, Qt::LeftButton);
        QCOMPARE(v->FargeListe->currentText(), farge);
        QCOMPARE(v->Oppsett.Fargekode, 2);
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("t.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(v->FargeListe->currentIndex(), 0);
        QCOMPARE(v->Oppsett.Fargekode, 0);
        // The colour code made the core iron powder; the kind goes with it.
        QCOMPARE(v->TypeListe->currentIndex(), 0);
        QCOMPARE(v->Oppsett.Kjernetype, ktUkjent);
        QVERIFY2(Status(v.get()).startsWith(
                     QStringLiteral("Fargekoden og kjernetypen er satt tilbake til «ukjent» for den nye "
                                    "målingen.  Analysert som ")),
                 qPrintable(Status(v.get())));
        // Already "ukjent": nothing to say.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("t.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QVERIFY(Status(v.get()).startsWith(QStringLiteral("Analysert som ")));
    }

    void NyMaalingViserKjernen()
    {
        // The previous session's core is kept for a new file, and said.
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("t.s2p")), t);
        auto v = m.Start();
        VentPaaAnalyse();
        QCOMPARE(v->KjerneListe->currentText(), QStringLiteral("FT-240"));
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("t.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(Status(v.get()), QStringLiteral("Analysert som FT-240, 61 × 35,55 × 12,7 mm, N = 2 — "
                                                 "endre kjernen til venstre om det er feil."));
        // The data line (after the turn lines when another N fits better).
        QString data;
        for (const QString& l : v->Sammendrag->toPlainText().split(QLatin1Char('\n'))) {
            if (l.startsWith(QStringLiteral("Data: "))) data = l;
        }
        QVERIFY2(data.startsWith(QStringLiteral("Data: t.s2p – ")), qPrintable(data));
        QVERIFY2(data.endsWith(QStringLiteral(" Kjerne: FT-240, 61 × 35,55 × 12,7 mm, N = 2.")), qPrintable(data));
        // The core typed afterwards is the one named.
        Skriv(v->OdEdit, QStringLiteral("12,7"));
        Skriv(v->IdEdit, QStringLiteral("7,9"));
        Skriv(v->HEdit, QStringLiteral("6,35"));
        Skriv(v->NEdit, QStringLiteral("8"));
        VentPaaAnalyse();
        QVERIFY(v->Sammendrag->toPlainText().section(QLatin1Char('\n'), 0, 0).endsWith(
            QStringLiteral(" Kjerne: FT-50A, 12,7 × 7,9 × 6,35 mm, N = 8.")));
    }

    void StatuslinjenBlirIkkeGammel()
    {
        // The one-port notice belongs to that file; the next source replaces it.
        TTestMiljo m;
        TSyntetiskToroid t;
        t.S21 = false;
        SkrivToroidfil(m.Fil(QStringLiteral("en.s1p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("en.s1p"))});
        QVERIFY2(Status(v.get()).startsWith(QStringLiteral("S1P-fil uten S21: målemåten er satt til S11 refleksjon.")),
                 qPrintable(Status(v.get())));
        QVERIFY(Status(v.get()).endsWith(QStringLiteral("endre kjernen til venstre om det er feil.")));
        BrukFemRader(v.get());
        QVERIFY2(Status(v.get()).startsWith(QStringLiteral("Analysert som ")), qPrintable(Status(v.get())));
        v->Kildesider->setCurrentIndex(0);
        QTest::mouseClick(v->TomKnapp, Qt::LeftButton);
        QCOMPARE(Status(v.get()), QStringLiteral("Ingen måling."));
    }

    void LagreMaalingStarterDerMaalingenKomFra()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        QDir().mkpath(m.Fil(QStringLiteral("maalinger")));
        SkrivToroidfil(m.Fil(QStringLiteral("maalinger/t.s2p")), t);
        auto v = m.Start();
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("maalinger/t.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QTest::mouseClick(v->LagreMaalingKnapp, Qt::LeftButton);
        QCOMPARE(QDir(m.Dialoger->Dialoger.back().Mappe).canonicalPath(),
                 QDir(m.Fil(QStringLiteral("maalinger"))).canonicalPath());
    }

    void KuttedeCellerHarTips()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("t.s2p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("t.s2p"))});
        QTableWidget* tab = v->Resultattabell;
        const int navn = 1;
        QVERIFY(!Celle(tab, 0, navn).isEmpty());
        QCOMPARE(tab->item(0, navn)->toolTip(), QString());
        tab->horizontalHeader()->resizeSection(navn, 20);
        QCOMPARE(tab->item(0, navn)->toolTip(), Celle(tab, 0, navn));
        tab->horizontalHeader()->resizeSection(navn, 400);
        QCOMPARE(tab->item(0, navn)->toolTip(), QString());
    }

    void MorkPalettIGrafene()
    {
        TTestMiljo m;
        auto v = m.Start();
        QPalette mork;
        mork.setColor(QPalette::Window, QColor(40, 40, 40));
        mork.setColor(QPalette::WindowText, QColor(230, 230, 230));
        mork.setColor(QPalette::Base, QColor(30, 30, 30));
        mork.setColor(QPalette::Text, QColor(230, 230, 230));
        v->ImpedansGraf->setPalette(mork);
        QCOMPARE(v->ImpedansGraf->axisRect()->backgroundBrush().color(), QColor(30, 30, 30));
        QCOMPARE(v->ImpedansGraf->xAxis->tickLabelColor(), QColor(230, 230, 230));
        QCOMPARE(v->ImpedansGraf->xAxis->basePen().color(), QColor(230, 230, 230));
        // The near-black curve turns light.
        QCOMPARE(v->ImpedansGraf->Serie(snZMaalt)->pen().color(), QColor(230, 230, 230));
        // The readout lies above the plot area, not over it.
        QCPItemText* avlesning = v->ImpedansGraf->AvlesningElement();
        QCOMPARE(avlesning->position->type(), QCPItemPosition::ptViewportRatio);
        QVERIFY(avlesning->brush().style() != Qt::NoBrush);
    }
};

KJERNFIN_TESTKLASSE(Tillit);
#include "test_tillit.moc"
