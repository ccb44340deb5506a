// The window's construction and lifecycle: FormCreate in its fixed order,
// the placement of the controls, the status line, the analysis timer and
// closing.
#include "mainform.h"

#include "analysatorvalg.h"
#include "graf.h"
#include "brukermaterialer.h"
#include "innstillinger.h"
#include "presentasjon.h"
#include "seriellport_system.h"
#include "tekst.h"
#include "versjon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// "Segoe UI" where it exists, else the system's own UI font.
QFont Vindusfont(int punkt_segoe, int tillegg_system)
{
    const QString segoe = QStringLiteral("Segoe UI");
    if (QFontDatabase::families().contains(segoe)) return QFont(segoe, punkt_segoe);
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (tillegg_system != 0 && f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() + tillegg_system);
    return f;
}

}  // namespace

TMainForm::TMainForm(TOppstart oppstart, QWidget* parent)
    : QMainWindow(parent), Oppstart_(std::move(oppstart))
{
    Dialoger_ = Oppstart_.Dialoger ? Oppstart_.Dialoger : std::make_shared<TQtDialoger>();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Closing moves the focus away, which would make the claim's box report
    // its edit to a window whose state is being taken down.
    if (OppgittListe) {
        OppgittListe->lineEdit()->disconnect(this);
        OppgittListe->disconnect(this);
    }
    // A cell of the archive's list still being edited is not stored then.
    if (ArkivModell) ArkivModell->Skriv = nullptr;
}

QString TMainForm::Tid(const char* monster) const
{
    return Naa().toString(QString::fromLatin1(monster));
}

void TMainForm::FormCreate()
{
    const TSteg steg(*this);
    // 1–2: while the window is built and its settings read, every input
    // handler returns at once.
    Laster = true;
    setWindowTitle(QStringLiteral("Kjernfin %1 – finn kjernematerialet i en ukjent toroid")
                       .arg(QString::fromUtf8(KjernfinVersjon)));
    setFont(Vindusfont(9, 0));
    setAcceptDrops(true);

    // 3–4: status line, input panel (left) and result panel (right).
    ByggStatuslinje();
    ByggMeny();
    auto* sentral = new QWidget(this);
    auto* rad = new QHBoxLayout(sentral);
    rad->setContentsMargins(4, 4, 4, 4);
    rad->setSpacing(8);
    InndataPanel = new QWidget(sentral);
    auto* resultatPanel = new QWidget(sentral);
    rad->addWidget(InndataPanel);
    rad->addWidget(resultatPanel, 1);
    setCentralWidget(sentral);
    ByggInndataPanel(InndataPanel);
    ByggResultatPanel(resultatPanel);
    Plasser();

    // 5: one analysis 400 ms after the last of a burst of changes.
    AnalyseTimerObj = new QTimer(this);
    AnalyseTimerObj->setSingleShot(true);
    AnalyseTimerObj->setInterval(400);
    connect(AnalyseTimerObj, &QTimer::timeout, this, [this] { AnalyseTimer(); });

    // 6: the open dialog for measurement files.
    MaalingAapneDialog.Filter =
        QStringLiteral("Touchstone (*.s1p;*.s2p)|*.s1p;*.s2p|Alle filer (*.*)|*.*");

    // 7–8: settings folder and calibration folder.
    const std::filesystem::path programmappe = Sti(Oppstart_.Programmappe);
    const std::filesystem::path mappe = FinnInnstillingsmappe(
        qEnvironmentVariable("APPDATA").toStdString(), Sti(Oppstart_.Konfigmappe), programmappe);
    Innstillingsmappe = Tekst(mappe);
    // A folder that cannot be written is told once, with the library.
    std::string mappefeil;
    LagInnstillingsmappe(mappe, mappefeil);
    Kalibreringsmappe = Innstillingsmappe + QStringLiteral("Kalibreringer");
    QDir().mkpath(Kalibreringsmappe);
    KalMappeEtikett->setText(QStringLiteral("Kalibreringer: ") +
                             QDir::toNativeSeparators(Kalibreringsmappe));

    // 9–11: the save dialog for measurements and the two calibration dialogs.
    MaalingLagreDialog.Tittel = QStringLiteral("Lagre målingen som S2P – velg mappe og filnavn");
    MaalingLagreDialog.Filter = QStringLiteral("Touchstone 2-port (*.s2p)|*.s2p");
    MaalingLagreDialog.Endelse = QStringLiteral("s2p");
    MaalingLagreDialog.SpoerOmOverskriving = true;
    KalibreringLagreDialog.Tittel = QStringLiteral("Lagre kalibrering");
    KalibreringLagreDialog.Filter = QStringLiteral("Kalibrering (*.kal)|*.kal");
    KalibreringLagreDialog.Endelse = QStringLiteral("kal");
    KalibreringLagreDialog.Mappe = Kalibreringsmappe;
    KalibreringLagreDialog.SpoerOmOverskriving = true;
    KalibreringAapneDialog.Tittel = QStringLiteral("Hent kalibrering");
    KalibreringAapneDialog.Filter = QStringLiteral("Kalibrering (*.kal)|*.kal");
    KalibreringAapneDialog.Mappe = Kalibreringsmappe;
    KalibreringAapneDialog.MaaFinnes = true;

    // 12: the analyser connection (a LiteVNA or a NanoVNA-H/H4, whichever
    // answers), the empty calibration and the library.
    Vna = LagAnalysatorKobling(LagSystemSeriellPort);
    Kalibrering = std::make_unique<TKalibrering>();
    Materialer.clear();

    // 13: the material library.
    const std::filesystem::path materialmappe = FinnMaterialmappe(programmappe);
    Materialmappe = Tekst(materialmappe);
    std::string feiltekst;
    LesMaterialer(materialmappe, Materialer, feiltekst);
    // The user's own materials follow the library.
    const std::filesystem::path egne = Brukermaterialmappe(Sti(Innstillingsmappe));
    Brukermaterialmappe_ = Tekst(egne);
    std::string egenfeil;
    const int antEgne = LesBrukermaterialer(egne, Materialer, egenfeil);
    feiltekst += egenfeil;
    if (!feiltekst.empty()) {
        Dialog().Melding(this, TBoksType::Advarsel,
                         QStringLiteral("Noen materialfiler kunne ikke leses:\r\n") +
                             QString::fromStdString(feiltekst));
    }

    // 14–17: standard cores, settings file, settings. Listing the serial
    // ports takes a noticeable while, so it waits until the LiteVNA page is
    // first shown; the stored port is selected then.
    LesKjerner();
    FyllOppgittListe();
    Innstillingsfil = Innstillingsmappe + QStringLiteral("Kjernfin.ini");
    LesInnstillinger();

    // 18–19: the dependent displays, once; the first analysis follows 400 ms
    // later.
    Laster = false;
    OppdaterKjernevalg();
    ScanEndret();
    OppdaterVnaPanel();
    InndataEndret(nullptr);

    // 20: the library in the status line.
    const int antBibliotek = static_cast<int>(Materialer.size()) - antEgne;
    QString status = antBibliotek > 0
                         ? QString::number(antBibliotek) + QStringLiteral(" materialer lest fra ") +
                               QDir::toNativeSeparators(Tekst(AbsoluttSti(materialmappe)))
                         : QStringLiteral("Fant ingen materialfiler i ") +
                               QDir::toNativeSeparators(Materialmappe);
    if (antEgne > 0) {
        status += QStringLiteral(", %1 egne fra ").arg(antEgne) +
                  QDir::toNativeSeparators(Tekst(AbsoluttSti(egne)));
    }
    if (!mappefeil.empty()) status += QStringLiteral(".  ") + Q(mappefeil);
    VisStatus(status);

    // 21: measurement files named on the command line, relative to the
    // folder the program was started from.
    QStringList filer;
    for (const QString& a : Oppstart_.Argumenter) {
        if (QFileInfo(a).isFile()) filer << QFileInfo(a).absoluteFilePath();
    }
    if (!filer.isEmpty()) {
        Kildesider->setCurrentIndex(0);
        LastFiler(filer, true);
    }

    // The stored window size 1400 × 920, centred, within the screen.
    QSize storrelse(1400, 920);
    if (const QScreen* skjerm = screen()) {
        const QRect tilgjengelig = skjerm->availableGeometry();
        storrelse = storrelse.boundedTo(tilgjengelig.size());
        resize(storrelse);
        move(tilgjengelig.center() - QPoint(storrelse.width() / 2, storrelse.height() / 2));
    } else {
        resize(storrelse);
    }
}

void TMainForm::ByggStatuslinje()
{
    auto* linje = statusBar();
    Fremdrift = new QProgressBar(linje);
    Fremdrift->setMaximumWidth(220);
    Fremdrift->setTextVisible(true);
    Fremdrift->hide();
    AvbrytKnapp = new QPushButton(QStringLiteral("Avbryt"), linje);
    AvbrytKnapp->hide();
    connect(AvbrytKnapp, &QPushButton::clicked, this, [this] { AvbrytOnsket_ = true; });
    linje->addPermanentWidget(Fremdrift);
    linje->addPermanentWidget(AvbrytKnapp);
}

void TMainForm::VisStatus(const QString& tekst)
{
    statusBar()->showMessage(tekst);
    QCoreApplication::processEvents();
}

void TMainForm::AnalyseTimer()
{
    AnalyseTimerObj->stop();
    Analyser();
}

void TMainForm::showEvent(QShowEvent* hendelse)
{
    QMainWindow::showEvent(hendelse);
    if (!TilpassetSkjerm_) {
        TilpassetSkjerm_ = true;
        TilpassSkjerm();
    }
}

void TMainForm::TilpassSkjerm()
{
    // The window with its frame within the screen's free area: a screen
    // smaller than the layout's 1400 × 920 shrinks the window, never the
    // other way round.
    const QScreen* skjerm = screen();
    if (!skjerm) return;
    const QRect fri = skjerm->availableGeometry();
    const QSize ramme = frameGeometry().size() - geometry().size();
    const QSize maks = fri.size() - ramme;
    if (width() > maks.width() || height() > maks.height()) resize(size().boundedTo(maks));
    const QSize ytre = size() + ramme;
    QPoint hjorne = fri.center() - QPoint(ytre.width() / 2, ytre.height() / 2);
    hjorne.setX(std::max(fri.left(), hjorne.x()));
    hjorne.setY(std::max(fri.top(), hjorne.y()));
    move(hjorne);
}

TMainForm::TSteg::TSteg(TMainForm& vindu) : Vindu_(vindu) { ++Vindu_.Steg_; }

TMainForm::TSteg::~TSteg()
{
    // The close asked for during the step, from the event loop: before the
    // program's loop has started (a close during start-up) it waits for it,
    // so that the program ends as the window closes.
    if (--Vindu_.Steg_ == 0 && Vindu_.LukkOnsket_) {
        QTimer::singleShot(0, &Vindu_, [v = &Vindu_] { v->close(); });
    }
}

void TMainForm::closeEvent(QCloseEvent* hendelse)
{
    // Inside a step the close waits for its end; a sweep stops at the next
    // segment.
    if (Steg_ > 0) {
        LukkOnsket_ = true;
        AvbrytOnsket_ = true;
        hendelse->ignore();
        return;
    }
    LukkOnsket_ = false;
    // FormClose: the settings are written (errors swallowed), then the
    // connection closes its port. No question is asked.
    LagreInnstillinger();
    if (Vna) Vna->KobleFra();
    hendelse->accept();
}

// --- placement ---

void TMainForm::Posisjon(QWidget* w, int venstre, int topp, int bredde, int hoyde)
{
    Plasseringer_.push_back({w, venstre, topp, bredde, hoyde});
}

QLabel* TMainForm::LagEtikett(QWidget* eier, const QString& tekst, int venstre, int topp)
{
    auto* l = new QLabel(tekst, eier);
    Posisjon(l, venstre, topp);
    return l;
}

QLineEdit* TMainForm::LagFelt(QWidget* eier, const QString& tekst, const QString& standard,
                              int bredde, int forskyvning, int topp, int venstre)
{
    QLabel* etikett = LagEtikett(eier, tekst, venstre, topp + 4);
    auto* edit = new QLineEdit(standard, eier);
    Posisjon(edit, venstre + forskyvning, topp, bredde);
    etikett->setBuddy(edit);
    Felter_.push_back({etikett, forskyvning});
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { InndataEndret(edit); });
    return edit;
}

QPushButton* TMainForm::LagKnapp(QWidget* eier, const QString& tekst, std::function<void()> klikk,
                                 int bredde, int topp, int venstre)
{
    auto* b = new QPushButton(tekst, eier);
    Posisjon(b, venstre, topp, bredde, 27);
    connect(b, &QPushButton::clicked, this, [klikk = std::move(klikk)] { klikk(); });
    return b;
}

void TMainForm::Plasser()
{
    // The layout is drawn for a 9-point UI font at 96 dpi. A wider or taller
    // system font stretches it just enough that every caption fits.
    double sx = 1.0;
    double sy = 1.0;
    for (const TFelt& f : Felter_) {
        if (!f.Etikett) continue;
        sx = std::max(sx, (f.Etikett->sizeHint().width() + 6.0) / f.Forskyvning);
    }
    for (const TPlassering& p : Plasseringer_) {
        QWidget* w = p.Kontroll;
        if (!w) continue;
        const QSize hint = w->sizeHint();
        if (auto* b = qobject_cast<QPushButton*>(w); b && p.Bredde > 0) {
            sx = std::max(sx, (hint.width() + 4.0) / p.Bredde);
            sy = std::max(sy, hint.height() / 27.0);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            sy = std::max(sy, hint.height() / 25.0);
        } else if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) {
            // A free-standing caption must end inside the panel.
            sx = std::max(sx, hint.width() / std::max(1.0, 405.0 - p.Venstre));
        }
    }
    SkalaX = std::min(sx, 2.0);
    SkalaY = std::min(sy, 2.0);

    for (const TPlassering& p : Plasseringer_) {
        QWidget* w = p.Kontroll;
        if (!w) continue;
        const QSize hint = w->sizeHint();
        const int x = static_cast<int>(std::lround(p.Venstre * SkalaX));
        const int y = static_cast<int>(std::lround(p.Topp * SkalaY));
        const int b = p.Bredde > 0 ? static_cast<int>(std::lround(p.Bredde * SkalaX)) : hint.width();
        int h = p.Hoyde > 0 ? static_cast<int>(std::lround(p.Hoyde * SkalaY)) : hint.height();
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) h = hint.height();
        w->setGeometry(x, y, b, h);
    }
    InndataPanel->setFixedWidth(static_cast<int>(std::lround(420 * SkalaX)));
    KjerneBoks->setFixedHeight(static_cast<int>(std::lround(266 * SkalaY)) + 6);
    MaalingBoks->setFixedHeight(static_cast<int>(std::lround(208 * SkalaY)) + 6);
    VnaSide->setMinimumHeight(LeveranseEtikett->geometry().bottom() + 8);
}

void TMainForm::PlasserTabellside()
{
    // The table keeps its 300 pixels while the page has room for it and the
    // button below; a lower page shortens the table, so that "Bruk tabellen"
    // stays on the page.
    const QWidget* side = Tabell->parentWidget();
    const int y = static_cast<int>(std::lround(30 * SkalaY));
    const int knapp = BrukKnapp->height();
    const int luft = static_cast<int>(std::lround(10 * SkalaY));
    const int full = static_cast<int>(std::lround(300 * SkalaY));
    const int hoyde = std::clamp(side->height() - y - luft - knapp - 6, 100, full);
    Tabell->setGeometry(Tabell->x(), y, Tabell->width(), hoyde);
    BrukKnapp->move(BrukKnapp->x(), y + hoyde + luft);
}

std::vector<QWidget*> TMainForm::PlasserteKontroller() const
{
    std::vector<QWidget*> ut;
    for (const TPlassering& p : Plasseringer_) {
        if (p.Kontroll) ut.push_back(p.Kontroll);
    }
    return ut;
}

bool TMainForm::eventFilter(QObject* objekt, QEvent* hendelse)
{
    if (objekt == Tabell && hendelse->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(hendelse)->matches(QKeySequence::Paste)) {
        LimInnTabell();
        return true;
    }
    // A block pasted into a cell being edited: the edit ends and the block
    // fills the table from that cell; a single value pastes as text.
    if (Tabell && objekt->parent() == Tabell->viewport() &&
        hendelse->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(hendelse)->matches(QKeySequence::Paste) && LimerBlokk()) {
        auto* editor = static_cast<QWidget*>(objekt);
        emit Tabell->itemDelegate()->commitData(editor);
        emit Tabell->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        Tabell->setFocus();
        LimInnTabell();
        return true;
    }
    // The ports are listed the first time the LiteVNA page is shown.
    if (objekt == VnaSide && hendelse->type() == QEvent::Show && !PorterFylt_) FyllPorter();
    // The file list keeps its distance to all four sides of its page.
    if (Tabell && objekt == Tabell->parentWidget() && hendelse->type() == QEvent::Resize) {
        PlasserTabellside();
    }
    if (Filliste && objekt == Filliste->parentWidget() && hendelse->type() == QEvent::Resize) {
        const QWidget* side = Filliste->parentWidget();
        const int x = static_cast<int>(8 * SkalaX);
        const int y = static_cast<int>(120 * SkalaY);
        Filliste->setGeometry(x, y, std::max(50, side->width() - x - 8),
                              std::max(50, side->height() - y - 8));
    }
    return QMainWindow::eventFilter(objekt, hendelse);
}
