// The file page: opening, adding and clearing Touchstone files, dropped
// files, and saving the current measurement as S2P.
#include "mainform.h"

#include "filsett.h"
#include "tekst.h"
#include "touchstone.h"

#include <cmath>

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>

void TMainForm::AapneFiler()
{
    MaalingAapneDialog.FlereFiler = true;
    MaalingAapneDialog.MaaFinnes = true;
    const QStringList filer = Dialog().Aapne(this, MaalingAapneDialog);
    if (!filer.isEmpty()) LastFiler(filer, true);
}

void TMainForm::LeggTilFil()
{
    MaalingAapneDialog.FlereFiler = true;
    MaalingAapneDialog.MaaFinnes = true;
    const QStringList filer = Dialog().Aapne(this, MaalingAapneDialog);
    if (!filer.isEmpty()) LastFiler(filer, false);
}

void TMainForm::TomFiler()
{
    Filliste->clear();
    SettMaaling({}, QString());
}

void TMainForm::LastFiler(const QStringList& stier, bool erstatt)
{
    const TSteg steg(*this);
    std::vector<std::filesystem::path> filer;
    for (const QString& s : stier) filer.push_back(Sti(s));
    const TLesteFiler lest = LesFiler(filer, erstatt ? TPunkter{} : Punkter);

    for (const auto& f : lest.Feil) {
        Dialog().Melding(this, TBoksType::Feil, Q(f.Filnavn) + QStringLiteral(":\r\n") + Q(f.Melding));
    }
    // Only a measurement replaces a measurement: with no file read the
    // current one, its list and its source stay as they were.
    if (lest.Filnavn.empty()) {
        if (lest.UlikeKjerner) {
            VisStatus(QStringLiteral("Filene er ikke én måling av én kjerne; målingen er uendret."));
        } else if (!lest.Feil.empty()) {
            VisStatus(QStringLiteral("Ingen fil kunne leses; målingen er uendret."));
        }
        return;
    }
    if (erstatt && !SlippUlagretMaaling()) return;

    if (erstatt) Filliste->clear();
    // A line too long for the list (a file's warning) shows whole as its tooltip.
    for (const std::string& linje : lest.Fillinjer) {
        Filliste->addItem(Q(linje));
        Filliste->item(Filliste->count() - 1)->setToolTip(Q(linje));
    }
    // The last file read decides Z0; the box reacts as to a typed change.
    Z0Edit->setText(Q(FormaterTall(lest.Z0, 0)));
    // A file that states its core is no measurement of the previous core.
    const bool filensKjerne = erstatt && BrukFilensOpplysninger(lest.Opplysninger);
    MaalingAapneDialog.Mappe = QDir::toNativeSeparators(Tekst(lest.Mapper.back())) + QDir::separator();
    const bool byttet = lest.ManglerS21 && BrukerS21(MaateFraIndeks(MaateListe->currentIndex()));
    if (byttet) {
        MaateListe->setCurrentIndex(mmS11Refleksjon);
        MaalemaateEndret(MaateListe);
    }
    std::vector<std::string> linjer;
    for (int i = 0; i < Filliste->count(); ++i) linjer.push_back(U(Filliste->item(i)->text()));
    // Files added to an unsaved analyser measurement leave it unsaved.
    const bool ulagret = !erstatt && UlagretMaaling;
    NesteErForrigeKjerne_ = erstatt && !Punkter.empty() && !filensKjerne;
    SettMaaling(lest.Punkter, Q(FilKildetekst(linjer)), lest.Z0, !erstatt);
    KjernetypeFraFil_ = false;
    UlagretMaaling = ulagret;
    // The notices lead the status line of this measurement only: a file
    // whose last row was cut, and the method switched.
    QString foran;
    for (const auto& a : lest.Advarsler) foran += Q(a.Filnavn) + QStringLiteral(": ") + Q(a.Melding) + QStringLiteral("  ");
    if (byttet) {
        foran += QStringLiteral("S1P-fil uten S21: målemåten er satt til S11 refleksjon. Endre den "
                                "hvis toroiden satt i serie med en 50 Ω-last.  ");
    }
    if (!foran.isEmpty()) VisStatus(foran + statusBar()->currentMessage());
}

bool TMainForm::SlippUlagretMaaling()
{
    if (!UlagretMaaling || Punkter.empty()) return true;
    const int svar = Dialog().Velg(
        this, QStringLiteral("Målingen fra analysatoren er ikke lagret. Lagre den først?"),
        {QStringLiteral("Lagre"), QStringLiteral("Forkast"), QStringLiteral("Avbryt")});
    if (svar == 0) return LagreMaaling();
    return svar == 1;
}

bool TMainForm::LagreMaaling()
{
    if (Punkter.empty()) {
        Dialog().Melding(this, TBoksType::Informasjon, QStringLiteral("Ingen måling å lagre."));
        return false;
    }
    MaalingLagreDialog.Filnavn = QStringLiteral("toroid_") + Tid("yyyyMMdd_HHmm") + QStringLiteral(".s2p");
    // Before the first save the dialog starts where the measurements were
    // opened from, else in the user's documents, never in a folder another
    // dialog left behind.
    TFildialog dialog = MaalingLagreDialog;
    if (dialog.Mappe.isEmpty()) dialog.Mappe = MaalingAapneDialog.Mappe;
    if (dialog.Mappe.isEmpty()) {
        dialog.Mappe = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    const QString sti = Dialog().Lagre(this, dialog);
    if (sti.isEmpty()) return false;
    MaalingLagreDialog.Mappe = QDir::toNativeSeparators(QFileInfo(sti).absolutePath()) + QDir::separator();

    std::vector<std::string> kommentarer =
        MaalingKommentarer(U(Kildetekst), U(OdEdit->text()), U(IdEdit->text()), U(HEdit->text()),
                           U(NEdit->text()), U(MaateListe->currentText()), *Kalibrering, Punkter);
    for (std::string& l : OpplysningsKommentarer(BoksenesOpplysninger())) kommentarer.push_back(std::move(l));
    // The points are S-parameters to the reference impedance of the file
    // they were read from, or 50 Ω from the analyser.
    const double z0 = std::isfinite(FilZ0) && FilZ0 > 0.0 ? FilZ0 : 50.0;
    std::string melding;
    if (!SkrivTouchstone(Sti(sti), Punkter, kommentarer, z0, melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return false;
    }
    UlagretMaaling = false;
    VisStatus(QStringLiteral("Lagret ") + QDir::toNativeSeparators(QFileInfo(sti).absoluteFilePath()));
    return true;
}

// Dropped .s1p/.s2p files open as "Åpne fil(er) …" does, with Shift held as
// "Legg til fil …". Other files are handed to the reader all the same, which
// refuses them with its message.
void TMainForm::dragEnterEvent(QDragEnterEvent* hendelse)
{
    if (hendelse->mimeData()->hasUrls() && !Maaler) hendelse->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* hendelse)
{
    QStringList filer;
    for (const QUrl& url : hendelse->mimeData()->urls()) {
        if (url.isLocalFile()) filer << url.toLocalFile();
    }
    if (filer.isEmpty() || Maaler) return;
    hendelse->acceptProposedAction();
    Kildesider->setCurrentIndex(0);
    LastFiler(filer, !(hendelse->modifiers() & Qt::ShiftModifier));
}
