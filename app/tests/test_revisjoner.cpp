// The revisions of an archive entry in the window: "Lagre tilbake i
// arkivet" asks and says what changes, an analysis without an answer is
// stored over an answer only when the user says so, and the history dialog
// lists the revisions and makes an earlier one current again, through the
// real widgets.
#include "testregister.h"
#include "vinduhjelp.h"

#include "arkiv.h"
#include "arkivside.h"
#include "tekst.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace {

// Opens the archive file afresh and read-only on each call, apart from the window, so the test
// compares what is on disk and not what the window holds in memory. A failure in opening or
// reading only prints the message; the post is returned anyway, and it is up to the caller's
// comparison to fail.
TArkivpost Hent(const QString& fil, std::int64_t id)
{
    TArkiv a;
    std::string melding;
    TArkivpost p;
    if (!a.Aapne(Sti(fil), TArkivModus::Lese, melding) || !a.Hent(id, p, melding)) {
        qWarning("%s", melding.c_str());
    }
    return p;
}

// Works like Hent, but for the revisions of one entry. If the file can't be opened the list comes
// back empty, so a caller that expects 1, 2 or 3 revisions fails on the count.
std::vector<TArkivRevisjon> Historikk(const QString& fil, std::int64_t id)
{
    TArkiv a;
    std::string melding;
    std::vector<TArkivRevisjon> r;
    if (!a.Aapne(Sti(fil), TArkivModus::Lese, melding) || !a.Historikk(id, r, melding)) {
        qWarning("%s", melding.c_str());
    }
    return r;
}

// Ctrl+Shift+K goes to the main window, while plain Ctrl+K in the tests stores a new entry. The
// dialogs it raises take their answers from the queues in m.Dialoger, so an answer must be pushed
// before this call.
void LagreTilbake(TMainForm* v)
{
    QTest::keyClick(v, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each slot builds its own TTestMiljo.
// The class is declared in a .cpp file, so its .moc file has to be included after it, at the end.
class Revisjoner : public QObject {
    Q_OBJECT

private slots:
    // One long scenario on entry 1, where each stage builds on the archive the previous one left.
    // Revision 1 has N = 2 with S11, revision 2 has N = 1, revision 3 has N = 8 with S21 and no
    // answer, and revision 4 is revision 1 brought back. A failed check returns from the slot, so
    // the later stages don't run.
    void LagreTilbakeSpoerOgHistorikkenGjorEnTidligereGjeldende()
    {
        TTestMiljo m;
        auto v = m.Start({QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p")});
        v->resize(1366, 768);
        v->show();
        SkrivFt37Kjernen(v.get());
        VentPaaAnalyse();
        const QString arkivfil = m.AppData() + QStringLiteral("/Kjernfin/kjernearkiv.sqlite");
        // The name the store dialog will be given; it has to be queued before the key press that
        // opens the dialog.
        m.Dialoger->Tekster.push_back(QStringLiteral("Skuff 2"));
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        const TArkivpost foerste = Hent(arkivfil, 1);
        QCOMPARE(foerste.Svar.Familie, std::string("Fair-Rite 43"));
        // Built from the stored entry instead of written out, so the checks below follow the
        // certainty the analysis gave. The same text is expected in the questions, the history
        // table and the status line.
        const QString svar1 = QStringLiteral("%1 (%2)").arg(Q(foerste.Svar.Beste), Q(foerste.Svar.Sikkerhet));

        // N = 1: the question says what changes, the turn check too; no
        // keeps the entry as it was.
        Skriv(v->NEdit, QStringLiteral("1"));
        VentPaaAnalyse();
        m.Dialoger->Svar.push_back(false);
        LagreTilbake(v.get());
        // Exactly one confirmation so far also shows that storing the new entry with Ctrl+K asked
        // for none.
        QCOMPARE(int(m.Dialoger->Bekreftelser.size()), 1);
        const QString spoersmaal = m.Dialoger->Bekreftelser.back();
        QVERIFY2(spoersmaal.startsWith(QStringLiteral("Lagre tilbake i kjerne 1 «Skuff 2»? Dette endres:\n"
                                                      "Kjerne: 9,55 × 4,75 × 3,2 mm (uendret)\nN: 2 → 1\n"
                                                      "Målemåte: S11 refleksjon (toroiden direkte på port 1) "
                                                      "(uendret)\nSvar: ") +
                                       svar1 + QStringLiteral(" → ")),
                 qPrintable(spoersmaal));
        QVERIFY2(spoersmaal.contains(QStringLiteral("\nVindingssjekken: Antall vindinger ser feil ut: målingen "
                                                    "passer mye bedre med N = 2 enn med N = 1.")),
                 qPrintable(spoersmaal));
        QVERIFY(spoersmaal.contains(QStringLiteral("(revisjon 1) tas vare på")));
        // The same measurement with another N gives another family: the turns decide.
        QVERIFY2(spoersmaal.contains(QStringLiteral("\nSamme måling med N = 2: ") + svar1 +
                                     QStringLiteral(", med N = 1: ")),
                 qPrintable(spoersmaal));
        // After a no, both the entry and its history are read back: N is still 2 and no revision
        // was added.
        QCOMPARE(Hent(arkivfil, 1).Inndata.N, std::string("2"));
        QCOMPARE(int(Historikk(arkivfil, 1).size()), 1);
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral("Ikke lagret")),
                 qPrintable(v->statusBar()->currentMessage()));
        // Yes: stored as revision 2, the status line with the turn check.
        LagreTilbake(v.get());
        // No answer was queued for this save, and the entry is expected to change: with an empty
        // queue the confirmation counts as yes. The later stages rely on this too.
        QCOMPARE(Hent(arkivfil, 1).Inndata.N, std::string("1"));
        QCOMPARE(int(Historikk(arkivfil, 1).size()), 2);
        QVERIFY2(v->statusBar()->currentMessage().startsWith(
                     QStringLiteral("Kjerne 1 «Skuff 2» er oppdatert i arkivet (revisjon 2): ")),
                 qPrintable(v->statusBar()->currentMessage()));
        QVERIFY2(v->statusBar()->currentMessage().contains(QStringLiteral(" – Antall vindinger ser feil ut")),
                 qPrintable(v->statusBar()->currentMessage()));

        // S21 serie and N = 8 give no answer: not over the answer unless
        // the separate question is answered yes; closed or no keeps it.
        v->MaateListe->setCurrentIndex(0);
        Skriv(v->NEdit, QStringLiteral("8"));
        VentPaaAnalyse();
        // Precondition for the next stage: the analysis has no answer, seen either as an empty
        // result list or as a summary without a best match.
        QVERIFY(v->Resultater.empty() || !v->Sammendrag->toPlainText().contains(QStringLiteral("Beste treff")));
        // The answer of revision 2. It must not be empty, or there would be no answer for the
        // separate question to protect.
        const std::string svar2 = Hent(arkivfil, 1).Svar.Beste;
        QVERIFY(!svar2.empty());
        // For -1 nothing is queued, which stands for a closed dialog; 0 is the choice that
        // declines. Both must leave revision 2 current.
        for (int valg : {-1, 0}) {
            if (valg >= 0) m.Dialoger->Valg.push_back(valg);
            // Counted before the save, so the check for one more shows that each attempt raises
            // the question exactly once.
            const int spurt = int(m.Dialoger->Spoersmaal.size());
            LagreTilbake(v.get());
            QCOMPARE(int(m.Dialoger->Spoersmaal.size()), spurt + 1);
            QVERIFY2(m.Dialoger->Spoersmaal.back().startsWith(
                         QStringLiteral("Den nye analysen har ikke noe svar, men kjerne 1 «Skuff 2» har svaret ")),
                     qPrintable(m.Dialoger->Spoersmaal.back()));
            // The change is reckoned from the current revision, so it reads 1 → 8 and not 2 → 8
            // from revision 1.
            QVERIFY(m.Dialoger->Bekreftelser.back().contains(QStringLiteral("\nN: 1 → 8\n")));
            QCOMPARE(Hent(arkivfil, 1).Svar.Beste, svar2);
            QCOMPARE(Hent(arkivfil, 1).Inndata.N, std::string("1"));
            QCOMPARE(int(Historikk(arkivfil, 1).size()), 2);
        }
        // Choice 1 accepts storing without an answer, which gives revision 3 with an empty Beste.
        m.Dialoger->Valg.push_back(1);
        LagreTilbake(v.get());
        TArkivpost uten = Hent(arkivfil, 1);
        QCOMPARE(uten.Svar.Beste, std::string());
        QCOMPARE(uten.Inndata.N, std::string("8"));
        QCOMPARE(uten.Inndata.Maate, 0);
        QCOMPARE(int(Historikk(arkivfil, 1).size()), 3);

        // The history from the archive's window (Ctrl+Shift+A): three
        // revisions, the last current; revision 1 made current again.
        QTest::keyClick(v.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(v->ArkivSide->isVisible());
        QTableView* liste = v->ArkivTabell;
        // visualRect gives viewport coordinates, so the click must go to the viewport and not to
        // the table itself. It selects the entry whose history the button opens.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualRect(liste->model()->index(0, 1)).center());
        QTest::mouseClick(v->ArkivHistorikkKnapp, Qt::LeftButton);
        // The click returns with the dialog still open, and the test goes on to drive its widgets
        // directly.
        QVERIFY(v->HistorikkVindu);
        QDialog* d = v->HistorikkVindu;
        QVERIFY(d->isVisible());
        QCOMPARE(d->parentWidget(), static_cast<QWidget*>(v->ArkivSide));
        QCOMPARE(d->windowTitle(), QStringLiteral("Historikk for kjerne 1 «Skuff 2»"));
        QTableWidget* t = v->HistorikkTabell;
        // Rows run from the oldest revision to the newest, so revision n is in row n - 1. Of the
        // columns checked, 4 holds N, 5 the method and 6 the answer.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(Celle(t, 0, 0), QStringLiteral("1"));
        QCOMPARE(Celle(t, 0, 2), QStringLiteral("lagret"));
        QCOMPARE(Celle(t, 0, 4), QStringLiteral("2"));
        QCOMPARE(Celle(t, 0, 6), svar1);
        QVERIFY(Celle(t, 1, 6).contains(QStringLiteral(" – Antall vindinger ser feil ut")));
        QCOMPARE(Celle(t, 2, 0), QStringLiteral("3 (gjeldende)"));
        QCOMPARE(Celle(t, 2, 4), QStringLiteral("8"));
        QCOMPARE(Celle(t, 2, 5), QStringLiteral("S21 serie gjennom (Q7ZRV, anbefalt)"));
        QCOMPARE(Celle(t, 2, 6), QStringLiteral("–"));
        // The current one cannot be made current; another one can.
        QVERIFY(!v->HistorikkTilbakeKnapp->isEnabled());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(0, 1)).center());
        QCOMPARE(t->currentRow(), 0);
        QVERIFY(v->HistorikkTilbakeKnapp->isEnabled());
        QVERIFY(v->HistorikkSammendrag->toPlainText().contains(QStringLiteral("Beste treff: Fair-Rite 43")));
        // Lets the event loop handle pending layout and paint events before the geometry is
        // checked and the picture taken.
        QTest::qWait(50);
        // On a 1366 × 768 screen (ctest's Vindu.Revisjoner) every column is in view.
        QVERIFY(d->screen()->availableGeometry().contains(d->frameGeometry()));
        // On a narrower screen the table may need its scroll bar, so the check applies only from
        // 1366 pixels up.
        if (d->screen()->availableGeometry().width() >= 1366) {
            QVERIFY(!t->horizontalScrollBar()->isVisible());
        }
        SjekkTekster(d);
        QVERIFY(d->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-historikk.png")));
        // Asked first: no changes nothing.
        m.Dialoger->Svar.push_back(false);
        QTest::mouseClick(v->HistorikkTilbakeKnapp, Qt::LeftButton);
        QVERIFY2(m.Dialoger->Bekreftelser.back().startsWith(
                     QStringLiteral("Gjøre revisjon 1 av kjerne 1 «Skuff 2» gjeldende igjen? Dette endres:\n")),
                 qPrintable(m.Dialoger->Bekreftelser.back()));
        // The direction is from the current revision to the chosen one: N goes from 8 in revision
        // 3 to 2 in revision 1. An absent answer is shown as a dash.
        QVERIFY(m.Dialoger->Bekreftelser.back().contains(QStringLiteral("\nN: 8 → 2\nMålemåte: S21 serie")));
        QVERIFY(m.Dialoger->Bekreftelser.back().contains(QStringLiteral("\nSvar: – → ") + svar1));
        QCOMPARE(int(Historikk(arkivfil, 1).size()), 3);
        // The queued no was used up by the previous click, so this one is confirmed.
        QTest::mouseClick(v->HistorikkTilbakeKnapp, Qt::LeftButton);
        const TArkivpost tilbake = Hent(arkivfil, 1);
        QCOMPARE(tilbake.Inndata.N, std::string("2"));
        QCOMPARE(tilbake.Inndata.Maate, 1);
        QCOMPARE(tilbake.Svar.Beste, foerste.Svar.Beste);
        QCOMPARE(tilbake.Svar.Sammendrag, foerste.Svar.Sammendrag);
        // Comparing the points in their blob form covers the whole measurement in one check.
        QCOMPARE(PunkterTilBlob(tilbake.Punkter), PunkterTilBlob(foerste.Punkter));
        // Going back adds a revision instead of removing the later ones, so three rows become
        // four. The open dialog must refill the same table widget, since t still points to it.
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(Celle(t, 3, 0), QStringLiteral("4 (gjeldende)"));
        QCOMPARE(Celle(t, 3, 2), QStringLiteral("tilbake til revisjon 1"));
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral(
                     "Kjerne 1 «Skuff 2» er satt tilbake til revisjon 1 (ny revisjon 4): ") + svar1),
                 qPrintable(v->statusBar()->currentMessage()));
        // The list follows.
        QCOMPARE(liste->model()->index(0, TArkivModell::kKjerne).data().toString(),
                 QStringLiteral("9,55 × 4,75 × 3,2 mm, N = 2"));
        d->close();

        // A new entry's status line carries the turn check too.
        v->ArkivSide->close();
        // The shortcut below needs the main window active again after the dialog and the archive
        // window have closed, so the test waits for that before typing.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        v->MaateListe->setCurrentIndex(1);
        Skriv(v->NEdit, QStringLiteral("1"));
        VentPaaAnalyse();
        m.Dialoger->Tekster.push_back(QStringLiteral("Skuff 3"));
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        // The new entry is number 2 although entry 1 has four revisions: revisions don't use up
        // entry numbers.
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral("Lagret som kjerne 2 «Skuff 3»")),
                 qPrintable(v->statusBar()->currentMessage()));
        QVERIFY2(v->statusBar()->currentMessage().contains(QStringLiteral(" – Antall vindinger ser feil ut")),
                 qPrintable(v->statusBar()->currentMessage()));
    }

    // With no row selected the button must open no history dialog but a message, owned by the
    // archive window the user is working in.
    void HistorikkUtenValgtKjerneSierHva()
    {
        TTestMiljo m;
        auto v = m.Start();
        v->VisArkivet();
        QTest::mouseClick(v->ArkivHistorikkKnapp, Qt::LeftButton);
        QVERIFY(!v->HistorikkVindu);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, QStringLiteral("Velg en kjerne i arkivlisten for å se historikken."));
        QCOMPARE(m.Dialoger->Bokser.back().Eier, static_cast<QWidget*>(v->ArkivSide));
    }
};

KJERNFIN_TESTKLASSE(Revisjoner);
#include "test_revisjoner.moc"
