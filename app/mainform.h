// The main window: it owns every piece of run-time state and builds its
// whole user interface in code. The class is split by concern across the
// mainform_*.cpp files; the rules it applies live in the core libraries.
#pragma once

#include "arkiv.h"
#include "arkivmodell.h"
#include "arkivside.h"
#include "dialoger.h"
#include "grafdata.h"
#include "impedans.h"
#include "inndata.h"
#include "inndatavurdering.h"
#include "innstillinger.h"
#include "kalibrering.h"
#include "kjerner.h"
#include "kjoring.h"
#include "analysator.h"
#include "litevna.h"
#include "material.h"
#include "punkter.h"
#include "sammendrag.h"
#include "sjekk.h"
#include "tilpasning.h"
#include "toviklinger.h"
#include "touchstoneopplysninger.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;
class QMenu;
class QTimer;
class TGraf;
class QToolButton;
class TImportDialog;

// What the window starts from. The program fills it from its surroundings;
// the tests give their own folders, arguments, dialogs and clock.
struct TOppstart {
    QString Programmappe;   // the program's folder (library, core list)
    QString Konfigmappe;    // per-user configuration folder, used without APPDATA
    QStringList Argumenter; // command-line arguments after the program name
    std::shared_ptr<TDialoger> Dialoger;   // null: the platform's own
    std::function<QDateTime()> Klokke;     // null: the local clock
};

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(TOppstart oppstart, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Status line text, then one pass of the pending window messages.
    void VisStatus(const QString& tekst);

    // New measured points from a source: replaces the measurement and
    // analyses at once. `z0Fil`: the reference impedance its files state
    // (NaN: not from files). A new core (not `sammeKjerne`) resets the
    // colour code and the core's kind to "ukjent" and leaves the second
    // winding behind.
    void SettMaaling(const TPunkter& punkter, const QString& kildetekst,
                     double z0Fil = std::numeric_limits<double>::quiet_NaN(),
                     bool sammeKjerne = false);

    // --- state (read by the tests) ---
    TMaterialer Materialer;
    TPunkter Punkter;
    QString Kildetekst;
    // The measurement came from the analyser and has not been saved.
    bool UlagretMaaling = false;
    // The reference impedance the files of the measurement state; NaN when
    // the measurement is not from files.
    double FilZ0 = std::numeric_limits<double>::quiet_NaN();
    TZPunkter ZPunkter;
    TResultater Resultater;
    TAnalyseOppsett Oppsett;
    std::unique_ptr<TAnalysator> Vna;
    std::unique_ptr<TKalibrering> Kalibrering;
    // The file the calibration in memory was saved to or loaded from; empty
    // when it has not been, or was changed since.
    QString KalibreringFil;
    // The analyser, its firmware and the calibration file of a live
    // measurement, for the archive; empty for any other source.
    std::string LiveAnalysator, LiveFastvare, LiveKalibrering;
    bool Maaler = false;
    bool Laster = false;
    QString Innstillingsfil;
    QString Innstillingsmappe;
    QString Kalibreringsmappe;
    QString Materialmappe;
    TKjerner Kjerner;
    bool VelgerKjerne = false;
    int AntAnalyser = 0;  // analyses run since start

    // --- controls ---
    // Input panel.
    QWidget* InndataPanel = nullptr;
    QGroupBox* KjerneBoks = nullptr;
    QGroupBox* MaalingBoks = nullptr;
    QComboBox* KjerneListe = nullptr;
    QLineEdit* OdEdit = nullptr;
    QLineEdit* IdEdit = nullptr;
    QLineEdit* HEdit = nullptr;
    QLineEdit* NEdit = nullptr;
    QCheckBox* UkjenteMaalBoks = nullptr;
    QLabel* L0Etikett = nullptr;
    QComboBox* MaateListe = nullptr;
    QLineEdit* Z0Edit = nullptr;
    QLineEdit* ZMinEdit = nullptr;
    QLineEdit* ZMaxEdit = nullptr;
    QLineEdit* CpMaksEdit = nullptr;
    QLineEdit* FMaksEdit = nullptr;
    QLineEdit* LsEdit = nullptr;
    QCheckBox* RobustBoks = nullptr;
    QComboBox* FargeListe = nullptr;   // the core's colour code; "ukjent" first
    QComboBox* TypeListe = nullptr;    // the core's kind (TKjernetype); "ukjent" first
    QTabWidget* Kildesider = nullptr;
    // File page.
    QPushButton* AapneKnapp = nullptr;
    QPushButton* LeggTilKnapp = nullptr;
    QPushButton* TomKnapp = nullptr;
    QListWidget* Filliste = nullptr;
    // LiteVNA page.
    QComboBox* PortListe = nullptr;
    QPushButton* OppdaterKnapp = nullptr;
    QPushButton* KobleKnapp = nullptr;
    QLabel* TilkoblingEtikett = nullptr;
    QLineEdit* StartEdit = nullptr;
    QLineEdit* StoppEdit = nullptr;
    QLineEdit* PrDekadeEdit = nullptr;
    QLineEdit* SnittEdit = nullptr;
    QLabel* ScanEtikett = nullptr;
    QPushButton* ThruKnapp = nullptr;
    QPushButton* IsoKnapp = nullptr;
    QLabel* S21KalEtikett = nullptr;
    QLabel* PlanEtikett = nullptr;  // the planner's line under N
    std::string PlanNokkel_;         // core, method and band of the line shown  // "← for S21 serie" or "← for S21 shunt"
    QPushButton* AapenKnapp = nullptr;
    QPushButton* KortKnapp = nullptr;
    QPushButton* LastKnapp = nullptr;
    QLabel* KalibreringEtikett = nullptr;
    QPushButton* MaalKnapp = nullptr;
    QPushButton* LagreMaalingKnapp = nullptr;
    QPushButton* LagreKalKnapp = nullptr;
    QPushButton* HentKalKnapp = nullptr;
    QLabel* KalMappeEtikett = nullptr;
    QWidget* VnaSide = nullptr;
    // Manual entry page.
    QTableWidget* Tabell = nullptr;
    QPushButton* BrukKnapp = nullptr;
    // Result panel.
    QPlainTextEdit* Sammendrag = nullptr;
    // "Bruk N = …": shown when another number of turns fits clearly
    // better; sets the turns box to it.
    QPushButton* BrukNKnapp = nullptr;
    QTableWidget* Resultattabell = nullptr;
    QSplitter* Deler = nullptr;
    QTabWidget* Grafsider = nullptr;
    TGraf* ImpedansGraf = nullptr;
    TGraf* PermeabilitetGraf = nullptr;
    TGraf* TapsGraf = nullptr;
    // Status bar: a progress bar and "Avbryt" during a LiteVNA run.
    QProgressBar* Fremdrift = nullptr;
    QPushButton* AvbrytKnapp = nullptr;

    QTimer* AnalyseTimerObj = nullptr;

    // The dialogs' settings, kept for the life of the window.
    TFildialog MaalingAapneDialog;
    TFildialog MaalingLagreDialog;
    TFildialog KalibreringLagreDialog;
    TFildialog KalibreringAapneDialog;

    // The layout scale: the layout's pixel sizes are stretched by these so
    // that the system's font fits in every caption.
    double SkalaX = 1.0;
    double SkalaY = 1.0;

    // --- inputs and standard cores ---
    TInndata LesInndataTekster() const;
    bool LesInndata(TAnalyseOppsett& oppsett) const;
    void LesKjerner();
    void KjerneValgt();
    void OppdaterKjernevalg();
    void InndataEndret(QObject* sender);
    void MaalemaateEndret(QObject* sender);
    // Marks the boxes whose values the analysis cannot use and tells in
    // the status line what the rules replaced.
    void MarkerInndata();
    QLineEdit* Boks(TInndataFelt felt) const;
    // The core, dimensions and turns of the last analysis.
    QString KjerneTekstNaa() const;

    // --- the previous core (mainform_forrigekjerne.cpp) ---
    // The core's boxes hold what was typed for the measurement before this
    // one: a file of another measurement was opened over it. The boxes are
    // marked, "Kjernen stemmer" is shown and the summary's first line says
    // so, until the user changes the boxes or confirms them. The one place
    // that sets and clears it; a file that states its own core clears it.
    bool ForrigeKjerne = false;
    QPushButton* BekreftKjerneKnapp = nullptr;
    void SettForrigeKjerne(bool forrige);
    // The summary's line for it; empty when not marked or not used.
    QString ForrigeKjerneLinje() const;
    // Before the core is kept (the archive): while marked, asks whether the
    // boxes hold this core; yes confirms them. False when the user says no.
    bool BekreftForrigeKjerne();
    // The style of a box: the red frame of a value that cannot be used, the
    // mark of the previous core.
    static QString Boksstil(const QLineEdit* boks);
    // Set by the file page before a measurement that replaces another:
    // SettMaaling marks the core as the previous one with it.
    bool NesteErForrigeKjerne_ = false;

    // --- analysis and results ---
    void Analyser();
    void VisResultater(const TAnalyseKjoring& kjoring);
    void TegnGrafer(int rad);
    void AnalyseTimer();

    // --- settings file ---
    void LesInnstillinger();
    void LagreInnstillinger();
    TInnstillinger InnstillingerFraKontrollene() const;

    // --- file page and saving ---
    void AapneFiler();
    void LeggTilFil();
    void TomFiler();
    void LastFiler(const QStringList& stier, bool erstatt);
    // Fills the method, core, turns, kind and claim boxes from what a file
    // says of itself (its Kjernfin comment lines); true when it gave the core
    // and its turns (or unknown dimensions): the boxes are then the file's,
    // not the previous core's.
    bool BrukFilensOpplysninger(const TTouchstoneOpplysninger& opplysninger);
    // What the boxes say of the measurement, for the comment lines of a
    // saved file: method, core, turns, kind, colour code, claim and the
    // parameters measured.
    TTouchstoneOpplysninger BoksenesOpplysninger() const;
    // The kind or colour code set from the file being opened: the new
    // measurement keeps it (SettMaaling).
    bool KjernetypeFraFil_ = false;
    // Saves the measurement as S2P; false when cancelled or failed.
    bool LagreMaaling();
    // Before an unsaved analyser measurement is replaced: asks whether to
    // save it first; false when the user keeps it (Avbryt, or a save that
    // did not happen).
    bool SlippUlagretMaaling();

    // --- manual entry ---
    void OppdaterTabell();
    void BrukTabellen();
    void LimInnTabell();
    void FangLimIRedigering();
    bool LimerBlokk() const;

    // --- menus: the guide, the About box, the report ---
    QString VeiledningHtml() const;
    // The guide's table of every shortcut (mainform_snarveier.cpp).
    QString SnarveierHtml() const;
    QString OmHtml() const;
    void VisVeiledning();
    void VisOm();
    void LagreRapport();
    // Writes the PDF report (and the CSV of the results when `csv` is not
    // empty); false with the reason.
    bool SkrivRapport(const QString& pdf, const QString& csv, QString& feil);
    QString Bildetittel() const;
    QAction* LagreRapportHandling = nullptr;
    TFildialog RapportDialog;

    // --- tools: the leads' inductance, materials of one's own ---
    void MaalLsFraToViklinger();
    void LagreSomMateriale();
    QString Brukermaterialmappe_;  // the user's own materials

    // --- LiteVNA and calibration ---
    void OppdaterVnaPanel();
    int FyllPorter();
    void OppdaterPorter();
    void KobleKlikk();
    bool LesScanPlan(TDoubleArr& frekvenser, TSegmenter& segmenter) const;
    void ScanEndret();
    bool MaalSveip(TDoubleArr& frekvenser, TKomplArr& s11, TKomplArr& s21);
    void MaalToroid();
    void KalibreringKlikk(QObject* sender);
    // The THRU and isolation buttons and their label for the chosen method.
    void OppdaterKalibreringKnapper();
    // THRU and isolation measured in the other fixture than the chosen S21
    // method's are removed, and the user is told which.
    void ForkastKalibreringFraAnnenFikstur();
    // The planner's advice under N for the core, the method and the scan's
    // band (empty with unknown or invalid dimensions or an invalid scan).
    void OppdaterPlan();
    void LagreKalibreringKlikk();
    void HentKalibreringKlikk();
    // The port watch while connected (PortVaktMs): an analyser gone while
    // idle closes the connection, and the page and the status line say so
    // as after a failed sweep (VisForbindelsenLukket).
    static constexpr int PortVaktMs = 1000;
    QTimer* PortVakt = nullptr;
    void SjekkPorten();
    void VisForbindelsenLukket(const QString& melding);

    // --- the second winding (mainform_toviklinger.cpp) ---
    // A second winding of the same core, another number of turns: its
    // points, source, files, method and Z0, analysed together with the
    // first (KjorToViklinger) while its turns in N2 are a whole number.
    TPunkter AndrePunkter;
    QString AndreKildetekst;
    std::vector<std::string> AndreFiler;
    int AndreMaate = 0;
    double AndreZ0 = 50.0;
    // The joint answer of the last analysis; null when it ran on one winding.
    std::unique_ptr<TToViklingerSvar> ParSvar;
    QPushButton* AndreViklingKnapp = nullptr;  // file page: "Andre vikling …"
    QPushButton* FjernAndreKnapp = nullptr;    // "Fjern"
    QLineEdit* N2Edit = nullptr;               // its turns
    QLabel* AndreEtikett = nullptr;            // its file, or that there is none
    QPushButton* MaalAndreKnapp = nullptr;     // analyser page: "Mål andre vikling …"
    void AapneAndreVikling();
    void FjernAndreVikling();
    void MaalAndreVikling();
    // A second winding's measurement replaces the one before, and the two
    // are analysed at once.
    void SettAndreVikling(const TPunkter& punkter, const QString& kildetekst, int maate, double z0,
                          std::vector<std::string> filer);
    // The file page's line and the buttons of the second winding.
    void OppdaterAndreVikling();
    // The second winding is there and its turns can be used.
    bool HarAndreVikling() const;
    // The source text of the two windings together.
    std::string ToViklingerKilde() const;
    // The second winding's inputs for the archive (its turns, method, Z0,
    // source, files and points); none without one.
    std::optional<TArkivVikling> AndreViklingForArkivet() const;

    // --- the core archive (mainform_arkiv.cpp) ---
    // "Lagre i arkivet …": the measurement with its inputs as a new core,
    // under a label asked for; "Lagre tilbake i arkivet": into the entry it
    // was opened from.
    void LagreIArkivet();
    void LagreTilbakeIArkivet();
    // The archive's window: the list, the search box and its buttons.
    void OppdaterArkivliste();
    void AapneArkivpost(std::int64_t id);
    void AapneValgtArkivpost();
    void SlettValgtArkivpost();
    void AnalyserArkivet();
    void EksporterArkivet();
    std::filesystem::path ArkivSti() const;
    std::int64_t ValgtArkivId() const;
    // The archive's own window (mainform_arkivside.cpp): shown and raised
    // by "Arkivet …" (Ctrl+Shift+A); its columns; a label or a note stored
    // as edited in its cell; the entry `id` selected when it is listed.
    void VisArkivet();
    void ByggArkivvindu(QTabWidget* sider);
    void OrdneArkivtabellen();
    bool SkrivArkivfelt(std::int64_t id, int kolonne, std::string& tekst);
    void VelgArkivpost(std::int64_t id);
    // What the archive's questions and messages are shown over: its window
    // while it is shown, else the main window.
    QWidget* ArkivEier();
    // The window's bottom line: the count and the file, and the progress of
    // "Analyser alle på nytt" with its "Avbryt", where the button was pressed.
    void ByggArkivbunn(QBoxLayout* lag);
    QProgressBar* ArkivFremdrift = nullptr;
    QPushButton* ArkivAvbrytKnapp = nullptr;
    TArkivside* ArkivSide = nullptr;
    QToolButton* ArkivKnapp = nullptr;
    QAction* ArkivHandling = nullptr;
    bool ArkivSidePlassert_ = false;
    QLineEdit* ArkivSok = nullptr;
    QTableView* ArkivTabell = nullptr;
    TArkivModell* ArkivModell = nullptr;
    TArkivFilter* ArkivFilter = nullptr;
    QPushButton* ArkivAapneKnapp = nullptr;
    QPushButton* ArkivSlettKnapp = nullptr;
    QPushButton* ArkivAnalyserKnapp = nullptr;
    QPushButton* ArkivEksporterKnapp = nullptr;
    QLabel* ArkivEtikett = nullptr;
    // "Importer mappe …": a folder's Touchstone files in the import grid
    // (app/mainform_import.cpp).
    void ImporterMappe();
    QPushButton* ArkivImporterKnapp = nullptr;
    QPointer<TImportDialog> ImportDialog;
    TFildialog ArkivImportMappeDialog;
    QAction* LagreTilbakeHandling = nullptr;
    TFildialog ArkivEksportDialog;
    // The entry the measurement was opened from (0: none) and its label.
    std::int64_t ArkivId = 0;
    QString ArkivEtikettTekst;

    // --- the revisions of an entry (mainform_revisjoner.cpp) ---
    // "Historikk …" in the archive's window: the revisions of the selected
    // entry (else the one open) in a dialog, from which an earlier one is
    // made current again (after a question saying what changes).
    void VisArkivhistorikk();
    void GjorRevisjonGjeldende(std::int64_t id, int nr);
    QPushButton* ArkivHistorikkKnapp = nullptr;
    QPointer<QDialog> HistorikkVindu;
    QTableWidget* HistorikkTabell = nullptr;
    QPlainTextEdit* HistorikkSammendrag = nullptr;
    QPushButton* HistorikkTilbakeKnapp = nullptr;
    std::int64_t HistorikkId = 0;
    std::vector<TArkivRevisjon> HistorikkRevisjoner;

    // --- the check of a claimed material, and a delivery (mainform_sjekk.cpp) ---
    // "Oppgitt materiale": what the core was sold as (an editable list of
    // the library's families and the parts of the core list); empty: no
    // check. "Romtemp. °C": the room's temperature; empty: 25 °C.
    QComboBox* OppgittListe = nullptr;
    QLineEdit* TempEdit = nullptr;
    // The last check (HarSjekk), or why the claim reads no material.
    bool HarSjekk = false;
    TSjekk Sjekk;
    QString OppgittFeil;
    // The delivery mode on the analyser page: the cores measured one after
    // another, each added with "Neste kjerne", kept in view on the
    // "Leveranse" page beside the charts.
    QCheckBox* LeveranseBoks = nullptr;
    QPushButton* NesteKjerneKnapp = nullptr;
    QPushButton* LagreLeveranseKnapp = nullptr;
    QLabel* LeveranseEtikett = nullptr;
    QWidget* LeveranseSide = nullptr;
    QLabel* LeveranseSammendrag = nullptr;
    QTableWidget* LeveranseTabell = nullptr;
    std::vector<TSjekk> LeveranseSjekker;
    std::vector<TArkivpost> LeveransePoster;
    // The claim as the archive keeps it (OppgittNavn), empty when none or
    // when it reads no material.
    std::string OppgittForArkivet() const;
    // The check of the measurement against the claim, run with each
    // analysis: its verdict line goes first in `sammendrag`, its criteria
    // last (nothing without a claim).
    void SjekkOppgitt(const TAnalyseKjoring& kjoring, QString& sammendrag);
    void OppgittEndret();
    // The claim's list: every family of the library, then the parts of the
    // core list.
    void FyllOppgittListe();
    void TegnToleranseBaand();
    void NesteKjerne();
    void OppdaterLeveranse();
    void LeveranseModusEndret();
    void LagreLeveranse();
    QString OppgittVeiledningHtml() const;

    // The controls placed by pixel, for the layout's tests.
    std::vector<QWidget*> PlasserteKontroller() const;

protected:
    void closeEvent(QCloseEvent* hendelse) override;
    void showEvent(QShowEvent* hendelse) override;
    void dragEnterEvent(QDragEnterEvent* hendelse) override;
    void dropEvent(QDropEvent* hendelse) override;
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    // Construction (mainform_bygg.cpp).
    void FormCreate();
    void ByggInndataPanel(QWidget* panel);
    void ByggForrigeKjerne(QWidget* panel, class QBoxLayout* rad);
    void ByggFilside(QWidget* side);
    void ByggVnaSide(QWidget* side);
    void ByggTabellside(QWidget* side);
    void ByggResultatPanel(QWidget* panel);
    void ByggStatuslinje();
    void ByggMeny();
    void ByggArkivside(QTabWidget* sider);
    void ByggOppgitt(QWidget* kjerne, QWidget* maaling);
    void ByggLeveranse(QWidget* side);
    void ByggLeveranseside(QTabWidget* sider);
    // A new core of the archive from the measurement and the inputs as
    // they stand (without label); the label and the answer are the caller's.
    TArkivpost ArkivpostNaa() const;
    // Counts the measurements set (SettMaaling), so that one is added to a
    // delivery once.
    int MaalingNr_ = 0;
    QString OppgittTips_;
    int LeveranseSisteMaaling_ = -1;
    void ByggArkivmeny(QMenu* fil);
    // The archive window's "Historikk …" button, added to `linje`.
    void ByggHistorikkKnapp(QBoxLayout* linje);
    // The history dialog's rows from HistorikkRevisjoner.
    void FyllHistorikk();
    void ByggVerktoymeny();
    void Plasser();
    QLineEdit* LagFelt(QWidget* eier, const QString& tekst, const QString& standard, int bredde,
                       int forskyvning, int topp, int venstre);
    QPushButton* LagKnapp(QWidget* eier, const QString& tekst, std::function<void()> klikk,
                          int bredde, int topp, int venstre);
    QLabel* LagEtikett(QWidget* eier, const QString& tekst, int venstre, int topp);
    void Posisjon(QWidget* w, int venstre, int topp, int bredde = -1, int hoyde = -1);
    void Folg(QLineEdit* edit, int venstre, int forskyvning, QLabel* etikett);
    QString Tid(const char* monster) const;
    QDateTime Naa() const;
    TDialoger& Dialog() { return *Dialoger_; }
    void KopierResultater();
    void OppdaterCelletips();

    TOppstart Oppstart_;
    std::shared_ptr<TDialoger> Dialoger_;

    // Every control placed by pixel: its layout rectangle at 96 dpi, before
    // the scale is applied.
    struct TPlassering {
        QPointer<QWidget> Kontroll;
        int Venstre, Topp, Bredde, Hoyde;
    };
    std::vector<TPlassering> Plasseringer_;
    // Labels followed by their edit box at a fixed offset: the caption must
    // fit in the offset.
    struct TFelt {
        QPointer<QLabel> Etikett;
        int Forskyvning;
    };
    std::vector<TFelt> Felter_;

    // The port of the settings file, selected when the ports are first listed.
    std::string LagretPort_;
    bool PorterFylt_ = false;

    // The last status line about the inputs, cleared when they are mended.
    QString InndataStatus_;
    // The status line the last analysis wrote.
    QString AnalyseStatus_;

    // The window has been fitted to its screen once it was first shown.
    bool TilpassetSkjerm_ = false;
    void TilpassSkjerm();
    void PlasserTabellside();

    // LiteVNA run: set by "Avbryt", looked at between segments.
    bool AvbrytOnsket_ = false;

    // A step that lets the window handle its messages on the way (start-up,
    // a file load, an analysis, a sweep). A close request inside one waits
    // for the outermost to end and is carried out then.
    int Steg_ = 0;
    bool LukkOnsket_ = false;
    class TSteg {
    public:
        explicit TSteg(TMainForm& vindu);
        ~TSteg();
        TSteg(const TSteg&) = delete;
        TSteg& operator=(const TSteg&) = delete;

    private:
        TMainForm& Vindu_;
    };
};
