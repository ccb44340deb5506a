// The check of a claimed material in the window: "Oppgitt materiale" beside
// the core and the room's temperature, the verdict at the top of the
// summary, the claim's tolerance band on the permeability chart, and the
// delivery mode of the analyser page ("Neste kjerne") with its table on the
// "Leveranse" page. The check itself lives in analysis/sjekk/sjekk.h.
#include "mainform.h"

#include "arkivanalyse.h"
#include "graf.h"
#include "leveranserapport.h"
#include "tekst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Compares the measured core with what it was sold as and gathers several such checks into one
// delivery. The text in OppgittListe is the shared input, parsed anew wherever it is needed.
// SjekkOppgitt turns it and the measurement into Sjekk and HarSjekk and puts the verdict in the
// summary. NesteKjerne then copies that result into two lists that must stay in step index for
// index: LeveransePoster for the archive and LeveranseSjekker for the table. OppdaterLeveranse
// redraws the controls from them, and LagreLeveranse writes the delivery to the archive and
// empties them.
const QString Ugyldig = QStringLiteral("QLineEdit { border: 2px solid rgb(210, 0, 0); }");

// The room's temperature of the box: empty is 25 °C; false for a text that
// is no temperature.
bool LesTemperatur(const QString& tekst, double& temp)
{
    // The default is set before anything is parsed, so temp is usable even when the result is
    // false; TegnToleranseBaand and LagreLeveranse ignore the result and rely on this.
    temp = 25.0;
    if (tekst.trimmed().isEmpty()) return true;
    double t = 0.0;
    // Both limits are themselves accepted: "200" passes, while "200,5" or a word gives false and
    // leaves temp at 25.
    if (!LesTall(U(tekst), t) || t < -60.0 || t > 200.0) return false;
    temp = t;
    return true;
}

// The cell has no owner until setItem hands it to the table, which deletes it when it is replaced
// or its row goes.
QTableWidgetItem* Celle(const QString& tekst, bool hoyre = false)
{
    auto* c = new QTableWidgetItem(tekst);
    if (hoyre) c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

}  // namespace

// The claim box goes beside the core and the temperature box on the measurement part, so the two
// controls get different parents.
void TMainForm::ByggOppgitt(QWidget* kjerne, QWidget* maaling)
{
    LagEtikett(kjerne, QStringLiteral("Oppgitt materiale"), 290, 90);
    OppgittListe = new QComboBox(kjerne);
    OppgittListe->setEditable(true);
    // A typed claim stays in the edit line without becoming a new entry, so the list holds just
    // what FyllOppgittListe put there.
    OppgittListe->setInsertPolicy(QComboBox::NoInsert);
    OppgittListe->setMaxVisibleItems(30);
    OppgittListe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The popup is wider than the 115 of the box itself, since part names would otherwise be cut
    // off.
    OppgittListe->view()->setMinimumWidth(220);
    OppgittListe->lineEdit()->setPlaceholderText(QStringLiteral("ukjent"));
    // Kept in a member because SjekkOppgitt replaces the tooltip with the error for an unreadable
    // claim and must be able to put this text back.
    OppgittTips_ = QStringLiteral(
        "Det kjernen ble solgt som: et materiale (\u00ab" "43\u00bb, \u00abFair-Rite 43\u00bb, "
        "\u00abK10\u00bb) eller en del (\u00ab" "FT-240-43\u00bb, \u00abT-37-2\u00bb). Målingen sjekkes "
        "mot det innenfor produsentens toleranse, og svaret står først i sammendraget.");
    OppgittListe->setToolTip(OppgittTips_);
    Posisjon(OppgittListe, 290, 110, 115);
    // A pick from the list and a finished edit both count as a settled claim and may change the
    // core; the text of a half-typed one goes no further than the timer below.
    connect(OppgittListe, &QComboBox::activated, this, [this] { OppgittEndret(); });
    connect(OppgittListe->lineEdit(), &QLineEdit::editingFinished, this, [this] { OppgittEndret(); });
    connect(OppgittListe, &QComboBox::editTextChanged, this, [this] {
        if (Laster) return;
        // Each keystroke starts the wait over, so a quickly typed claim does not set off an
        // analysis per letter. Laster holds this back while the program itself fills the fields.
        AnalyseTimerObj->stop();
        AnalyseTimerObj->start();
    });

    TempEdit = LagFelt(maaling, QStringLiteral("Romtemp. \u00b0" "C"), QString(), 40, 75, 36, 290);
    TempEdit->setPlaceholderText(QStringLiteral("25"));
    TempEdit->setToolTip(QStringLiteral(
        "Temperaturen der kjernen ble målt. Brukes bare når målingen sjekkes mot et oppgitt "
        "materiale med kjent temperaturkoeffisient (43: ca. 1,5 %/\u00b0" "C). Tom: 25 \u00b0" "C."));
}

void TMainForm::ByggLeveranse(QWidget* side)
{
    LeveranseBoks = new QCheckBox(QStringLiteral("Leveranse: flere kjerner av den oppgitte delen"), side);
    LeveranseBoks->setToolTip(QStringLiteral(
        "Mål kjernene etter hverandre: mål, trykk \u00abNeste kjerne\u00bb, sett inn neste og mål igjen. "
        "Tabellen og spredningen står på siden \u00abLeveranse\u00bb ved grafene."));
    Posisjon(LeveranseBoks, 8, 522);
    connect(LeveranseBoks, &QCheckBox::toggled, this, [this] { LeveranseModusEndret(); });
    NesteKjerneKnapp =
        LagKnapp(side, QStringLiteral("Neste kjerne"), [this] { NesteKjerne(); }, 160, 546, 8);
    LagreLeveranseKnapp = LagKnapp(side, QStringLiteral("Lagre leveransen i arkivet \u2026"),
                                   [this] { LagreLeveranse(); }, 230, 546, 174);
    LeveranseEtikett = new QLabel(side);
    LeveranseEtikett->setWordWrap(true);
    LeveranseEtikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Posisjon(LeveranseEtikett, 8, 580, 395, 32);
    // The delivery page may not be built yet at this point; OppdaterLeveranse returns at once
    // while its table is missing.
    OppdaterLeveranse();
}

void TMainForm::ByggLeveranseside(QTabWidget* sider)
{
    LeveranseSide = new QWidget(sider);
    auto* lag = new QVBoxLayout(LeveranseSide);
    lag->setContentsMargins(6, 6, 6, 6);
    LeveranseSammendrag = new QLabel(LeveranseSide);
    LeveranseSammendrag->setWordWrap(true);
    LeveranseSammendrag->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lag->addWidget(LeveranseSammendrag);
    // The six columns are filled by number in OppdaterLeveranse, so a new or moved column has to
    // be changed in both places.
    LeveranseTabell = new QTableWidget(0, 6, LeveranseSide);
    LeveranseTabell->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Kjerne"),
                                                QStringLiteral("Dom"), QStringLiteral("\u00b5i"),
                                                QStringLiteral("R = X"), QStringLiteral("Merknad")});
    LeveranseTabell->verticalHeader()->hide();
    LeveranseTabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LeveranseTabell->setSelectionBehavior(QAbstractItemView::SelectRows);
    LeveranseTabell->horizontalHeader()->setStretchLastSection(true);
    // The loop gives columns 0 to 4 the widths 80, 150, 100, 80 and 80, and the next line narrows
    // the number column to 40. Column 5, the remark, takes the space left over.
    for (int c = 0; c < 5; ++c) LeveranseTabell->setColumnWidth(c, c == 1 ? 150 : c == 2 ? 100 : 80);
    LeveranseTabell->setColumnWidth(0, 40);
    lag->addWidget(LeveranseTabell, 1);
    sider->addTab(LeveranseSide, QStringLiteral("Leveranse"));
}

void TMainForm::FyllOppgittListe()
{
    // Clearing and refilling changes the edit text; without the blocker that would restart the
    // analysis timer although the claim is the same afterwards.
    const QSignalBlocker blokk(OppgittListe);
    const QString naa = OppgittListe->currentText();
    OppgittListe->clear();
    // The blank first entry lets the user go back to no claim by picking from the list.
    OppgittListe->addItem(QString());
    for (const std::string& n : OppgittValg(Materialer, Kjerner)) OppgittListe->addItem(Q(n));
    // Puts back what stood in the box, also free text that matches no entry in the new list.
    OppgittListe->setCurrentText(naa);
}

// Gives the name built from the parsed claim, not the raw text of the box. A claim that cannot be
// parsed gives an empty string, and the error is dropped since SjekkOppgitt is the one to show it.
std::string TMainForm::OppgittForArkivet() const
{
    if (!OppgittListe) return {};
    TOppgitt o;
    std::string feil;
    if (!TolkOppgitt(U(OppgittListe->currentText()), Materialer, Kjerner, o, feil)) return {};
    return OppgittNavn(o);
}

void TMainForm::OppgittEndret()
{
    if (Laster) return;
    // A part names its core: the core's dimensions follow, as when it is
    // picked from the list of standard cores.
    TOppgitt o;
    std::string feil;
    // A claim that is a bare material has a negative Kjerne and leaves the core alone, as does the
    // box for unknown dimensions. Entries in KjerneListe lie one ahead of the core numbers: core 4
    // is entry 5. When that entry is already current, KjerneValgt is not run again.
    if (TolkOppgitt(U(OppgittListe->currentText()), Materialer, Kjerner, o, feil) && o.Kjerne >= 0 &&
        KjerneListe->currentIndex() != o.Kjerne + 1 && !UkjenteMaalBoks->isChecked()) {
        KjerneListe->setCurrentIndex(o.Kjerne + 1);
        KjerneValgt();
    }
    // Comes after the core has been set, so that the change is reported with the claim and its
    // dimensions in agreement.
    InndataEndret(OppgittListe);
    OppdaterLeveranse();
}

// Works on the finished analysis and its summary text, which it changes in place: the verdict or
// the claim's error goes in front, the criteria at the end. Sjekk and HarSjekk are left for
// NesteKjerne to pick up.
void TMainForm::SjekkOppgitt(const TAnalyseKjoring& kjoring, QString& sammendrag)
{
    // The old result is cleared before the early returns below; otherwise NesteKjerne could add a
    // core with the verdict of an earlier claim or measurement.
    HarSjekk = false;
    Sjekk = TSjekk{};
    OppgittFeil.clear();
    double temp = 25.0;
    const bool tempOk = LesTemperatur(TempEdit->text(), temp);
    // An unreadable temperature is marked but does not stop the check, which goes on with 25 °C.
    TempEdit->setStyleSheet(tempOk ? QString() : Ugyldig);
    TempEdit->setToolTip(tempOk ? QString() : QStringLiteral("Ingen temperatur (\u2212" "60 til 200 \u00b0" "C): 25 \u00b0" "C brukes."));
    const QString tekst = OppgittListe->currentText().trimmed();
    OppgittListe->lineEdit()->setStyleSheet(QString());
    OppgittListe->setToolTip(OppgittTips_);
    // No claim means no check: the summary is left as it was and HarSjekk stays false.
    if (tekst.isEmpty()) return;
    TOppgitt o;
    std::string feil;
    if (!TolkOppgitt(U(tekst), Materialer, Kjerner, o, feil)) {
        // Also kept for NesteKjerne, which shows it as the reason why the core cannot be added.
        OppgittFeil = Q(feil);
        OppgittListe->lineEdit()->setStyleSheet(Ugyldig);
        OppgittListe->setToolTip(OppgittFeil);
        sammendrag = QStringLiteral("Oppgitt materiale: ") + OppgittFeil + QStringLiteral("\r\n") + sammendrag;
        return;
    }
    // Tested after the claim is parsed, so a mistyped claim is marked even before anything has
    // been measured.
    if (Punkter.empty()) return;
    TSjekkValg valg;
    valg.TempC = temp;
    SjekkKjerne(Punkter, Oppsett, kjoring, Materialer, o, valg, Sjekk);
    HarSjekk = true;
    sammendrag = Q(Sjekk.Linje) + QStringLiteral("\r\n") + sammendrag;
    if (!Sjekk.Kriterier.empty()) {
        sammendrag += QStringLiteral("\r\nKriterier for oppgitt ") + Q(Sjekk.Oppgitt) + QLatin1Char(':');
        for (const std::string& k : KriterieLinjer(Sjekk)) sammendrag += QStringLiteral("\r\n  ") + Q(k);
    }
}

// Parses the claim and temperature itself instead of using Sjekk, so the band does not depend on
// SjekkOppgitt having run first.
void TMainForm::TegnToleranseBaand()
{
    std::vector<TGrafBaand> baand;
    TOppgitt o;
    std::string feil;
    double fra = 0.0, til = 0.0;
    // Finds the span of the valid points, with 0 in fra meaning none seen yet. Points at 1, 5 and
    // 30 give 1 to 30; a single point at 5 gives 5 to 5, which the test til > fra turns away.
    for (const TZPunkt& p : ZPunkter) {
        if (!p.Gyldig) continue;
        if (fra == 0.0 || p.Frekvens < fra) fra = p.Frekvens;
        til = std::max(til, p.Frekvens);
    }
    double temp = 25.0;
    LesTemperatur(TempEdit->text(), temp);
    if (til > fra && fra > 0.0 && !Oppsett.UkjenteMaal &&
        TolkOppgitt(U(OppgittListe->currentText()), Materialer, Kjerner, o, feil)) {
        const TToleranseBaand b = ToleranseBaand(o, fra, til, temp);
        if (!b.FMHz.empty()) {
            const QString navn = Q(o.Familie);
            baand.push_back({QStringLiteral("\u00b5' toleranse ") + navn, QColor(50, 205, 50), b.FMHz,
                             b.Mu1Fra, b.Mu1Til});
            baand.push_back({QStringLiteral("\u00b5'' toleranse ") + navn, QColor(208, 80, 0), b.FMHz,
                             b.Mu2Fra, b.Mu2Til});
        }
    }
    // Called with an empty list too, so the chart is also told when there is no claim, no span or
    // no known dimensions to draw a band for.
    PermeabilitetGraf->SettBaand(baand);
}

// Runs on each toggle by the user. Turning the mode on shows the delivery page; turning it off
// drops the collected cores, after a question if there are any.
void TMainForm::LeveranseModusEndret()
{
    if (!LeveranseBoks->isChecked() && !LeveransePoster.empty()) {
        // Leaving the mode ends the delivery; its cores go unless kept.
        if (!Dialog().Bekreft(this, QStringLiteral("Avslutte leveransen med %1 kjerner uten å lagre "
                                                   "den i arkivet?")
                                        .arg(LeveransePoster.size()))) {
            // The box is already unchecked when the user says no, so it is checked again. Blocked
            // signals keep that from calling this method once more, and the collected cores stay
            // as they were.
            QSignalBlocker blokk(LeveranseBoks);
            LeveranseBoks->setChecked(true);
            return;
        }
    }
    if (!LeveranseBoks->isChecked()) {
        LeveransePoster.clear();
        LeveranseSjekker.clear();
        // Forgets which measurement was added last, so the current one can open a new delivery.
        LeveranseSisteMaaling_ = -1;
    } else {
        Grafsider->setCurrentWidget(LeveranseSide);
    }
    OppdaterLeveranse();
}

// Adds the current core to the delivery if there is a measurement, a check of it, and a claim
// equal to that of the first core. Comparing with the first is enough, since each core already in
// the list passed the same test.
void TMainForm::NesteKjerne()
{
    if (Punkter.empty()) {
        VisStatus(QStringLiteral("Mål kjernen først."));
        return;
    }
    if (!HarSjekk) {
        VisStatus(OppgittFeil.isEmpty() ? QStringLiteral("Skriv inn det oppgitte materialet først.")
                                        : QStringLiteral("Oppgitt materiale: ") + OppgittFeil);
        return;
    }
    // The same measurement is refused a second time; a double press would otherwise count one core
    // twice and skew the mean and spread.
    if (LeveranseSisteMaaling_ == MaalingNr_) {
        VisStatus(QStringLiteral("Denne målingen er alt lagt til leveransen: mål neste kjerne."));
        return;
    }
    // Every core of a delivery is one claimed part.
    if (!LeveranseSjekker.empty() && LeveranseSjekker.front().Oppgitt != Sjekk.Oppgitt) {
        Dialog().Melding(this, TBoksType::Advarsel,
                         QStringLiteral("Leveransen er oppgitt som %1; denne kjernen er sjekket mot %2. "
                                        "Sett det oppgitte materialet tilbake, eller avslutt leveransen.")
                             .arg(Q(LeveranseSjekker.front().Oppgitt), Q(Sjekk.Oppgitt)));
        return;
    }
    TArkivpost post = ArkivpostNaa();
    // Numbered from the size before the post is added: an empty list gives "Kjerne 1", a list of
    // three gives "Kjerne 4".
    post.Etikett = "Kjerne " + std::to_string(LeveransePoster.size() + 1);
    LeveransePoster.push_back(std::move(post));
    // Pushed together with the post above, because OppdaterLeveranse reads both lists with the
    // same index.
    LeveranseSjekker.push_back(Sjekk);
    LeveranseSisteMaaling_ = MaalingNr_;
    OppdaterLeveranse();
    Grafsider->setCurrentWidget(LeveranseSide);
    VisStatus(QStringLiteral("Kjerne %1 er lagt til leveransen (%2). Sett inn neste kjerne og mål.")
                  .arg(LeveransePoster.size())
                  .arg(QString::fromUtf8(DomOrd(Sjekk.Dom))));
}

void TMainForm::OppdaterLeveranse()
{
    // The check box and the table are made by two different build methods; until both exist there
    // is nothing to refresh.
    if (!LeveranseBoks || !LeveranseTabell) return;
    const bool modus = LeveranseBoks->isChecked();
    NesteKjerneKnapp->setEnabled(modus);
    // Saving needs at least one core, while the next core can be added as soon as the mode is on.
    LagreLeveranseKnapp->setEnabled(modus && !LeveransePoster.empty());
    std::vector<std::string> navn;
    for (const TArkivpost& p : LeveransePoster) navn.push_back(p.Etikett);
    // The names go in the same order as the checks, so the index in SkillerSegUt points to the
    // right row below.
    const TLeveranse l = OppsummerLeveranse(LeveranseSjekker, navn);
    QStringList linjer;
    if (!LeveranseSjekker.empty()) {
        for (const std::string& s : l.Linjer) linjer << Q(s);
    } else if (modus) {
        linjer << QStringLiteral("Ingen kjerner ennå. Mål den første kjernen og trykk \u00abNeste kjerne\u00bb.");
    } else {
        linjer << QStringLiteral("Kryss av for \u00abLeveranse\u00bb på siden Analysator (USB) for å "
                                 "sjekke flere kjerner av samme oppgitte del etter hverandre.");
    }
    LeveranseSammendrag->setText(linjer.join(QLatin1Char('\n')));
    LeveranseEtikett->setText(
        !modus ? QString()
        : LeveransePoster.empty()
            ? QStringLiteral("Mål den første kjernen, så \u00abNeste kjerne\u00bb.")
            : QStringLiteral("%1 kjerner i leveransen: %2 stemmer, %3 stemmer ikke, %4 uavklart.")
                  .arg(l.Antall)
                  .arg(l.AntStemmer)
                  .arg(l.AntStemmerIkke)
                  .arg(l.AntUavklart));
    LeveranseTabell->setRowCount(static_cast<int>(LeveranseSjekker.size()));
    for (std::size_t i = 0; i < LeveranseSjekker.size(); ++i) {
        const TSjekk& s = LeveranseSjekker[i];
        const int r = static_cast<int>(i);
        QString merknad = Q(s.Grunn);
        // A remark on a core that stands out from the others replaces the reason of its own
        // verdict; with several for one core the last is shown. The whole verdict line is still in
        // the cell's tooltip.
        for (const TUtskiller& u : l.SkillerSegUt) {
            if (u.Indeks == i) merknad = Q(u.Tekst);
        }
        LeveranseTabell->setItem(r, 0, Celle(QString::number(r + 1), true));
        LeveranseTabell->setItem(r, 1, Celle(Q(LeveransePoster[i].Etikett)));
        LeveranseTabell->setItem(r, 2, Celle(QString::fromUtf8(DomOrd(s.Dom))));
        // A value the check could not find is not finite and is shown as a dash, here and for R =
        // X.
        LeveranseTabell->setItem(
            r, 3, Celle(std::isfinite(s.MuI) ? Q(FormaterTall(s.MuI, s.MuI < 100 ? 1 : 0)) : QStringLiteral("\u2013"), true));
        LeveranseTabell->setItem(
            r, 4, Celle(std::isfinite(s.FRlikX) ? Q(FormaterFrekvens(s.FRlikX)) : QStringLiteral("\u2013"), true));
        LeveranseTabell->setItem(r, 5, Celle(merknad));
        LeveranseTabell->item(r, 5)->setToolTip(Q(s.Linje));
    }
}

// Saves in the order delivery, cores, report. The collected cores are emptied only at the end, so
// a cancelled dialog or a failed archive write leaves them in place for another try.
void TMainForm::LagreLeveranse()
{
    if (LeveransePoster.empty()) return;
    const QString selger = Dialog().Tekst(
        this, QStringLiteral("Lagre leveransen i arkivet"),
        QStringLiteral("Selger og ordre (f.eks. \u00abNettbutikk X, ordre 1234\u00bb):"), QString());
    // A null answer stops the saving; an empty but not null one goes on with a blank seller.
    if (selger.isNull()) return;
    TArkivLeveranse l;
    TOppgitt o;
    std::string feil;
    if (!TolkOppgitt(LeveranseSjekker.front().Familie, Materialer, Kjerner, o, feil)) {
        Dialog().Melding(this, TBoksType::Feil, Q(feil));
        return;
    }
    // The claim as the cores were checked against it.
    l.Oppgitt = OppgittForArkivet();
    if (l.Oppgitt.empty()) l.Oppgitt = LeveranseSjekker.front().Familie;
    l.Selger = U(selger.trimmed());
    l.Dato = U(Naa().toString(QStringLiteral("yyyy-MM-dd")));
    TArkiv arkiv;
    std::string melding;
    // The delivery is added before its cores because they need its Id. If the archive does not
    // open, the second call is skipped and melding holds the first error.
    if (!arkiv.Aapne(ArkivSti(), TArkivModus::Skrive, melding) || !arkiv.LeggTilLeveranse(l, melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    for (TArkivpost& p : LeveransePoster) {
        p.LeveranseId = l.Id;
        p.Oppgitt = l.Oppgitt;
        AnalyserPost(p, Materialer, Kjerner);
    }
    if (!arkiv.LeggTilMange(LeveransePoster, melding)) {
        // If the cores cannot be stored, the delivery just added is removed again so that it does
        // not stand empty. The message of that removal goes to m2, keeping the original error for
        // the user.
        std::string m2;
        arkiv.SlettLeveranse(l.Id, m2);
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    // The report to the seller, when a file is chosen.
    TFildialog d;
    d.Tittel = QStringLiteral("Rapport til selgeren");
    d.Filter = QStringLiteral("PDF (*.pdf)|*.pdf|CSV (*.csv)|*.csv");
    d.Endelse = QStringLiteral("pdf");
    d.SpoerOmOverskriving = true;
    int filter = 0;
    const QString rapport = Dialog().Lagre(this, d, &filter);
    // Built before the lists are emptied, since it counts LeveransePoster, and before the report,
    // since the cores are stored whether or not one is written.
    QString status = QStringLiteral("Leveransen er lagret i arkivet som leveranse %1 med %2 kjerner.")
                         .arg(l.Id)
                         .arg(LeveransePoster.size());
    if (!rapport.isEmpty()) {
        double temp = 25.0;
        LesTemperatur(TempEdit->text(), temp);
        TLeveranseSjekk sjekk;
        // Either sign is enough for CSV: a name ending in .csv, in upper or lower case, or the
        // second filter, which has index 1. Otherwise the report is a PDF.
        const bool csv = rapport.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || filter == 1;
        std::string innhold;
        // The report is worked out from the stored delivery and the temperature now in the box,
        // not from LeveranseSjekker. An error here is shown, but the saved delivery stays.
        if (!SjekkLeveranse(arkiv, l.Id, Materialer, Kjerner, temp, sjekk, melding)) {
            Dialog().Melding(this, TBoksType::Feil, Q(melding));
        } else {
            innhold = csv ? LeveranseCsv(sjekk) : LeveransePdf(sjekk);
            std::string feiltekst;
            if (SkrivHeleFilen(Sti(rapport), innhold, feiltekst)) {
                status += QStringLiteral(" Rapporten er skrevet til %1.").arg(QDir::toNativeSeparators(rapport));
            } else {
                Dialog().Melding(this, TBoksType::Feil,
                                 QStringLiteral("Kunne ikke skrive rapporten: ") + Q(feiltekst));
            }
        }
    }
    LeveransePoster.clear();
    LeveranseSjekker.clear();
    LeveranseSisteMaaling_ = -1;
    {
        // Leaves the mode without running LeveranseModusEndret; the lists are already empty and
        // the refresh below does the rest.
        QSignalBlocker blokk(LeveranseBoks);
        LeveranseBoks->setChecked(false);
    }
    OppdaterLeveranse();
    OppdaterArkivliste();
    VisStatus(status);
}

// The tolerances, the example factor and the commands are fixed text here, not read from the
// check, so a change there has to be repeated by hand.
QString TMainForm::OppgittVeiledningHtml() const
{
    return QStringLiteral(
        "<h2>Sjekke en kjerne mot det den ble solgt som</h2>"
        "<p>Vet du hva kjernen skal være (en pose FT-240-43, en T-37-2 fra nettet), skriv det "
        "i <i>Oppgitt materiale</i> ved kjernen, eller velg fra listen: et materiale "
        "(\u00ab" "43\u00bb, \u00abFair-Rite 43\u00bb, \u00abK10\u00bb, \u00ab-2\u00bb) eller en del "
        "(\u00ab" "FT-240-43\u00bb, \u00abT-37-2\u00bb). En del gir også kjernens mål. Sammendraget "
        "begynner da med svaret:</p>"
        "<ul><li><b>stemmer</b> \u2013 nivået (\u00b5i) ligger innenfor produsentens toleranse "
        "(43: \u00b1" "20 %, Micrometals: \u2212" "10/+20 %, ellers \u00b1" "25 %, med litt rom for "
        "målene), og tapet (R = X eller tapsfaktoren) og kurveformen passer med blandingens "
        "tabeller;</li>"
        "<li><b>stemmer ikke</b> \u2013 minst ett av kriteriene ligger utenfor; svaret sier hva "
        "målingen passer med i stedet (\u00abpasser med Fair-Rite 61, ikke med 43\u00bb);</li>"
        "<li><b>uavklart</b> \u2013 målingen kan ikke avgjøre det: for få punkter, en målemåte "
        "målingen motsier, tilledninger som kan være det meste av induktansen, ukjente mål, "
        "eller et nivå som er av med en faktor som feil antall vindinger gir (\u00abnivået er "
        "3,42 ganger det nominelle, som med 2 vindinger i stedet for 1\u00bb).</li></ul>"
        "<p>Kriteriene, hvert med målt verdi, nominell verdi og bånd, står nederst i "
        "sammendraget. Permeabilitetsgrafen viser det oppgitte materialets toleransebånd bak "
        "målingen, så du ser hvor målingen går ut av det. 43 endrer \u00b5 med omtrent "
        "1,5 % per \u00b0" "C: skriv romtemperaturen i <i>Romtemp. \u00b0" "C</i> hvis den ikke er "
        "rundt 25 \u00b0" "C.</p>"
        "<h3>En hel leveranse</h3>"
        "<p>Kryss av for <i>Leveranse</i> nederst på siden <i>Analysator (USB)</i>. Mål den første "
        "kjernen og trykk <i>Neste kjerne</i>; sett inn neste kjerne og mål igjen. Siden "
        "<i>Leveranse</i> ved grafene viser hver kjerne med svaret, snitt og standardavvik for "
        "\u00b5i og R = X, og kjerner som skiller seg ut fra de andre selv om de er innenfor "
        "toleransen. <i>Lagre leveransen i arkivet \u2026</i> lagrer kjernene som én leveranse "
        "(selger, dato) og skriver en rapport (PDF eller CSV) du kan sende til selgeren. På "
        "kommandolinjen: <code>kjernfin-cli sjekk --oppgitt FT-240-43 fil1.s1p fil2.s1p \u2026</code> "
        "og <code>kjernfin-cli arkiv sjekk ID -o rapport.pdf</code>.</p>");
}
