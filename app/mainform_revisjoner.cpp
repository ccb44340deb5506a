// The revisions of an archive entry in the window: "Lagre tilbake i
// arkivet" asks first and says what changes, and the entry's history in a
// dialog, from which an earlier revision is made current again. The rules
// (what a revision holds, what changes, when an answer would be lost) live
// in arkiv/.
#include "mainform.h"

#include "arkiv.h"
#include "arkivanalyse.h"
#include "arkivside.h"
#include "revisjonstekst.h"
#include "tekst.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

namespace {

// Each line gets its newline in front, so the result can be joined straight onto a question's
// heading: "a" and "b" give a newline, a, a newline, b. An empty list gives an empty string.
QString Linjer(const std::vector<std::string>& linjer)
{
    QString t;
    for (const std::string& l : linjer) t += QStringLiteral("\n") + Q(l);
    return t;
}

// Takes the last element of the history as the newest revision. A failed read and an empty history
// both give 0, and the reason is dropped, because the number is only put into texts for the user.
int SisteRevisjon(TArkiv& arkiv, std::int64_t id)
{
    std::vector<TArkivRevisjon> r;
    std::string melding;
    return arkiv.Historikk(id, r, melding) && !r.empty() ? r.back().Nr : 0;
}

}  // namespace

// Works on two copies of the entry: the stored one is kept for comparison, the other takes the
// window's data and is analysed again. The questions come after the analysis, since they describe
// its outcome, and Oppdater is reached only when they are answered with yes.
void TMainForm::LagreTilbakeIArkivet()
{
    // An id of 0 stands for no entry to save back to; that and an empty measurement end the call
    // without a message.
    if (ArkivId == 0 || Punkter.empty()) return;
    TArkiv arkiv;
    std::string melding;
    TArkivpost gammel;
    // Hent runs only when Aapne succeeded, so the message shown is that of the step that failed.
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Skrive, melding) || !arkiv.Hent(ArkivId, gammel, melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    // Starting from the stored entry carries over what is not set below, such as the label shown
    // in the texts. gammel must stay unchanged, as both the list of changes and the check for a
    // lost answer compare against it.
    TArkivpost post = gammel;
    post.Inndata = LesInndataTekster();
    // Derived from post.Inndata, so the inputs have to be assigned first.
    post.Kjerne = StandardKjerneNavn(Kjerner, post.Inndata);
    post.Oppgitt = OppgittForArkivet();
    post.Punkter = Punkter;
    post.AndreVikling = AndreViklingForArkivet();
    // Runs after all the inputs above are in place; the answer it leaves in post is the one
    // compared with the stored answer further down.
    AnalyserPost(post, Materialer, Kjerner);

    // What changes, before anything is replaced; the entry as it is stays
    // as a revision of its own.
    const int naa = SisteRevisjon(arkiv, ArkivId);
    // Each arg chain belongs to the literal just before it and is finished before the + joins the
    // parts, so a percent sign in the lines of changes is not taken for a placeholder. The label
    // is filled in last for the same reason.
    const QString hva = QStringLiteral("Lagre tilbake i kjerne %1 «%2»? Dette endres:")
                            .arg(ArkivId)
                            .arg(Q(gammel.Etikett)) +
                        Linjer(Endringslinjer(gammel, post)) +
                        QStringLiteral("\n\nDet som står i arkivet nå (revisjon %1) tas vare på og kan "
                                       "hentes tilbake med Historikk … i arkivvinduet.")
                            .arg(naa);
    if (!Dialog().Bekreft(this, hva)) {
        VisStatus(QStringLiteral("Ikke lagret: kjerne %1 «%2» er som før.").arg(ArkivId).arg(Q(gammel.Etikett)));
        return;
    }
    // An analysis without an answer over one with an answer only when the
    // user says so, in a question of its own; no is the default.
    if (MisterSvar(gammel.Svar, post.Svar)) {
        const int valg = Dialog().Velg(
            this,
            QStringLiteral("Den nye analysen har ikke noe svar, men kjerne %1 «%2» har svaret %3 i "
                           "arkivet.\n\nVil du likevel lagre analysen uten svar over det? Svaret blir "
                           "liggende i historikken.")
                .arg(ArkivId)
                .arg(Q(gammel.Etikett), Q(SvarKort(gammel.Svar))),
            {QStringLiteral("Nei, behold svaret"), QStringLiteral("Ja, lagre uten svar")});
        // Only index 1, the second choice, goes on to save; every other return value keeps the
        // stored answer.
        if (valg != 1) {
            VisStatus(QStringLiteral("Ikke lagret: kjerne %1 «%2» beholder svaret %3.")
                          .arg(ArkivId)
                          .arg(Q(gammel.Etikett), Q(SvarKort(gammel.Svar))));
            return;
        }
    }
    if (!arkiv.Oppdater(post, melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    // The revision number is read again here, because naa was taken before the update.
    VisStatus(QStringLiteral("Kjerne %1 «%2» er oppdatert i arkivet (revisjon %3): %4.")
                  .arg(post.Id)
                  .arg(Q(post.Etikett))
                  .arg(SisteRevisjon(arkiv, post.Id))
                  .arg(Q(SvarMedVindingssjekk(post.Svar))));
    OppdaterArkivliste();
}

void TMainForm::ByggHistorikkKnapp(QBoxLayout* linje)
{
    ArkivHistorikkKnapp = new QPushButton(QStringLiteral("Historikk …"), ArkivSide);
    ArkivHistorikkKnapp->setToolTip(QStringLiteral("Hver analyse av kjernen som er lagret: se dem, og gjør "
                                                   "en tidligere gjeldende igjen."));
    linje->addWidget(ArkivHistorikkKnapp);
    connect(ArkivHistorikkKnapp, &QPushButton::clicked, this, [this] { VisArkivhistorikk(); });
}

// Reads everything from the archive first, then builds the dialog around members rather than
// locals: the dialog outlives this call, and its handlers look up HistorikkId and
// HistorikkRevisjoner when the user clicks.
void TMainForm::VisArkivhistorikk()
{
    // The entry selected in the list goes before the one open in the window; the message comes
    // only when both are 0.
    std::int64_t id = ValgtArkivId();
    if (id == 0) id = ArkivId;
    if (id == 0) {
        Dialog().Melding(ArkivEier(), TBoksType::Informasjon,
                         QStringLiteral("Velg en kjerne i arkivlisten for å se historikken."));
        return;
    }
    TArkiv arkiv;
    std::string melding;
    std::vector<TArkivRevisjon> revisjoner;
    TArkivpost post;
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Lese, melding) || !arkiv.Historikk(id, revisjoner, melding) ||
        !arkiv.Hent(id, post, melding)) {
        Dialog().Melding(ArkivEier(), TBoksType::Feil, Q(melding));
        return;
    }
    // Closed only after the reads have succeeded, so a failed read leaves a history already open,
    // and the members behind it, as they were.
    if (HistorikkVindu) HistorikkVindu->close();
    HistorikkId = id;
    HistorikkRevisjoner = std::move(revisjoner);

    // Over the archive's window when it is shown.
    auto* d = new QDialog(ArkivEier());
    d->setObjectName(QStringLiteral("Historikk"));
    // The table, the summary and the button are children of the dialog and are deleted with it, so
    // the members pointing to them may be used only while it exists.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Historikk for kjerne %1 «%2»").arg(id).arg(Q(post.Etikett)));
    auto* lag = new QVBoxLayout(d);
    auto* forklaring = new QLabel(
        QStringLiteral("Hver analyse av kjernen er en revisjon. Den siste er gjeldende; en tidligere "
                       "gjøres gjeldende igjen som en ny revisjon, så ingenting går tapt."),
        d);
    forklaring->setWordWrap(true);
    lag->addWidget(forklaring);
    HistorikkTabell = new QTableWidget(d);
    HistorikkTabell->setColumnCount(8);
    HistorikkTabell->setHorizontalHeaderLabels({QStringLiteral("Rev."), QStringLiteral("Tid"),
                                                QStringLiteral("Hva"), QStringLiteral("Kjerne"),
                                                QStringLiteral("N"), QStringLiteral("Målemåte"),
                                                QStringLiteral("Svar"), QStringLiteral("Bibliotek")});
    HistorikkTabell->setSelectionBehavior(QAbstractItemView::SelectRows);
    HistorikkTabell->setSelectionMode(QAbstractItemView::SingleSelection);
    HistorikkTabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HistorikkTabell->verticalHeader()->hide();
    HistorikkTabell->horizontalHeader()->setStretchLastSection(true);
    lag->addWidget(HistorikkTabell, 2);
    HistorikkSammendrag = new QPlainTextEdit(d);
    HistorikkSammendrag->setReadOnly(true);
    lag->addWidget(HistorikkSammendrag, 1);
    auto* knapper = new QDialogButtonBox(d);
    // ActionRole emits neither accepted nor rejected, so the dialog stays open during the
    // questions and can be filled again afterwards.
    HistorikkTilbakeKnapp = knapper->addButton(QStringLiteral("Gjør gjeldende igjen …"),
                                               QDialogButtonBox::ActionRole);
    knapper->addButton(QStringLiteral("Lukk"), QDialogButtonBox::RejectRole);
    lag->addWidget(knapper);
    connect(knapper, &QDialogButtonBox::rejected, d, &QDialog::reject);
    // A table row is used directly as an index into HistorikkRevisjoner, which holds only while
    // the rows keep the order FyllHistorikk gives them; sorting the table would break it. The
    // range check also covers -1, no current row. The button is off for the revision that is
    // already current.
    connect(HistorikkTabell, &QTableWidget::itemSelectionChanged, this, [this] {
        const int rad = HistorikkTabell->currentRow();
        const bool gyldig = rad >= 0 && rad < static_cast<int>(HistorikkRevisjoner.size());
        HistorikkTilbakeKnapp->setEnabled(gyldig && !HistorikkRevisjoner[static_cast<std::size_t>(rad)].Gjeldende);
        HistorikkSammendrag->setPlainText(
            gyldig ? Q(HistorikkRevisjoner[static_cast<std::size_t>(rad)].Svar.Sammendrag) : QString());
    });
    // Passes the revision's number and not its row, since GjorRevisjonGjeldende reads the history
    // anew and searches by number.
    connect(HistorikkTilbakeKnapp, &QPushButton::clicked, this, [this] {
        const int rad = HistorikkTabell->currentRow();
        if (rad < 0 || rad >= static_cast<int>(HistorikkRevisjoner.size())) return;
        GjorRevisjonGjeldende(HistorikkId, HistorikkRevisjoner[static_cast<std::size_t>(rad)].Nr);
    });
    HistorikkVindu = d;
    // Comes after the connections, because the row it selects at the end makes the handler above
    // fill the summary and set the button.
    FyllHistorikk();
    // Room for the columns, within the screen (1366 × 768 and smaller).
    QSize stoerrelse(1180, 560);
    // boundedTo takes the smaller value in each direction. With 1366 × 768 available the limit is
    // 1326 × 688 and the size stays 1180 × 560; with 1024 × 600 it becomes 984 × 520.
    if (const QScreen* skjerm = d->screen()) {
        stoerrelse = stoerrelse.boundedTo(skjerm->availableGeometry().size() - QSize(40, 80));
    }
    d->resize(stoerrelse);
    // open() returns at once, and the local arkiv ends with this method; making a revision current
    // therefore opens the archive again.
    d->open();
}

void TMainForm::FyllHistorikk()
{
    // Keeps the selection handler from running while the rows are being replaced.
    QSignalBlocker blokk(HistorikkTabell);
    HistorikkTabell->clearContents();
    HistorikkTabell->setRowCount(static_cast<int>(HistorikkRevisjoner.size()));
    for (std::size_t i = 0; i < HistorikkRevisjoner.size(); ++i) {
        const TArkivRevisjon& r = HistorikkRevisjoner[i];
        // The order must match the eight column headers set in VisArkivhistorikk, and the width
        // limits below count on positions 5 and 6. A time shorter than 16 characters is taken
        // whole.
        const QStringList celler = {
            r.Gjeldende ? QStringLiteral("%1 (gjeldende)").arg(r.Nr) : QString::number(r.Nr),
            Q(r.Tid.substr(0, 16)),
            Q(RevisjonsgrunnTekst(r.Grunn, r.FraNr)),
            Q(KjerneUtenN(r.Kjerne, r.Inndata)),
            Q(NTekst(r.Inndata, r.HarAndre ? r.Andre.N : std::string())),
            Q(MaalemaateTekster[static_cast<std::size_t>(MaateFraIndeks(r.Inndata.Maate))]),
            Q(SvarMedVindingssjekk(r.Svar)),
            Q(r.Svar.Bibliotek.empty() ? std::string("\xE2\x80\x93") : r.Svar.Bibliotek),
        };
        for (int k = 0; k < celler.size(); ++k) {
            auto* celle = new QTableWidgetItem(celler[k]);
            celle->setToolTip(celler[k]);
            if (r.Gjeldende) {
                QFont f = celle->font();
                f.setBold(true);
                celle->setFont(f);
            }
            HistorikkTabell->setItem(static_cast<int>(i), k, celle);
        }
    }
    // Has to come before the limits, which read the widths it sets: an answer column of 500 is cut
    // to 330, one of 200 stays.
    HistorikkTabell->resizeColumnsToContents();
    // The answer and its turn check may be long: the column gets what is
    // left, the rest is in the tip and under the table.
    HistorikkTabell->setColumnWidth(5, std::min(HistorikkTabell->columnWidth(5), 170));
    HistorikkTabell->setColumnWidth(6, std::min(HistorikkTabell->columnWidth(6), 330));
    if (!HistorikkRevisjoner.empty()) {
        // Signals must be on again before the selection, or the summary and the button would not
        // follow the newest row.
        blokk.unblock();
        HistorikkTabell->selectRow(static_cast<int>(HistorikkRevisjoner.size()) - 1);
    }
}

// Shows what would change on a copy, asks, and leaves the actual change to TilbakeTil. It trusts
// neither the dialog's list nor its row, but reads the entry and its revisions again.
void TMainForm::GjorRevisjonGjeldende(std::int64_t id, int nr)
{
    // The questions over the history when it is open.
    QWidget* eier = HistorikkVindu ? static_cast<QWidget*>(HistorikkVindu) : ArkivEier();
    TArkiv arkiv;
    std::string melding;
    TArkivpost naa;
    std::vector<TArkivRevisjon> revisjoner;
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Skrive, melding) || !arkiv.Hent(id, naa, melding) ||
        !arkiv.Historikk(id, revisjoner, melding)) {
        Dialog().Melding(eier, TBoksType::Feil, Q(melding));
        return;
    }
    const auto r = std::find_if(revisjoner.begin(), revisjoner.end(),
                                [nr](const TArkivRevisjon& x) { return x.Nr == nr; });
    if (r == revisjoner.end()) {
        Dialog().Melding(eier, TBoksType::Feil,
                         QStringLiteral("Kjerne %1 har ingen revisjon %2.").arg(id).arg(nr));
        return;
    }
    // Only a preview for the question; TilbakeTil gets the id and the number, not this copy.
    TArkivpost tidligere = naa;
    BrukRevisjon(*r, tidligere);
    if (!Dialog().Bekreft(eier, QStringLiteral("Gjøre revisjon %1 av kjerne %2 «%3» gjeldende igjen? "
                                               "Dette endres:")
                                        .arg(nr)
                                        .arg(id)
                                        .arg(Q(naa.Etikett)) +
                                    Linjer(Endringslinjer(naa, tidligere)) +
                                    QStringLiteral("\n\nDet gjeldende nå (revisjon %1) blir liggende i "
                                                   "historikken.")
                                        .arg(revisjoner.back().Nr))) {
        return;
    }
    TArkivpost post;
    // The history is read again so that its last element is the new revision. This refills
    // revisjoner, so the iterator r must not be used from here on.
    if (!arkiv.TilbakeTil(id, nr, post, melding) || !arkiv.Historikk(id, revisjoner, melding)) {
        Dialog().Melding(eier, TBoksType::Feil, Q(melding));
        return;
    }
    // Nothing here reloads the window's own measurement, so the user is told to open the entry
    // again when it is the one in the window.
    VisStatus(QStringLiteral("Kjerne %1 «%2» er satt tilbake til revisjon %3 (ny revisjon %4): %5.%6")
                  .arg(id)
                  .arg(Q(post.Etikett))
                  .arg(nr)
                  .arg(revisjoner.back().Nr)
                  .arg(Q(SvarMedVindingssjekk(post.Svar)),
                       ArkivId == id ? QStringLiteral(" Åpne den på nytt for å se den i vinduet.")
                                     : QString()));
    // The open dialog may show another entry, and is then left alone. The list is moved away here,
    // so this has to follow the status text that reads its last element.
    if (HistorikkVindu && HistorikkId == id) {
        HistorikkRevisjoner = std::move(revisjoner);
        FyllHistorikk();
    }
    OppdaterArkivliste();
}
