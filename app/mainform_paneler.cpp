// The controls of the input panel, the three source pages and the result
// panel, with their captions, defaults, positions and events.
#include "mainform.h"

#include "fargekode.h"
#include "kjernetype.h"
#include "graf.h"
#include "kjernetekst.h"
#include "presentasjon.h"
#include "tekst.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A group box whose controls are placed by pixel on an inner surface below
// its caption.
QWidget* Flate(QGroupBox* boks)
{
    // The zero margins let the inner widget fill the whole content area of the box, so pixel
    // positions on it count from just below the caption and do not shift with the caption's
    // height.
    auto* lag = new QVBoxLayout(boks);
    lag->setContentsMargins(0, 0, 0, 0);
    auto* flate = new QWidget(boks);
    lag->addWidget(flate);
    return flate;
}

// Works on a copy of the label's palette and sets it back, which is what makes the colour take
// effect. The same label is returned, so the call can be wrapped round the one that creates it.
// The grey is fixed and does not follow a light or dark theme.
QLabel* GraTekst(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(128, 128, 128));
    l->setPalette(p);
    return l;
}

}  // namespace

// Stacks the two groups and the source tabs in one vertical layout, while the controls inside them
// sit at fixed pixels. Several handlers touch a control created further down, which works because
// they run on events and not while the panel is being built.
void TMainForm::ByggInndataPanel(QWidget* panel)
{
    auto* lag = new QVBoxLayout(panel);
    lag->setContentsMargins(0, 0, 0, 0);
    lag->setSpacing(4);

    // "Kjerne og vikling".
    KjerneBoks = new QGroupBox(QStringLiteral("Kjerne og vikling"), panel);
    QWidget* k = Flate(KjerneBoks);
    LagEtikett(k, QStringLiteral("Standard kjerne"), 10, 10);
    KjerneListe = new QComboBox(k);
    KjerneListe->setMaxVisibleItems(30);
    // Keeps a long core name from widening the box beyond its place. The popup gets its own,
    // larger minimum width below, so the names can still be read in the open list.
    KjerneListe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    KjerneListe->view()->setMinimumWidth(400);
    Posisjon(KjerneListe, 200, 6, 205);
    // The signal activated comes from a choice by the user and not from setCurrentIndex, so code
    // can change the list without running KjerneValgt.
    connect(KjerneListe, &QComboBox::activated, this, [this] { KjerneValgt(); });
    // The numbers are the field's width, its distance from the caption's left edge, the top, and
    // the caption's left edge. Here the field starts at 10 + 190 = 200, in line with the core list
    // above, and ends at 280, which leaves the column from 290 free for the colour code.
    OdEdit = LagFelt(k, QStringLiteral("Ytre diameter OD (mm)"), QStringLiteral("61"), 80, 190, 34, 10);
    IdEdit = LagFelt(k, QStringLiteral("Indre diameter ID (mm)"), QStringLiteral("35,55"), 80, 190, 62, 10);
    HEdit = LagFelt(k, QStringLiteral("Høyde h (mm)"), QStringLiteral("12,7"), 80, 190, 90, 10);
    NEdit = LagFelt(k, QStringLiteral("Vindinger N"), QStringLiteral("2"), 80, 190, 118, 10);
    LagEtikett(k, QStringLiteral("Fargekode"), 290, 38);
    FargeListe = new QComboBox(k);
    // Items are added in the order of Fargekoder, so the list index is the colour code's index.
    // Index 0 must stay the entry for no particular colour, since the handlers here take an index
    // above 0 as a chosen code.
    for (int i = 0; i < static_cast<int>(Fargekoder.size()); ++i) {
        FargeListe->addItem(QString::fromUtf8(FargekodeTekst(i)));
    }
    FargeListe->setMaxVisibleItems(static_cast<int>(Fargekoder.size()));
    FargeListe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FargeListe->view()->setMinimumWidth(160);
    FargeListe->setToolTip(QStringLiteral(
        "Jernpulverkjerner er malt i blandingens farge (rød: -2, gul: -6, grønn/blå: -52 …). "
        "Med en fargekode prøves bare den blandingen av jernpulverne; ferritter er ikke "
        "fargekodet og prøves alltid."));
    Posisjon(FargeListe, 290, 58, 115);
    connect(FargeListe, &QComboBox::activated, this, [this] {
        // A colour code is an iron powder's.
        if (FargeListe->currentIndex() > 0) {
            // The blocker keeps the type list silent while it is moved, so both changes are
            // complete before InndataEndret is called, once, with the list the user touched.
            // Picking entry 0 leaves the type as it was.
            QSignalBlocker blokk(TypeListe);
            TypeListe->setCurrentIndex(ktJernpulver);
        }
        InndataEndret(FargeListe);
    });
    LagEtikett(k, QStringLiteral("Kjernetype"), 10, 148);
    TypeListe = new QComboBox(k);
    // The list index is cast straight to TKjernetype, and the handlers compare and set it with
    // ktFerritt and ktJernpulver. The items must therefore stay in the order of the enum, with no
    // extra entry in between.
    for (int i = 0; i < AntKjernetyper; ++i) {
        TypeListe->addItem(QString::fromUtf8(KjernetypeVisning(static_cast<TKjernetype>(i))));
    }
    TypeListe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TypeListe->view()->setMinimumWidth(215);
    TypeListe->setToolTip(QStringLiteral(
        "Hva kjernen ser ut som: en umalt grå eller svart kjerne er ferritt, en malt jernpulver. "
        "Materialene av den andre typen holdes nede, men prøves: passer målingen bare med dem, "
        "sier sammendraget det."));
    Posisjon(TypeListe, 190, 144, 215);
    // The mirror of the colour list's handler: ferrite and a colour code cannot stand together,
    // and the latest choice wins. With colour 3 chosen, picking ferrite puts the colour back to 0,
    // and picking a colour again moves the type back to iron powder. Types other than ferrite
    // leave the colour alone.
    connect(TypeListe, &QComboBox::activated, this, [this] {
        // A ferrite has no colour code.
        if (TypeListe->currentIndex() == ktFerritt && FargeListe->currentIndex() > 0) {
            QSignalBlocker blokk(FargeListe);
            FargeListe->setCurrentIndex(0);
        }
        InndataEndret(TypeListe);
    });
    // The planner's advice on turns for the method and the scan's band.
    PlanEtikett = GraTekst(new QLabel(k));
    PlanEtikett->setWordWrap(true);
    PlanEtikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlanEtikett->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Posisjon(PlanEtikett, 10, 172, 395, 32);
    UkjenteMaalBoks = new QCheckBox(QStringLiteral("Ukjente mål – sammenlign bare kurveformen"), k);
    Posisjon(UkjenteMaalBoks, 10, 206);
    // Unlike activated on the lists, toggled is also sent when code changes the box, so a
    // setChecked that changes its state runs InndataEndret too unless signals are blocked.
    connect(UkjenteMaalBoks, &QCheckBox::toggled, this, [this] { InndataEndret(UkjenteMaalBoks); });
    L0Etikett = LagEtikett(k, QString(), 10, 228);
    L0Etikett->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label is created without text, so the minimum width reserves the full row for what is
    // put in it later.
    L0Etikett->setMinimumWidth(395);
    lag->addWidget(KjerneBoks);

    // "Måling".
    MaalingBoks = new QGroupBox(QStringLiteral("Måling"), panel);
    QWidget* m = Flate(MaalingBoks);
    MaateListe = new QComboBox(m);
    // The index of an item is its place in MaalemaateTekster, so a reordering of that table also
    // changes what a given index in this list means.
    for (const char* t : MaalemaateTekster) MaateListe->addItem(QString::fromUtf8(t));
    MaateListe->setCurrentIndex(0);
    Posisjon(MaateListe, 10, 4, 395);
    connect(MaateListe, &QComboBox::activated, this, [this] { MaalemaateEndret(MaateListe); });
    Z0Edit = LagFelt(m, QStringLiteral("Z0 (Ω)"), QStringLiteral("50"), 80, 190, 36, 10);
    ZMinEdit = LagFelt(m, QStringLiteral("Gyldig |Z| fra (Ω)"), QStringLiteral("10"), 80, 190, 64, 10);
    // The second field on the row of the lower limit: 290 + 40 = 330 is its left edge and 330 + 75
    // = 405 its right edge, the same right edge as the lists above.
    ZMaxEdit = LagFelt(m, QStringLiteral("til (Ω)"), QStringLiteral("20000"), 75, 40, 64, 290);
    CpMaksEdit = LagFelt(m, QStringLiteral("Største strøkapasitans (pF)"), QStringLiteral("20"), 80, 190, 92, 10);
    // The default is a word and not a number, so whatever reads this field has to accept text as
    // well as a frequency.
    FMaksEdit = LagFelt(m, QStringLiteral("Analyser opp til (MHz)"), QStringLiteral("auto"), 80, 190, 120, 10);
    GraTekst(LagEtikett(m, QStringLiteral("auto = 0,8 × resonans"), 290, 124));
    // The field starts empty, and the placeholder is not part of its text. A lead that has not
    // been measured thus stays distinct from one entered as 0.
    LsEdit = LagFelt(m, QStringLiteral("Tilledning Ls (nH)"), QString(), 80, 190, 148, 10);
    LsEdit->setPlaceholderText(QStringLiteral("ikke målt"));
    LsEdit->setToolTip(QStringLiteral(
        "Seriell induktans i fiksturens ledninger. Trekkes fra hvert målepunkt når den er fylt ut."));
    RobustBoks = new QCheckBox(QStringLiteral("Robust tilpasning"), m);
    RobustBoks->setToolTip(QStringLiteral(
        "Vekter hvert punkt etter hvor mye tilledninger og strøkapasitans kan forstyrre det, "
        "sjekker antall vindinger og viser materialene målingen ikke kan skille fra det beste. "
        "Slå det av bare for å sammenligne med den klassiske tilpasningen."));
    // Set before the signal is connected, so the default does not start InndataEndret while the
    // panel is still half built.
    RobustBoks->setChecked(true);  // the default fit
    Posisjon(RobustBoks, 290, 150);
    connect(RobustBoks, &QCheckBox::toggled, this, [this] { InndataEndret(RobustBoks); });
    lag->addWidget(MaalingBoks);
    // Needs both inner surfaces, so it has to come after the two groups have been made.
    ByggOppgitt(k, m);

    // The three source pages.
    Kildesider = new QTabWidget(panel);
    // The pages are made without a parent. The tab widget takes ownership of the file and table
    // pages through addTab, and the scroll area takes the analyser page through setWidget.
    auto* fil = new QWidget;
    auto* vna = new QWidget;
    auto* tabell = new QWidget;
    Kildesider->addTab(fil, QStringLiteral("Fil (S2P/S1P)"));
    // The analyser page is the tallest; in a low window it scrolls instead of
    // cutting off its last lines.
    auto* vnaRulle = new QScrollArea;
    vnaRulle->setFrameShape(QFrame::NoFrame);
    // The page follows the width and height of the viewport until it reaches its own minimum size,
    // and from there the vertical bar takes over. Children placed by pixel give a widget no
    // minimum size, so that size has to be set on the page explicitly.
    vnaRulle->setWidgetResizable(true);
    vnaRulle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vnaRulle->setWidget(vna);
    Kildesider->addTab(vnaRulle, QStringLiteral("Analysator (USB)"));
    Kildesider->addTab(tabell, QStringLiteral("Skriv inn"));
    ByggFilside(fil);
    ByggVnaSide(vna);
    ByggTabellside(tabell);
    // The stretch gives the source pages the height that the two groups above do not take.
    lag->addWidget(Kildesider, 1);
}

void TMainForm::ByggFilside(QWidget* side)
{
    // The numbers for a button are width, top and left, in that order, while Posisjon takes left,
    // top and width. This button spans 8 to 128, and the next one starts at 134.
    AapneKnapp = LagKnapp(side, QStringLiteral("Åpne fil(er) …"), [this] { AapneFiler(); }, 120, 8, 8);
    LeggTilKnapp = LagKnapp(side, QStringLiteral("Legg til fil …"), [this] { LeggTilFil(); }, 120, 8, 134);
    TomKnapp = LagKnapp(side, QStringLiteral("Tøm"), [this] { TomFiler(); }, 70, 8, 260);
    LagEtikett(side, QStringLiteral("Flere filer (f.eks. to frekvensområder) slås sammen."), 8, 42);
    // A second winding of the same core with another number of turns.
    AndreViklingKnapp = LagKnapp(side, QStringLiteral("Andre vikling …"), [this] { AapneAndreVikling(); },
                                 140, 66, 8);
    AndreViklingKnapp->setToolTip(QStringLiteral(
        "Samme kjerne viklet med et annet antall vindinger, målt i samme fikstur: de to "
        "viklingene sammen tar tilledningene og fiksturen ut og sjekker antallene."));
    N2Edit = LagFelt(side, QStringLiteral("N2"), QString(), 50, 28, 66, 160);
    N2Edit->setToolTip(QStringLiteral("Antall vindinger på den andre viklingen."));
    FjernAndreKnapp = LagKnapp(side, QStringLiteral("Fjern"), [this] { FjernAndreVikling(); }, 70, 66, 260);
    AndreEtikett = GraTekst(LagEtikett(side, QStringLiteral("Ingen andre vikling."), 8, 98));
    AndreEtikett->setMinimumWidth(395);
    Filliste = new QListWidget(side);
    // This is a starting size. The event filter installed below lets the form see the page's
    // resize events and fit the list to them.
    Posisjon(Filliste, 8, 120, 395, 144);
    // Anchored to all four sides of the page.
    side->installEventFilter(this);
}

void TMainForm::ByggVnaSide(QWidget* side)
{
    // The tab itself holds the scroll area, so asking Kildesider for its page does not give this
    // widget. The member keeps direct access to it.
    VnaSide = side;
    side->installEventFilter(this);
    PortListe = new QComboBox(side);
    // A port name can be typed as well as picked, so the current text counts and not the index,
    // which need not match what was typed.
    PortListe->setEditable(true);
    Posisjon(PortListe, 8, 8, 190);
    OppdaterKnapp = LagKnapp(side, QStringLiteral("Oppdater"), [this] { OppdaterPorter(); }, 80, 7, 204);
    KobleKnapp = LagKnapp(side, QStringLiteral("Koble til"), [this] { KobleKlikk(); }, 110, 7, 290);
    // The connection line names the analyser, its firmware and points per
    // sweep, or why it is not connected; three lines wrap into it (the
    // unplug message with a long port name).
    TilkoblingEtikett = new QLabel(QStringLiteral("Ikke tilkoblet."), side);
    TilkoblingEtikett->setWordWrap(true);
    TilkoblingEtikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Posisjon(TilkoblingEtikett, 8, 38, 395, 48);
    StartEdit = LagFelt(side, QStringLiteral("Start (kHz)"), QStringLiteral("100"), 70, 90, 92, 8);
    StoppEdit = LagFelt(side, QStringLiteral("Stopp (MHz)"), QStringLiteral("200"), 70, 100, 92, 210);
    PrDekadeEdit = LagFelt(side, QStringLiteral("Punkter/dekade"), QStringLiteral("100"), 70, 90, 120, 8);
    SnittEdit = LagFelt(side, QStringLiteral("Scan i snitt"), QStringLiteral("4"), 70, 100, 120, 210);
    // The three scan boxes describe the scan instead of starting an analysis.
    for (QLineEdit* e : {StartEdit, StoppEdit, PrDekadeEdit}) {
        disconnect(e, &QLineEdit::textChanged, this, nullptr);
        connect(e, &QLineEdit::textChanged, this, [this] { ScanEndret(); });
    }
    // With a NanoVNA the description adds the sweeps the plan takes on it.
    ScanEtikett = new QLabel(side);
    ScanEtikett->setWordWrap(true);
    ScanEtikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Posisjon(ScanEtikett, 8, 148, 395, 32);
    QLabel* overskrift = LagEtikett(side, QStringLiteral("Kalibrering i fiksturen (klemmene):"), 8, 184);
    QFont fet = overskrift->font();
    fet.setBold(true);
    overskrift->setFont(fet);
    // Takes the address of the member and not the button, because the handler is built before
    // LagKnapp has returned and the member been assigned. The button is read through the address
    // when it is clicked; capturing its value here would keep whatever the member held before.
    auto kal = [this](QPushButton** b) { return [this, b] { KalibreringKlikk(*b); }; };
    ThruKnapp = LagKnapp(side, QString::fromUtf8(StandardTekst(ksThru, false).Knapp), kal(&ThruKnapp), 240, 204, 8);
    IsoKnapp = LagKnapp(side, QString::fromUtf8(StandardTekst(ksIsolasjon, false).Knapp), kal(&IsoKnapp), 240, 234, 8);
    // Room for the longer of its two texts ("← for S21 shunt").
    S21KalEtikett = new QLabel(QStringLiteral("← for S21 serie"), side);
    Posisjon(S21KalEtikett, 256, 210, 147);
    // Three buttons of 78 with gaps of 3 fill the width of the ones above: they start at 8, 89 and
    // 170, and the last ends at 248, just as 8 + 240 does. The explaining labels to the right
    // start at 256 for that reason.
    AapenKnapp = LagKnapp(side, QStringLiteral("Åpen"), kal(&AapenKnapp), 78, 270, 8);
    KortKnapp = LagKnapp(side, QStringLiteral("Kort"), kal(&KortKnapp), 78, 270, 89);
    LastKnapp = LagKnapp(side, QStringLiteral("Last 50 Ω"), kal(&LastKnapp), 78, 270, 170);
    LagEtikett(side, QStringLiteral("← for S11-målemåtene"), 256, 276);
    // Two lines: another analyser's calibration is told in full.
    KalibreringEtikett = new QLabel(QStringLiteral("Ingen kalibrering."), side);
    KalibreringEtikett->setWordWrap(true);
    KalibreringEtikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Posisjon(KalibreringEtikett, 8, 304, 395, 32);
    MaalKnapp = LagKnapp(side, QStringLiteral("Mål toroiden"), [this] { MaalToroid(); }, 240, 346, 8);
    QFont fetKnapp = MaalKnapp->font();
    fetKnapp.setBold(true);
    MaalKnapp->setFont(fetKnapp);
    MaalAndreKnapp = LagKnapp(side, QStringLiteral("Mål andre vikling …"), [this] { MaalAndreVikling(); },
                              240, 380, 8);
    MaalAndreKnapp->setToolTip(QStringLiteral(
        "Etter en måling: vikle samme kjerne med et annet antall vindinger og mål den også. "
        "De to viklingene sammen tar tilledningene ut og sjekker antallene."));
    LagreMaalingKnapp = LagKnapp(side, QStringLiteral("Lagre måling som S2P …"), [this] { LagreMaaling(); }, 240, 416, 8);
    LagreKalKnapp = LagKnapp(side, QStringLiteral("Lagre kalibrering …"), [this] { LagreKalibreringKlikk(); }, 160, 450, 8);
    HentKalKnapp = LagKnapp(side, QStringLiteral("Hent kalibrering …"), [this] { HentKalibreringKlikk(); }, 160, 450, 174);
    KalMappeEtikett = GraTekst(new QLabel(QStringLiteral("Kalibreringer: "), side));
    KalMappeEtikett->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long folder path wraps onto a second line instead of running off the page.
    KalMappeEtikett->setWordWrap(true);
    KalMappeEtikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Posisjon(KalMappeEtikett, 8, 484, 395, 32);
    ByggLeveranse(side);
}

void TMainForm::ByggTabellside(QWidget* side)
{
    LagEtikett(side, QStringLiteral("Avlest fra markører på LiteVNA (minst 5 frekvenser):"), 8, 8);
    Tabell = new QTableWidget(15, 3, side);
    Tabell->verticalHeader()->hide();
    Tabell->horizontalHeader()->setDefaultSectionSize(120);
    Tabell->setSelectionMode(QAbstractItemView::SingleSelection);
    Tabell->setTabKeyNavigation(true);
    Tabell->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // These eight values fill the first column of the first eight rows, and the bound r < 8 below
    // must follow the length of this array. Row 3 starts with 3.5, while rows 8 to 14 and the
    // other two columns start empty.
    const double standard[] = {0.5, 1, 2, 3.5, 7, 14, 28, 50};
    for (int r = 0; r < 15; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QString t = (c == 0 && r < 8) ? Q(FormaterTall(standard[r], 1)) : QString();
            // Empty cells get an item too, so at the start item(r, c) is not null anywhere in the
            // table. The table takes ownership of the items.
            Tabell->setItem(r, c, new QTableWidgetItem(t));
        }
    }
    Tabell->installEventFilter(this);
    FangLimIRedigering();
    Posisjon(Tabell, 8, 30, 395, 300);
    BrukKnapp = LagKnapp(side, QStringLiteral("Bruk tabellen"), [this] { BrukTabellen(); }, 140, 340, 8);
    side->installEventFilter(this);
    OppdaterTabell();
}

void TMainForm::ByggResultatPanel(QWidget* panel)
{
    auto* lag = new QVBoxLayout(panel);
    lag->setContentsMargins(0, 0, 0, 0);
    lag->setSpacing(4);

    Sammendrag = new QPlainTextEdit(panel);
    Sammendrag->setReadOnly(true);
    Sammendrag->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With Segoe UI as the application font the summary uses it at 10 points. Otherwise it takes
    // the general system font one point larger, so 11 points become 12. A font sized in pixels
    // reports a point size of -1 and is left as it is.
    Sammendrag->setFont([] {
        const QString segoe = QStringLiteral("Segoe UI");
        QFont f = QApplication::font();
        if (f.family() == segoe) return QFont(segoe, 10);
        f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() + 1);
        return f;
    }());
    // The fixed height makes the splitter below take the changes when the window is resized.
    Sammendrag->setFixedHeight(185);
    Sammendrag->setPlainText(QStringLiteral(
        "Skriv inn målene på kjernen og antall vindinger, og hent måledata fra fil, direkte fra "
        "LiteVNA eller ved å skrive dem inn."));
    lag->addWidget(Sammendrag);

    BrukNKnapp = new QPushButton(panel);
    BrukNKnapp->setToolTip(QStringLiteral(
        "Setter antall vindinger til det målingen passer best med, og analyserer på nytt."));
    BrukNKnapp->hide();
    // The number of turns travels in the dynamic property "n", which must be set before the button
    // is shown; without it a click does nothing. The handler just writes the number into NEdit, so
    // a new analysis depends on that field's textChanged, which is not sent when the text is
    // already the same.
    connect(BrukNKnapp, &QPushButton::clicked, this, [this] {
        const QVariant n = BrukNKnapp->property("n");
        if (n.isValid()) NEdit->setText(QString::number(n.toInt()));
    });
    // Under the summary: "Bruk N = …" and "Kjernen stemmer", each when it applies.
    auto* knapper = new QHBoxLayout;
    knapper->setSpacing(8);
    knapper->addWidget(BrukNKnapp);
    ByggForrigeKjerne(panel, knapper);
    // Takes up the rest of the row, so the buttons keep their natural width at the left, also when
    // one of them is hidden.
    knapper->addStretch(1);
    lag->addLayout(knapper);

    Deler = new QSplitter(Qt::Vertical, panel);
    Resultattabell = new QTableWidget(1, static_cast<int>(ResultatKolonner.size()), Deler);
    QStringList titler;
    for (const TKolonne& k : ResultatKolonner) titler << QString::fromUtf8(k.Tittel);
    // Must come before the loop below, since setting the labels creates the header items that the
    // loop gives tooltips.
    Resultattabell->setHorizontalHeaderLabels(titler);
    for (int c = 0; c < static_cast<int>(ResultatKolonner.size()); ++c) {
        const TKolonne& kolonne = ResultatKolonner[static_cast<size_t>(c)];
        Resultattabell->setColumnWidth(c, kolonne.Bredde);
        Resultattabell->horizontalHeaderItem(c)->setToolTip(QString::fromUtf8(kolonne.Forklaring));
    }
    Resultattabell->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column fills the remaining width, so the width given for it in ResultatKolonner
    // gives way to the space that is left.
    Resultattabell->horizontalHeader()->setStretchLastSection(true);
    Resultattabell->verticalHeader()->hide();
    Resultattabell->verticalHeader()->setDefaultSectionSize(
        Resultattabell->fontMetrics().height() + 6);
    Resultattabell->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected and copied; the current row is drawn.
    Resultattabell->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Resultattabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Resultattabell->setWordWrap(false);
    // Moving sideways within a row draws nothing, and neither does losing the current cell, which
    // reports row -1. TegnGrafer counts from 1: going from row 3 to row 4 calls it with 5.
    connect(Resultattabell, &QTableWidget::currentCellChanged, this,
            [this](int rad, int, int forrige, int) {
                if (rad != forrige && rad >= 0) TegnGrafer(rad + 1);
            });
    // The rows' texts, "Merknad" with them, go to the clipboard as text.
    Resultattabell->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Resultattabell, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu meny(this);
        QAction* rad = meny.addAction(QStringLiteral("Kopier valgte rader"), this,
                                      [this] { KopierResultater(); });
        // Shows the key beside the menu entry. The menu lives just while it is open, so the
        // shortcut object below is what answers the key at other times.
        rad->setShortcut(QKeySequence::Copy);
        meny.addAction(QStringLiteral("Kopier merknad"), this, [this] {
            const int rad = Resultattabell->currentRow();
            if (rad < 0) return;
            // The remark is the last column.
            const QTableWidgetItem* i =
                Resultattabell->item(rad, static_cast<int>(ResultatKolonner.size()) - 1);
            // A row without an item in that column puts an empty text on the clipboard, replacing
            // what was there.
            QApplication::clipboard()->setText(i ? i->text() : QString());
        });
        // For a scrolling view the point is given in the viewport's coordinates, so it is mapped
        // from there. Mapping from the table itself would shift the menu by the height of the
        // header.
        meny.exec(Resultattabell->viewport()->mapToGlobal(p));
    });
    // Active while the table or one of its children has the focus, so copying in the summary or
    // another text field keeps its usual meaning. It also comes ahead of the table's own copying,
    // which takes a single cell.
    auto* kopier = new QShortcut(QKeySequence::Copy, Resultattabell, nullptr, nullptr,
                                 Qt::WidgetWithChildrenShortcut);
    connect(kopier, &QShortcut::activated, this, [this] { KopierResultater(); });
    Resultattabell->setMinimumHeight(80);
    // A cell cut off by its column shows its whole text as a tooltip.
    connect(Resultattabell->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { OppdaterCelletips(); });

    Grafsider = new QTabWidget(Deler);
    ImpedansGraf = new TGraf(QStringLiteral("Ω"), 3, Dialoger_, Grafsider);
    PermeabilitetGraf = new TGraf(QStringLiteral("µ' og µ''"), 2, Dialoger_, Grafsider);
    TapsGraf = new TGraf(QStringLiteral("R/X = µ''/µ'"), 1, Dialoger_, Grafsider);
    Grafsider->addTab(ImpedansGraf, QStringLiteral("Impedans"));
    Grafsider->addTab(PermeabilitetGraf, QStringLiteral("Permeabilitet"));
    Grafsider->addTab(TapsGraf, QStringLiteral("Tapsforhold R/X"));
    ByggArkivside(Grafsider);
    ByggLeveranseside(Grafsider);
    // The graph is chosen from the series number, so the order of the enum matters: up to
    // snRModell, and from snZVikling1 on, is impedance; after that up to snMu2Katalog is
    // permeability; what lies between snMu2Katalog and snZVikling1 is the loss ratio. A new series
    // lands in a graph according to where it is put in the enum.
    for (int i = 0; i < AntSerier; ++i) {
        TGraf* g = i <= snRModell || i >= snZVikling1 ? ImpedansGraf
                   : i <= snMu2Katalog                ? PermeabilitetGraf
                                                      : TapsGraf;
        g->LeggTilSerie(i);
    }
    // Saved and copied pictures carry the file, the core and the best match.
    for (TGraf* g : {ImpedansGraf, PermeabilitetGraf, TapsGraf}) {
        // Passed as a function and not as a finished text, so the title can be made from the
        // form's state at the time it is needed.
        g->SettBildetittel([this] { return Bildetittel(); });
    }
    // The order of these two calls fixes the indices used below: 0 is the table and 1 the tabs.
    // Extra height goes to the graphs because the table has stretch 0.
    Deler->addWidget(Resultattabell);
    Deler->addWidget(Grafsider);
    Deler->setChildrenCollapsible(false);
    Deler->setStretchFactor(0, 0);
    Deler->setStretchFactor(1, 1);
    // The sizes work as proportions: the splitter scales 220 and 600 to the height it actually
    // has.
    Deler->setSizes({220, 600});
    lag->addWidget(Deler, 1);
}

void TMainForm::KopierResultater()
{
    // The selected rows (else the current one) under the core and the header.
    QList<int> rader;
    // Gives rows that are selected across their full width, which holds for a user's selection
    // because the table selects by rows. They can come in the order they were picked, hence the
    // sorting below: rows picked as 5 and then 2 are copied as 2, 5.
    for (const QModelIndex& i : Resultattabell->selectionModel()->selectedRows()) rader << i.row();
    if (rader.isEmpty() && Resultattabell->currentRow() >= 0) rader << Resultattabell->currentRow();
    // With neither a selection nor a current row the clipboard is left untouched.
    if (rader.isEmpty()) return;
    std::sort(rader.begin(), rader.end());
    std::vector<std::string> overskrifter;
    for (int c = 0; c < Resultattabell->columnCount(); ++c) {
        const QTableWidgetItem* h = Resultattabell->horizontalHeaderItem(c);
        // A missing header or cell becomes an empty string instead of being skipped, so every row
        // has as many entries as the header and the columns stay in line.
        overskrifter.push_back(h ? U(h->text()) : std::string());
    }
    std::vector<std::vector<std::string>> celler;
    for (int r : rader) {
        std::vector<std::string> rad;
        for (int c = 0; c < Resultattabell->columnCount(); ++c) {
            const QTableWidgetItem* i = Resultattabell->item(r, c);
            rad.push_back(i ? U(i->text()) : std::string());
        }
        celler.push_back(std::move(rad));
    }
    QApplication::clipboard()->setText(Q(KopiTekst(U(KjerneTekstNaa()), overskrifter, celler)));
}

// Goes through the whole table and replaces the tooltip of every cell that has an item, so a
// tooltip set on a cell elsewhere does not survive a change of column width.
void TMainForm::OppdaterCelletips()
{
    const QFontMetrics fm(Resultattabell->font());
    for (int r = 0; r < Resultattabell->rowCount(); ++r) {
        for (int c = 0; c < Resultattabell->columnCount(); ++c) {
            QTableWidgetItem* i = Resultattabell->item(r, c);
            if (!i) continue;
            // The cell's margins take a few pixels of the column.
            const bool kuttet = fm.horizontalAdvance(i->text()) + 10 > Resultattabell->columnWidth(c);
            // The empty string removes an earlier tooltip once the column has become wide enough.
            i->setToolTip(kuttet ? i->text() : QString());
        }
    }
}
