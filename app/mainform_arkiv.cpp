// The core archive in the window: storing the measurement with its inputs
// and answer, the archive's own window that lists, finds, opens and deletes
// cores, analyses them all again and exports them. The archive's rules live
// in arkiv/; the window only asks and shows.
#include "mainform.h"

#include "arkiv.h"
#include "arkivanalyse.h"
#include "revisjonstekst.h"
#include "arkivside.h"
#include "kjernetype.h"
#include "tekst.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The files of a source text that names one Touchstone file.
std::vector<std::string> FilerIKilde(const QString& kilde)
{
    // The ending alone decides, in either letter case: "Skuff2.S1P" gives a list of that one name,
    // while a text with any other ending gives an empty list. The file itself is not looked up.
    if (kilde.endsWith(QStringLiteral(".s1p"), Qt::CaseInsensitive) ||
        kilde.endsWith(QStringLiteral(".s2p"), Qt::CaseInsensitive)) {
        return {U(kilde)};
    }
    return {};
}

}  // namespace

// Gathers what the window holds right now into a new entry. Id, label and answer are not set here:
// LagreIArkivet adds the label and has AnalyserPost run on the entry before it is stored.
TArkivpost TMainForm::ArkivpostNaa() const
{
    TArkivpost post;
    post.Inndata = LesInndataTekster();
    // The core name is worked out from the inputs just read, so Inndata must be filled first.
    post.Kjerne = StandardKjerneNavn(Kjerner, post.Inndata);
    post.Kilde = U(Kildetekst);
    post.Filer = FilerIKilde(Kildetekst);
    post.Analysator = LiveAnalysator;
    post.Fastvare = LiveFastvare;
    post.Kalibrering = LiveKalibrering;
    post.Tid = U(Naa().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    post.Oppgitt = OppgittForArkivet();
    post.Punkter = Punkter;
    post.AndreVikling = AndreViklingForArkivet();
    return post;
}

// Built anew from Innstillingsmappe at each call. Every opening of the archive in these methods
// goes through here, so reading, writing and the path shown under the list agree.
std::filesystem::path TMainForm::ArkivSti() const
{
    return StandardArkivfil(Sti(Innstillingsmappe));
}

void TMainForm::ByggArkivmeny(QMenu* fil)
{
    QAction* lagre = fil->addAction(QStringLiteral("Lagre i ar&kivet …"), this, [this] { LagreIArkivet(); });
    lagre->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    LagreTilbakeHandling = fil->addAction(QStringLiteral("Lagre &tilbake i arkivet"), this,
                                          [this] { LagreTilbakeIArkivet(); });
    LagreTilbakeHandling->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    // There is nothing to save back to until an entry is stored or opened. LagreIArkivet and
    // AapneArkivpost enable this, and SlettValgtArkivpost disables it again when the open entry is
    // the one deleted.
    LagreTilbakeHandling->setEnabled(false);
    fil->addAction(QStringLiteral("&Importer mappe …"), this, [this] { ImporterMappe(); });
    ArkivHandling = fil->addAction(QStringLiteral("&Vis arkivet …"), this, [this] { VisArkivet(); });
    ArkivHandling->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
}

// ArkivSide must exist before the rest, since the widgets made here take it as their parent and
// are deleted with it. The path is handed over as a function, so it is worked out when asked for
// and not fixed at start.
void TMainForm::ByggArkivside(QTabWidget* sider)
{
    // Its own window, opened beside the charts and from the menu.
    ArkivSide = new TArkivside([this] { return ArkivSti(); }, this);
    ByggArkivvindu(sider);
    auto* lag = new QVBoxLayout(ArkivSide);
    auto* linje = new QHBoxLayout;
    ArkivSok = new QLineEdit(ArkivSide);
    ArkivSok->setPlaceholderText(QStringLiteral("Søk i etikett, merknad, kjerne, treff …"));
    ArkivSok->setClearButtonEnabled(true);
    linje->addWidget(ArkivSok, 1);
    ArkivAapneKnapp = new QPushButton(QStringLiteral("Åpne"), ArkivSide);
    ArkivSlettKnapp = new QPushButton(QStringLiteral("Slett …"), ArkivSide);
    ArkivAnalyserKnapp = new QPushButton(QStringLiteral("Analyser alle på nytt"), ArkivSide);
    ArkivEksporterKnapp = new QPushButton(QStringLiteral("Eksporter …"), ArkivSide);
    ArkivImporterKnapp = new QPushButton(QStringLiteral("Importer mappe …"), ArkivSide);
    connect(ArkivImporterKnapp, &QPushButton::clicked, this, [this] { ImporterMappe(); });
    for (QPushButton* k : {ArkivAapneKnapp, ArkivSlettKnapp, ArkivAnalyserKnapp, ArkivImporterKnapp,
                           ArkivEksporterKnapp}) {
        linje->addWidget(k);
    }
    ByggHistorikkKnapp(linje);
    lag->addLayout(linje);

    ArkivModell = new TArkivModell(ArkivSide);
    ArkivFilter = new TArkivFilter(ArkivSide);
    // The table shows the filter and the filter reads the model, so a row number in the table is
    // not a row number in the model. ValgtArkivId translates between them.
    ArkivFilter->setSourceModel(ArkivModell);
    // Sorting goes by the model's own sort role instead of the displayed text, which is what a
    // proxy model compares by default.
    ArkivFilter->setSortRole(TArkivModell::SorteringsRolle);
    ArkivTabell = new TArkivtabell(ArkivSide);
    ArkivTabell->setModel(ArkivFilter);
    ArkivTabell->setSortingEnabled(true);
    ArkivTabell->sortByColumn(TArkivModell::kId, Qt::AscendingOrder);
    ArkivTabell->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most can be selected; ValgtArkivId relies on this when it takes only the first
    // selected row.
    ArkivTabell->setSelectionMode(QAbstractItemView::SingleSelection);
    ArkivTabell->verticalHeader()->hide();
    ArkivTabell->verticalHeader()->setDefaultSectionSize(ArkivTabell->fontMetrics().height() + 6);
    OrdneArkivtabellen();
    lag->addWidget(ArkivTabell, 1);
    ArkivEtikett = new QLabel(ArkivSide);
    ArkivEtikett->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ByggArkivbunn(lag);

    connect(ArkivSok, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The filter must take the new text before the label is made, since the label counts the
        // rows that are left: 3 hits among 40 cores read "3 av 40 kjerner".
        ArkivFilter->SettSok(t);
        // The path is put in last, because each arg() replaces the lowest place marker left in the
        // text, and a "%2" within a folder name would otherwise be taken for one.
        ArkivEtikett->setText(QStringLiteral("%1 av %2 kjerner – %3")
                                  .arg(ArkivFilter->rowCount())
                                  .arg(ArkivModell->rowCount())
                                  .arg(QDir::toNativeSeparators(Tekst(ArkivSti()))));
    });
    // A double-click on a label or a note edits it; elsewhere it opens the entry.
    connect(ArkivTabell, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The index comes from the table and so belongs to the filter; it is the filter that must
        // be asked for the flags, not the model behind it.
        if (!(ArkivFilter->flags(i) & Qt::ItemIsEditable)) AapneValgtArkivpost();
    });
    connect(ArkivAapneKnapp, &QPushButton::clicked, this, [this] { AapneValgtArkivpost(); });
    connect(ArkivSlettKnapp, &QPushButton::clicked, this, [this] { SlettValgtArkivpost(); });
    connect(ArkivAnalyserKnapp, &QPushButton::clicked, this, [this] { AnalyserArkivet(); });
    connect(ArkivEksporterKnapp, &QPushButton::clicked, this, [this] { EksporterArkivet(); });
    // The list is read when the window is shown and whenever the archive
    // changes while it is.
    connect(ArkivSide, &TArkivside::Endret, this, [this] { OppdaterArkivliste(); });

    ArkivEksportDialog.Tittel = QStringLiteral("Eksporter arkivet");
    // The order of the types matters: EksporterArkivet takes index 2, counted from 0, to mean the
    // folder. A type added before it moves that index.
    ArkivEksportDialog.Filter = QStringLiteral(
        "CSV-tabell (*.csv)|*.csv|PDF-katalog (*.pdf)|*.pdf|Mappe med Touchstone-filer og CSV (*)|*");
    ArkivEksportDialog.Endelse = QStringLiteral("csv");
    ArkivEksportDialog.SpoerOmOverskriving = true;
}

void TMainForm::OppdaterArkivliste()
{
    // Read again with the selection, the sort and the place in the list kept.
    const std::int64_t valgt = ValgtArkivId();
    // Selection and scroll position must be read before Sett replaces the rows they refer to.
    const int rulling = ArkivTabell->verticalScrollBar()->value();
    TArkiv arkiv;
    std::string melding;
    std::vector<TArkivrad> rader;
    // Liste runs only if the archive opened, so melding comes from the step that failed. The list
    // is then emptied so that no old rows stand beside the error, which goes in the label and not
    // in a dialog.
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Lese, melding) || !arkiv.Liste(rader, melding)) {
        ArkivModell->Sett({});
        ArkivEtikett->setText(Q(melding));
        return;
    }
    ArkivModell->Sett(std::move(rader));
    VelgArkivpost(valgt);
    // Set after the selection, so that the old position holds even if selecting a row scrolled the
    // table.
    ArkivTabell->verticalScrollBar()->setValue(rulling);
    ArkivEtikett->setText(QStringLiteral("%1 av %2 kjerner – %3")
                              .arg(ArkivFilter->rowCount())
                              .arg(ArkivModell->rowCount())
                              .arg(QDir::toNativeSeparators(Tekst(ArkivSti()))));
}

// Gives 0 when no row is selected. The callers that act on an entry treat every id of 0 or below
// as nothing to do.
std::int64_t TMainForm::ValgtArkivId() const
{
    const QModelIndexList valgt = ArkivTabell->selectionModel()->selectedRows();
    if (valgt.isEmpty()) return 0;
    // With a search that leaves model rows 4 and 9, the second row in the table is row 1 there but
    // row 9 in the model. Without the translation the wrong core would be opened or deleted.
    const QModelIndex kilde = ArkivFilter->mapToSource(valgt.front());
    return ArkivModell->Rader()[static_cast<std::size_t>(kilde.row())].Id;
}

void TMainForm::LagreIArkivet()
{
    if (Punkter.empty()) {
        Dialog().Melding(this, TBoksType::Informasjon, QStringLiteral("Ingen måling å lagre i arkivet."));
        return;
    }
    // Asked before anything is gathered; a refusal leaves both window and archive as they were.
    if (!BekreftForrigeKjerne()) return;
    TArkivpost post = ArkivpostNaa();
    const QString etikett = Dialog().Tekst(
        this, QStringLiteral("Lagre i arkivet"),
        QStringLiteral("Etikett for kjernen (f.eks. «Skuff 2, grå, 14 mm»):"),
        Q(ForeslaattEtikett(post.Filer, post.Kjerne, post.Tid)));
    // An empty answer, or one of spaces only, ends here with nothing stored, so every entry stored
    // this way has a label.
    if (etikett.trimmed().isEmpty()) return;
    post.Etikett = U(etikett.trimmed());
    // The analysis comes before LeggTil so that the answer is stored together with the inputs and
    // the measurement it was made from.
    AnalyserPost(post, Materialer, Kjerner);

    TArkiv arkiv;
    std::string melding;
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Skrive, melding) || !arkiv.LeggTil(post, melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    // Taken only after LeggTil has succeeded. On failure the window stays tied to the entry it had
    // before, if any.
    ArkivId = post.Id;
    ArkivEtikettTekst = Q(post.Etikett);
    LagreTilbakeHandling->setEnabled(true);
    // Label and answer go into one arg() call, which replaces both in a single pass, so a label
    // containing "%3" is shown as written.
    VisStatus(QStringLiteral("Lagret som kjerne %1 «%2» i arkivet: %3.")
                  .arg(post.Id)
                  .arg(ArkivEtikettTekst, Q(SvarMedVindingssjekk(post.Svar))));
    OppdaterArkivliste();
}

void TMainForm::AapneValgtArkivpost()
{
    const std::int64_t id = ValgtArkivId();
    if (id <= 0) return;
    AapneArkivpost(id);
    // The entry is shown in the main window.
    raise();
    activateWindow();
}

// Reads the whole entry before touching the window, so a failed read leaves the present
// measurement in place. Then the order is inputs, archive link, first winding and last the second
// winding.
void TMainForm::AapneArkivpost(std::int64_t id)
{
    TArkiv arkiv;
    std::string melding;
    TArkivpost post;
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Lese, melding) || !arkiv.Hent(id, post, melding)) {
        Dialog().Melding(ArkivEier(), TBoksType::Feil, Q(melding));
        return;
    }
    // The inputs as stored, then the measurement.
    const TInndata& inn = post.Inndata;
    // Laster is set while the fields are filled one by one; OppdaterKjernevalg and InndataEndret
    // are called once afterwards, when all the inputs belong to the same entry.
    Laster = true;
    OdEdit->setText(Q(inn.OD));
    IdEdit->setText(Q(inn.ID));
    HEdit->setText(Q(inn.H));
    NEdit->setText(Q(inn.N));
    UkjenteMaalBoks->setChecked(inn.UkjenteMaal);
    MaateListe->setCurrentIndex(MaateFraIndeks(inn.Maate));
    Z0Edit->setText(Q(inn.Z0));
    ZMinEdit->setText(Q(inn.ZMin));
    ZMaxEdit->setText(Q(inn.ZMax));
    CpMaksEdit->setText(Q(inn.CpMaks));
    FMaksEdit->setText(Q(inn.FMaksMHz));
    LsEdit->setText(Q(inn.LsNH));
    RobustBoks->setChecked(inn.Robust);
    // The stored code is held within the list: with 20 items, 25 becomes 19 and a negative code
    // becomes 0. The list must have at least one item for the limits to be valid.
    FargeListe->setCurrentIndex(std::clamp(inn.Fargekode, 0, FargeListe->count() - 1));
    // A colour code above 0 means iron powder whatever kind was stored, so colour and kind cannot
    // contradict each other in the window.
    TypeListe->setCurrentIndex(KjernetypeFraIndeks(inn.Fargekode > 0 ? ktJernpulver : inn.Kjernetype));
    OppgittListe->setCurrentText(Q(post.Oppgitt));
    Laster = false;
    OppdaterKjernevalg();
    InndataEndret(nullptr);
    Filliste->clear();
    ArkivId = post.Id;
    // Set before SettMaaling, since the source text passed there contains the label.
    ArkivEtikettTekst = Q(post.Etikett);
    LagreTilbakeHandling->setEnabled(true);
    // The entry is its own core with its own colour code and kind (the
    // inputs above); a second winding of the core before is not its.
    if (!AndrePunkter.empty()) {
        AndrePunkter.clear();
        AndreKildetekst.clear();
        AndreFiler.clear();
        OppdaterAndreVikling();
    }
    SettMaaling(post.Punkter,
                QStringLiteral("Arkiv: kjerne %1 «%2» (%3)").arg(post.Id).arg(ArkivEtikettTekst, Q(post.Kilde)),
                std::numeric_limits<double>::quiet_NaN(), true);
    // The second winding of the entry, analysed with the first.
    if (post.AndreVikling) {
        const TArkivVikling& a = *post.AndreVikling;
        {
            // The turns are set without signals, so nothing connected to the field reacts before
            // the winding's points are there. The braces end the blocking before SettAndreVikling
            // runs.
            const QSignalBlocker blokk(N2Edit);
            N2Edit->setText(Q(a.N));
        }
        double z0 = 50.0;
        // An unreadable impedance counts as 50. The value is set again here so that it does not
        // depend on what LesTall leaves behind when it fails.
        if (!LesTall(a.Z0, z0)) z0 = 50.0;
        SettAndreVikling(a.Punkter, Q(a.Kilde), a.Maate, z0, a.Filer);
    }
}

void TMainForm::SlettValgtArkivpost()
{
    const std::int64_t id = ValgtArkivId();
    if (id <= 0) return;
    QString etikett;
    // The label is found in the list already loaded, so the question can name the core without
    // opening the archive.
    for (const TArkivrad& r : ArkivModell->Rader()) {
        if (r.Id == id) etikett = Q(r.Etikett);
    }
    if (!Dialog().Bekreft(ArkivEier(),
                          QStringLiteral("Slette kjerne %1 «%2» fra arkivet? Målingen og svaret blir borte.")
                              .arg(id)
                              .arg(etikett))) {
        return;
    }
    TArkiv arkiv;
    std::string melding;
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Skrive, melding) || !arkiv.Slett(id, melding)) {
        Dialog().Melding(ArkivEier(), TBoksType::Feil, Q(melding));
        return;
    }
    // If the deleted entry is the one open in the main window, the link to it is cut, so saving
    // back cannot aim at an entry that is gone. The measurement stays in the window.
    if (ArkivId == id) {
        ArkivId = 0;
        LagreTilbakeHandling->setEnabled(false);
    }
    VisStatus(QStringLiteral("Slettet kjerne %1 «%2» fra arkivet.").arg(id).arg(etikett));
    OppdaterArkivliste();
}

void TMainForm::AnalyserArkivet()
{
    TArkiv arkiv;
    std::string melding;
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Skrive, melding)) {
        Dialog().Melding(ArkivEier(), TBoksType::Feil, Q(melding));
        return;
    }
    // Must be cleared before the run, or a cancel from an earlier run would stop this one at its
    // first progress call.
    AvbrytOnsket_ = false;
    ArkivFremdrift->setValue(0);
    ArkivFremdrift->show();
    ArkivAvbrytKnapp->setEnabled(true);
    ArkivAvbrytKnapp->show();
    // The progress function lets clicks through during the run, so this button is disabled to keep
    // a second run from starting inside the first.
    ArkivAnalyserKnapp->setEnabled(false);
    std::vector<std::string> endringer;
    std::size_t antall = 0;
    bool avbrutt = false;
    const bool ok = AnalyserAllePaaNytt(
        arkiv, Materialer, Kjerner, endringer, antall, melding,
        [this](std::size_t gjort, std::size_t av) {
            ArkivFremdrift->setRange(0, static_cast<int>(av));
            ArkivFremdrift->setValue(static_cast<int>(gjort));
            // Handles waiting events so that the bar is redrawn and a click on cancel can set
            // AvbrytOnsket_. The value returned just after is false once that has happened, which
            // asks the analysis to stop.
            QApplication::processEvents();
            return !AvbrytOnsket_;
        },
        &avbrutt);
    // Put back before the outcome is looked at, so failure, cancel and success all leave the
    // window ready for a new run.
    ArkivFremdrift->hide();
    ArkivAvbrytKnapp->hide();
    ArkivAnalyserKnapp->setEnabled(true);
    if (!ok) {
        Dialog().Melding(ArkivEier(), TBoksType::Feil, Q(melding));
        return;
    }
    // A cancelled run is not an error and comes with ok true, so it needs its own test. The list
    // is not read again, as no answer has changed.
    if (avbrutt) {
        VisStatus(QStringLiteral("Analysen av arkivet ble avbrutt; ingen svar er endret."));
        return;
    }
    QString tekst = QStringLiteral("Analyserte %1 kjerner på nytt med dagens bibliotek. ").arg(antall);
    if (endringer.empty()) {
        tekst += QStringLiteral("Ingen svar endret seg.");
    } else {
        tekst += QStringLiteral("%1 endret:").arg(endringer.size());
        for (const std::string& l : endringer) tekst += QStringLiteral("\r\n") + Q(l);
    }
    // List and status line are brought up to date before the message, so the window behind it
    // already shows the new answers.
    OppdaterArkivliste();
    VisStatus(QStringLiteral("Analyserte %1 kjerner på nytt, %2 endret.").arg(antall).arg(endringer.size()));
    Dialog().Melding(ArkivEier(), TBoksType::Informasjon, tekst);
}

void TMainForm::EksporterArkivet()
{
    ArkivEksportDialog.Filnavn = QStringLiteral("kjernearkiv_") + Tid("yyyyMMdd") + QStringLiteral(".csv");
    // The folder type chosen makes a folder, also of a name that the
    // proposal or the dialog's default extension ended with ".csv".
    int filter = 0;
    QString valgt = Dialog().Lagre(ArkivEier(), ArkivEksportDialog, &filter);
    if (valgt.isEmpty()) return;
    // With the folder type chosen, "kjerner.csv" becomes "kjerner"; 4 is the length of the ending.
    // Other endings are kept as part of the folder name.
    if (filter == 2 && valgt.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) valgt.chop(4);
    const QString endelse = Tekst(Sti(valgt).extension()).toLower();
    // The folder type wins over any ending. Otherwise the ending decides, not the type chosen:
    // "katalog.PDF" gives a PDF even with the CSV type selected, and a name with no ending or an
    // unfamiliar one gives a folder.
    const TEksportform form = filter == 2                            ? TEksportform::Mappe
                              : endelse == QStringLiteral(".csv")   ? TEksportform::Csv
                              : endelse == QStringLiteral(".pdf")   ? TEksportform::Pdf
                                                                    : TEksportform::Mappe;
    const std::filesystem::path ut = Sti(valgt);
    TArkiv arkiv;
    std::string melding;
    std::size_t antall = 0;
    // Each override must be matched by one restore, so there is no return between the two; errors
    // are shown after the normal cursor is back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = arkiv.Aapne(ArkivSti(), TArkivModus::Lese, melding) &&
                    EksporterArkiv(arkiv, form, ut, U(ArkivSok->text()), Materialer, antall, melding);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        Dialog().Melding(ArkivEier(), TBoksType::Feil, Q(melding));
        return;
    }
    // Only exactly 1 takes the singular, so an export of none reads "0 kjerner".
    VisStatus(QStringLiteral("%1 %2 eksportert til %3.")
                  .arg(antall)
                  .arg(antall == 1 ? QStringLiteral("kjerne") : QStringLiteral("kjerner"))
                  .arg(QDir::toNativeSeparators(valgt)));
}
