#include "importdialog.h"

#include "dialoger.h"
#include "arkiv.h"
#include "filer.h"
#include "tekst.h"
#include "tekstfil.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A method's text in the grid: what comes before its parenthesis.
QString KortMaate(const char* tekst)
{
    const QString t = QString::fromUtf8(tekst);
    const qsizetype parentes = t.indexOf(QStringLiteral(" ("));
    return parentes > 0 ? t.left(parentes) : t;
}

const QColor Feilfarge(255, 228, 228);

}  // namespace

TImportDialog::TImportDialog(QWidget* eier, std::filesystem::path mappe, const TImportmappe& innhold,
                             const TMaterialer& materialer, const TKjerner& kjerner,
                             std::filesystem::path arkivfil, TDialoger& dialoger,
                             std::function<std::string()> tid)
    : QDialog(eier), Mappe(std::move(mappe)), Materialer(materialer), Kjerner(kjerner),
      Arkivfil(std::move(arkivfil)), Dialoger(dialoger), Tid(std::move(tid))
{
    setWindowTitle(QStringLiteral("Importer mappe – ") + QDir::toNativeSeparators(Tekst(Mappe)));
    for (const TImportfelter& f : innhold.Rader) {
        TRad r;
        r.Felter = f;
        r.Uleselig = ImportradUleselig(f, Mappe);
        Rader.push_back(std::move(r));
    }

    auto* lag = new QVBoxLayout(this);
    QString topp = QStringLiteral("%1 kjerner fra %2").arg(Rader.size()).arg(QDir::toNativeSeparators(Tekst(Mappe)));
    if (innhold.HarTabell) {
        topp += QStringLiteral(" (radene i %1, så de andre Touchstone-filene)").arg(Q(ImporttabellNavn));
    }
    auto* overskrift = new QLabel(topp + QStringLiteral(
        ". Velg kjernen (eller skriv OD, ID og h) og N for hver rad; svaret oppdateres mens du "
        "fyller inn. Uten kjerne og N analyseres raden med ukjente mål."), this);
    overskrift->setWordWrap(true);
    lag->addWidget(overskrift);

    Tabell = new QTableWidget(static_cast<int>(Rader.size()), AntKolonner, this);
    Tabell->setHorizontalHeaderLabels({QStringLiteral("Ta med"), QStringLiteral("Fil"),
                                       QStringLiteral("Etikett"), QStringLiteral("Kjerne"),
                                       QStringLiteral("OD (mm)"), QStringLiteral("ID (mm)"),
                                       QStringLiteral("h (mm)"), QStringLiteral("N"),
                                       QStringLiteral("Målemåte"), QStringLiteral("Svar")});
    Tabell->verticalHeader()->hide();
    Tabell->setSelectionMode(QAbstractItemView::NoSelection);
    Tabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabell->setWordWrap(true);
    Tabell->horizontalHeader()->setStretchLastSection(true);
    const int bredder[] = {56, 140, 140, 150, 62, 62, 62, 40, 200, 200};
    for (int k = 0; k < AntKolonner; ++k) Tabell->setColumnWidth(k, bredder[k]);
    for (int i = 0; i < static_cast<int>(Rader.size()); ++i) ByggRad(i);
    // Room for the longest core and method in their boxes.
    for (int k : {kKjerne, kMaate}) {
        for (int i = 0; i < Tabell->rowCount(); ++i) {
            const int bredde = Felt(i, k)->sizeHint().width() + Tabell->showGrid();
            if (Tabell->columnWidth(k) < bredde) Tabell->setColumnWidth(k, bredde);
        }
    }
    Tabell->verticalHeader()->setDefaultSectionSize(Tabell->fontMetrics().height() + 12);
    lag->addWidget(Tabell, 1);

    auto* bunn = new QHBoxLayout;
    HoppOverBoks = new QCheckBox(QStringLiteral("Hopp over filer som ikke kan leses"), this);
    bunn->addWidget(HoppOverBoks);
    Oppsummering = new QLabel(this);
    bunn->addWidget(Oppsummering, 1);
    LagreKnapp = new QPushButton(QStringLiteral("Lagre i arkivet"), this);
    LagreKnapp->setDefault(true);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    bunn->addWidget(LagreKnapp);
    bunn->addWidget(avbryt);
    lag->addLayout(bunn);
    connect(HoppOverBoks, &QCheckBox::toggled, this, [this] { OppdaterOppsummering(); });
    connect(LagreKnapp, &QPushButton::clicked, this, [this] { LagreRadene(); });
    connect(avbryt, &QPushButton::clicked, this, &QDialog::reject);

    // A row is analysed when its inputs have rested a moment; the rows
    // waiting are taken one at a time, so that the grid answers between.
    Analysetidtaker = new QTimer(this);
    Analysetidtaker->setSingleShot(true);
    connect(Analysetidtaker, &QTimer::timeout, this, [this] { AnalyserNeste(); });
    for (int i = 0; i < static_cast<int>(Rader.size()); ++i) Skitne.insert(i);
    OppdaterOppsummering();
    Analysetidtaker->start(0);

    // Room for every column on a small laptop screen.
    const QRect skjerm = (eier && eier->screen() ? eier->screen() : QGuiApplication::primaryScreen())
                             ->availableGeometry();
    resize(std::min(1300, skjerm.width() - 40), std::min(640, skjerm.height() - 60));
}

void TImportDialog::ByggRad(int rad)
{
    const TRad& r = Rader[static_cast<std::size_t>(rad)];
    const TImportfelter& f = r.Felter;
    auto* ta = new QCheckBox(Tabell);
    ta->setChecked(true);
    ta->setToolTip(QStringLiteral("Lagre denne kjernen"));
    Tabell->setCellWidget(rad, kTaMed, ta);
    connect(ta, &QCheckBox::toggled, this, [this] { OppdaterOppsummering(); });

    auto* fil = new QTableWidgetItem(Q(f.Fil2.empty() ? f.Fil : f.Fil + " (+ " + f.Fil2 + ")"));
    fil->setToolTip(fil->text());
    Tabell->setItem(rad, kFil, fil);

    auto tekstfelt = [&](int kolonne, const std::string& verdi, const QString& hint) {
        auto* e = new QLineEdit(Q(verdi), Tabell);
        e->setPlaceholderText(hint);
        e->setFrame(false);
        Tabell->setCellWidget(rad, kolonne, e);
        connect(e, &QLineEdit::textEdited, this, [this, rad] { RadEndret(rad); });
        return e;
    };
    tekstfelt(kEtikett, f.Etikett, Q(StiTekst(StiFraTekst(f.Fil).stem())));
    auto* kjerne = new QComboBox(Tabell);
    kjerne->addItem(QStringLiteral("(egne mål)"));
    for (const TKjerne& k : Kjerner) kjerne->addItem(Q(k.Navn));
    if (!f.Kjerne.empty()) {
        const int k = FinnKjerneNavn(Kjerner, f.Kjerne);
        // A name the list does not hold stays the row's, to be judged.
        if (k < 0) kjerne->addItem(Q(f.Kjerne));
        kjerne->setCurrentIndex(k < 0 ? kjerne->count() - 1 : k + 1);
    }
    Tabell->setCellWidget(rad, kKjerne, kjerne);
    QLineEdit* od = tekstfelt(kOD, f.OD, {});
    QLineEdit* id = tekstfelt(kID, f.ID, {});
    QLineEdit* h = tekstfelt(kH, f.H, {});
    tekstfelt(kN, f.N, {});
    auto visKjernemaal = [this, kjerne, od, id, h] {
        const int k = kjerne->currentIndex() - 1;
        const bool standard = k >= 0 && k < static_cast<int>(Kjerner.size());
        const TKjerne* kj = standard ? &Kjerner[static_cast<std::size_t>(k)] : nullptr;
        od->setPlaceholderText(kj ? Q(FormaterTall(kj->OD, 2)) : QString());
        id->setPlaceholderText(kj ? Q(FormaterTall(kj->ID, 2)) : QString());
        h->setPlaceholderText(kj ? Q(FormaterTall(kj->H, 2)) : QString());
    };
    visKjernemaal();
    connect(kjerne, &QComboBox::activated, this, [this, rad, od, id, h, visKjernemaal] {
        // The standard core's dimensions, shown in grey; a box typed in
        // afterwards overrides its own.
        od->clear();
        id->clear();
        h->clear();
        visKjernemaal();
        RadEndret(rad);
    });

    auto* maate = new QComboBox(Tabell);
    for (const char* t : MaalemaateTekster) {
        maate->addItem(KortMaate(t));
        maate->setItemData(maate->count() - 1, QString::fromUtf8(t), Qt::ToolTipRole);
    }
    if (TMaalemaate m = mmS21Serie; LesMaalemaate(AsciiSmaa(f.Maate), m)) maate->setCurrentIndex(m);
    Tabell->setCellWidget(rad, kMaate, maate);
    connect(maate, &QComboBox::activated, this, [this, rad] {
        Rader[static_cast<std::size_t>(rad)].MaateEndret = true;
        RadEndret(rad);
    });

    Tabell->setItem(rad, kSvar, new QTableWidgetItem);
    if (!r.Uleselig.empty()) {
        // Nothing of it can be analysed: its inputs are not asked for.
        for (int k = kEtikett; k <= kMaate; ++k) Tabell->cellWidget(rad, k)->setEnabled(false);
        fil->setBackground(Feilfarge);
        Tabell->item(rad, kSvar)->setBackground(Feilfarge);
    }
}

QWidget* TImportDialog::Felt(int rad, int kolonne) const { return Tabell->cellWidget(rad, kolonne); }

QString TImportDialog::Svartekst(int rad) const
{
    const QTableWidgetItem* i = Tabell->item(rad, kSvar);
    return i ? i->text() : QString();
}

TImportfelter TImportDialog::FelterFraGrid(int rad) const
{
    const TRad& r = Rader[static_cast<std::size_t>(rad)];
    TImportfelter f = r.Felter;
    auto tekst = [&](int k) { return U(qobject_cast<QLineEdit*>(Felt(rad, k))->text().trimmed()); };
    f.Etikett = tekst(kEtikett);
    f.OD = tekst(kOD);
    f.ID = tekst(kID);
    f.H = tekst(kH);
    f.N = tekst(kN);
    const auto* kjerne = qobject_cast<QComboBox*>(Felt(rad, kKjerne));
    f.Kjerne = kjerne->currentIndex() > 0 ? U(kjerne->currentText()) : std::string();
    if (r.MaateEndret) {
        f.Maate = MaalemaateNavn[static_cast<std::size_t>(
            std::clamp(qobject_cast<QComboBox*>(Felt(rad, kMaate))->currentIndex(), 0,
                       static_cast<int>(MaalemaateNavn.size()) - 1))];
    }
    return f;
}

void TImportDialog::RadEndret(int rad)
{
    Rader[static_cast<std::size_t>(rad)].Felter = FelterFraGrid(rad);
    Skitne.insert(rad);
    VisSvar(rad);
    OppdaterOppsummering();
    Analysetidtaker->start(300);
}

void TImportDialog::AnalyserNeste()
{
    if (Skitne.empty()) return;
    Analyser(*Skitne.begin());
    OppdaterOppsummering();
    if (!Skitne.empty()) Analysetidtaker->start(0);
}

void TImportDialog::Analyser(int rad)
{
    TRad& r = Rader[static_cast<std::size_t>(rad)];
    Skitne.erase(rad);
    TImportRad importrad;
    TArkivpost post;
    std::vector<std::string> grunner;
    r.God = LesImportrad(r.Felter, Mappe, Kjerner, importrad, post, grunner);
    r.Post.reset();
    r.Grunner = r.God ? std::string() : ImportFeillinje("", grunner).substr(2);
    if (!r.MaateEndret) {
        // The method the row is read with, also where it came from the file.
        auto* maate = qobject_cast<QComboBox*>(Felt(rad, kMaate));
        const QSignalBlocker blokk(maate);
        maate->setCurrentIndex(MaateFraIndeks(importrad.Inndata.Maate));
    }
    if (r.God) {
        ++AntAnalyser;
        AnalyserPost(post, Materialer, Kjerner);
        r.Post = std::move(post);
    }
    VisSvar(rad);
}

void TImportDialog::VisSvar(int rad)
{
    const TRad& r = Rader[static_cast<std::size_t>(rad)];
    QTableWidgetItem* i = Tabell->item(rad, kSvar);
    QString tekst, tips;
    bool feil = false;
    if (!r.Uleselig.empty()) {
        // The row's one file is named in its own column.
        const std::string egen = r.Felter.Fil + ": ";
        tekst = QStringLiteral("Kan ikke leses: ") +
                Q(r.Uleselig.rfind(egen, 0) == 0 ? r.Uleselig.substr(egen.size()) : r.Uleselig);
        feil = true;
    } else if (Skitne.count(rad)) {
        tekst = QStringLiteral("…");
    } else if (r.God && r.Post) {
        tekst = Q(SvarKort(r.Post->Svar));
        if (KjerneIkkeOppgitt(r.Post->Inndata)) tekst += QStringLiteral(" – ukjente mål");
        tips = Q(r.Post->Svar.Sammendrag);
    } else {
        tekst = Q(r.Grunner);
        feil = true;
    }
    i->setText(tekst);
    i->setToolTip(tips.isEmpty() ? tekst : tips);
    i->setForeground(feil ? QColor(170, 0, 0) : palette().color(QPalette::Text));
    // A long reason wraps within its row.
    Tabell->resizeRowToContents(rad);
    const int hoeyde = Tabell->verticalHeader()->defaultSectionSize();
    if (Tabell->rowHeight(rad) < hoeyde) Tabell->setRowHeight(rad, hoeyde);
}

bool TImportDialog::TasMed(int rad) const
{
    const auto* ta = qobject_cast<const QCheckBox*>(Felt(rad, kTaMed));
    return ta->isChecked() &&
           !(HoppOverBoks->isChecked() && !Rader[static_cast<std::size_t>(rad)].Uleselig.empty());
}

void TImportDialog::OppdaterOppsummering()
{
    int med = 0, uleselige = 0, feil = 0;
    for (int i = 0; i < static_cast<int>(Rader.size()); ++i) {
        const TRad& r = Rader[static_cast<std::size_t>(i)];
        if (!r.Uleselig.empty()) ++uleselige;
        if (!TasMed(i)) continue;
        ++med;
        if (r.Uleselig.empty() && !Skitne.count(i) && !r.God) ++feil;
    }
    QString t = QStringLiteral("%1 av %2 lagres").arg(med).arg(Rader.size());
    if (uleselige > 0) t += QStringLiteral(", %1 kan ikke leses").arg(uleselige);
    if (feil > 0) t += QStringLiteral(", %1 med feil").arg(feil);
    if (!Skitne.empty()) t += QStringLiteral(", analyserer …");
    Oppsummering->setText(t + QStringLiteral("."));
}

void TImportDialog::LagreRadene()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (!Skitne.empty()) Analyser(*Skitne.begin());
    QApplication::restoreOverrideCursor();
    OppdaterOppsummering();
    std::vector<TArkivpost> poster;
    QStringList feil;
    bool uleseligMed = false;
    for (int i = 0; i < static_cast<int>(Rader.size()); ++i) {
        const TRad& r = Rader[static_cast<std::size_t>(i)];
        if (!TasMed(i)) continue;
        if (!r.Uleselig.empty() || !r.God || !r.Post) {
            uleseligMed = uleseligMed || !r.Uleselig.empty();
            feil << QStringLiteral("  ") + Q(r.Felter.Fil) + QStringLiteral(": ") +
                        Q(r.Uleselig.empty() ? r.Grunner : r.Uleselig);
            continue;
        }
        poster.push_back(*r.Post);
    }
    if (!feil.isEmpty()) {
        QString tekst = QStringLiteral("Ingenting er lagret; %1 av radene har feil:\n").arg(feil.size()) +
                        feil.join(QLatin1Char('\n'));
        tekst += uleseligMed ? QStringLiteral("\n\nKryss av for «Hopp over filer som ikke kan leses», "
                                              "eller ta radene ut, for å lagre de andre.")
                             : QStringLiteral("\n\nRett radene, eller ta dem ut, for å lagre de andre.");
        Dialoger.Melding(this, TBoksType::Feil, tekst);
        return;
    }
    if (poster.empty()) {
        Dialoger.Melding(this, TBoksType::Informasjon, QStringLiteral("Ingen rader er valgt; ingenting er lagret."));
        return;
    }
    const std::string naa = Tid();
    for (TArkivpost& p : poster) p.Tid = naa;
    TArkiv arkiv;
    std::string melding;
    if (!arkiv.Aapne(Arkivfil, TArkivModus::Skrive, melding) || !arkiv.LeggTilMange(poster, melding)) {
        Dialoger.Melding(this, TBoksType::Feil, Q(melding) + QStringLiteral("\nIngenting er lagret."));
        return;
    }
    emit Lagret(static_cast<int>(poster.size()));
    accept();
}
