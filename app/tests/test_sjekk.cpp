// The check of a claimed material in the window, through the real widgets:
// "Oppgitt materiale" typed or picked (a part brings its core), the verdict
// first in the summary and its criteria last, an unknown claim marked, the
// room's temperature, the tolerance band on the permeability chart, the
// claim kept in the archive, and the guide's page.
#include "testregister.h"
#include "vinduhjelp.h"

#include "arkiv.h"
#include "graf.h"
#include "tekst.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

namespace {

QString ForsteLinje(const TMainForm* v)
{
    return v->Sammendrag->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Types a claim into the list's box as the user does and leaves the box.
void Oppgi(TMainForm* v, const QString& tekst)
{
    Skriv(v->OppgittListe->lineEdit(), tekst);
    QTest::keyClick(v->OppgittListe->lineEdit(), Qt::Key_Return);
    VentPaaAnalyse();
}

}  // namespace

class Sjekk : public QObject {
    Q_OBJECT

private slots:
    void OppgittMaterialeGirDommenForstISammendraget()
    {
        TTestMiljo m;
        auto v = MedToroid(m);  // a Fair-Rite 43 core, 8 turns, on 12,7 × 7,9 × 6,35 mm
        QVERIFY(!v->HarSjekk);
        QVERIFY(!v->Sammendrag->toPlainText().contains(QStringLiteral("Oppgitt")));
        QCOMPARE(v->PermeabilitetGraf->AntBaand(), 0);

        Oppgi(v.get(), QStringLiteral("43"));
        QVERIFY(v->HarSjekk);
        QVERIFY2(ForsteLinje(v.get()).startsWith(QStringLiteral("Oppgitt Fair-Rite 43: stemmer")),
                 qPrintable(ForsteLinje(v.get())));
        // The criteria, each with its band, close the summary.
        const QString tekst = v->Sammendrag->toPlainText();
        QVERIFY(tekst.contains(QStringLiteral("Kriterier for oppgitt Fair-Rite 43:")));
        QVERIFY(tekst.contains(QStringLiteral("\u00b5i ")) && tekst.contains(QStringLiteral("bånd")));
        QVERIFY(tekst.indexOf(QStringLiteral("Kriterier for oppgitt")) > tekst.indexOf(QStringLiteral("Beste treff")));

        // The claimed material's tolerance band behind the measurement: the
        // measured µ' of a genuine core lies inside it.
        QCOMPARE(v->PermeabilitetGraf->AntBaand(), 2);
        QCPGraph* under = v->PermeabilitetGraf->BaandKant(0, false);
        QCPGraph* over = v->PermeabilitetGraf->BaandKant(0, true);
        QVERIFY(under && over && under->dataCount() > 10);
        QCPGraph* maalt = v->PermeabilitetGraf->Serie(snMu1Maalt);
        const double f = maalt->data()->at(maalt->dataCount() / 4)->key;
        const double mu = maalt->data()->at(maalt->dataCount() / 4)->value;
        bool funnet = false;
        for (int i = 1; i < under->dataCount(); ++i) {
            if (under->data()->at(i)->key < f) continue;
            QVERIFY2(under->data()->at(i)->value <= mu && mu <= over->data()->at(i)->value,
                     qPrintable(QStringLiteral("%1 MHz: %2").arg(f).arg(mu)));
            funnet = true;
            break;
        }
        QVERIFY(funnet);
        QVERIFY(over->name().contains(QStringLiteral("toleranse Fair-Rite 43")));
        // The window as the user sees it, on a small laptop's screen.
        v->Grafsider->setCurrentWidget(v->PermeabilitetGraf);
        v->resize(1366, 740);
        QTest::qWait(50);
        SjekkTekster(v.get());
        QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-sjekk.png")));

        // Another mix of the class: stemmer ikke, and what it fits instead.
        Oppgi(v.get(), QStringLiteral("61"));
        QVERIFY2(ForsteLinje(v.get()).startsWith(QStringLiteral("Oppgitt Fair-Rite 61: stemmer ikke")),
                 qPrintable(ForsteLinje(v.get())));
        QVERIFY(ForsteLinje(v.get()).contains(QStringLiteral(", ikke med 61")));

        // A claim the library does not hold: the nearest names, the box marked.
        Oppgi(v.get(), QStringLiteral("44x"));
        QVERIFY(!v->HarSjekk);
        QVERIFY2(ForsteLinje(v.get()).startsWith(QStringLiteral("Oppgitt materiale: \u00ab" "44x\u00bb er ikke")),
                 qPrintable(ForsteLinje(v.get())));
        QVERIFY(ForsteLinje(v.get()).contains(QStringLiteral("Fair-Rite 44")));
        QVERIFY(v->OppgittListe->lineEdit()->styleSheet().contains(QStringLiteral("border")));
        QCOMPARE(v->PermeabilitetGraf->AntBaand(), 0);

        // Cleared: no check, no mark.
        Oppgi(v.get(), QString());
        QVERIFY(!v->HarSjekk);
        QVERIFY(v->OppgittListe->lineEdit()->styleSheet().isEmpty());
        QVERIFY(!ForsteLinje(v.get()).startsWith(QStringLiteral("Oppgitt")));
    }

    // 43 loses about 1,5 % of µ per °C: the room's temperature moves the
    // nominal level; a text that is no temperature is marked and 25 °C used.
    void RomtemperaturenRetterNivaaet()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        Oppgi(v.get(), QStringLiteral("43"));
        const auto nominelt = [&] {
            for (const TKriterium& k : v->Sjekk.Kriterier) {
                if (k.Slag == ksNivaa) return k.Nominelt;
            }
            return 0.0;
        };
        const double ved25 = nominelt();
        QVERIFY(ved25 > 700);
        Skriv(v->TempEdit, QStringLiteral("5"));
        VentPaaAnalyse();
        QVERIFY(std::fabs(nominelt() / ved25 - 0.7) < 0.01);
        QVERIFY(v->TempEdit->styleSheet().isEmpty());
        Skriv(v->TempEdit, QStringLiteral("varmt"));
        VentPaaAnalyse();
        QCOMPARE(nominelt(), ved25);
        QVERIFY(v->TempEdit->styleSheet().contains(QStringLiteral("border")));
    }

    // A part picked from the list brings its core's dimensions.
    void DelFraListenGirKjernen()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        const int i = v->OppgittListe->findText(QStringLiteral("FT-240-43"));
        QVERIFY(i > 0);
        QVERIFY(v->OppgittListe->findText(QStringLiteral("T-37-2")) > 0);
        QVERIFY(v->OppgittListe->findText(QStringLiteral("Fair-Rite 43")) > 0);
        QVERIFY(v->OppgittListe->isEnabled());
        v->OppgittListe->setCurrentIndex(i);
        emit v->OppgittListe->activated(i);
        VentPaaAnalyse();
        QCOMPARE(v->OdEdit->text(), QStringLiteral("61,00"));
        QCOMPARE(v->IdEdit->text(), QStringLiteral("35,55"));
        QCOMPARE(v->HEdit->text(), QStringLiteral("12,70"));
        QCOMPARE(v->KjerneListe->currentText(), QStringLiteral("FT-240"));
        QVERIFY(ForsteLinje(v.get()).startsWith(QStringLiteral("Oppgitt FT-240-43 (Fair-Rite 43): ")));
    }

    // The claim is kept with the core in the archive and comes back with it.
    void OppgittFolgerKjernenIArkivet()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        Oppgi(v.get(), QStringLiteral("fair-rite 43"));
        m.Dialoger->Tekster.push_back(QStringLiteral("Pose 1"));
        v->LagreIArkivet();
        TArkiv a;
        std::string melding;
        QVERIFY(a.Aapne(v->ArkivSti(), TArkivModus::Lese, melding));
        std::vector<TArkivrad> rader;
        QVERIFY(a.Liste(rader, melding));
        QCOMPARE(int(rader.size()), 1);
        QCOMPARE(Q(rader[0].Oppgitt), QStringLiteral("Fair-Rite 43"));
        QCOMPARE(Q(rader[0].Dom), QStringLiteral("stemmer"));
        Oppgi(v.get(), QString());
        v->AapneArkivpost(rader[0].Id);
        VentPaaAnalyse();
        QCOMPARE(v->OppgittListe->currentText(), QStringLiteral("Fair-Rite 43"));
        QVERIFY(ForsteLinje(v.get()).startsWith(QStringLiteral("Oppgitt Fair-Rite 43: stemmer")));
    }

    void VeiledningenHarEnSideOmSjekken()
    {
        TTestMiljo m;
        auto v = m.Start();
        const QString html = v->VeiledningHtml();
        QVERIFY(html.contains(QStringLiteral("<h2>Sjekke en kjerne mot det den ble solgt som</h2>")));
        QVERIFY(html.contains(QStringLiteral("Neste kjerne")));
        // Its place: after the colour code, before the leads.
        QVERIFY(html.indexOf(QStringLiteral("<h2>Fargekoden</h2>")) <
                html.indexOf(QStringLiteral("<h2>Sjekke en kjerne")));
        QVERIFY(html.indexOf(QStringLiteral("<h2>Sjekke en kjerne")) <
                html.indexOf(QStringLiteral("<h2>Tilledningene (Ls)</h2>")));
    }
};

KJERNFIN_TESTKLASSE(Sjekk);
#include "test_sjekk.moc"
