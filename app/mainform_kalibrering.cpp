// The fixture calibration: one standard per button, and saving and loading
// the calibration as a .kal file.
#include "mainform.h"

#include "maalsveip.h"
#include "scanfrafrekvenser.h"
#include "tekst.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>


// Measures, saves and loads the calibration that MaalToroid later corrects with. A standard is
// confirmed by the user, swept by MaalSveip and added to Kalibrering, which is started afresh if
// its frequencies or analyser differ. KalibreringFil names the file that the calibration in memory
// equals, so it is set on saving and loading and emptied whenever the content changes. Changing
// the method and loading a file both end in the same check, which drops S21 standards taken in the
// other fixture.
void TMainForm::KalibreringKlikk(QObject* sender)
{
    // Any button but the first four counts as the load.
    const QObject* knapper[] = {ThruKnapp, IsoKnapp, AapenKnapp, KortKnapp};
    // The position found becomes the enum value, so the array must follow the order of
    // TKalStandard: IsoKnapp gives 1, KortKnapp gives 3, and running off the end gives 4.
    int i = 0;
    while (i < 4 && knapper[i] != sender) ++i;
    const auto standard = static_cast<TKalStandard>(i);

    // Read once, so that the instruction shown and the standard stored agree on the fixture.
    const bool shunt = MaateFraIndeks(MaateListe->currentIndex()) == mmS21Shunt;
    if (!Dialog().Bekreft(this, QString::fromUtf8(StandardTekst(standard, shunt).Instruks) +
                                    QStringLiteral("\r\n\r\nStart kalibreringsmålingen?"))) {
        return;
    }
    TDoubleArr frekvenser;
    TKomplArr s11, s21;
    // MaalSveip has already told the user why it failed or stopped, and the calibration has not
    // been touched at this point.
    if (!MaalSveip(frekvenser, s11, s21)) return;
    // Standards of other scan settings or of another analyser are discarded,
    // and the status line says so.
    const TKalibrering& k = *Kalibrering;
    bool forkastet = false;
    if (!k.PasserTil(frekvenser) || !AnnenAnalysatorTekst(k.Analysator, Vna->Art()).empty()) {
        // Must be read before Nullstill, since k refers to the very object being reset. With no
        // standards taken yet this stays false, and the status line says nothing about discarding.
        forkastet = k.HarThru || k.HarIso || k.HarAapen || k.HarKort || k.HarLast;
        Kalibrering->Nullstill(frekvenser);
    }
    Kalibrering->Analysator = Vna->Art();
    // The calibration in memory no longer equals a saved file, and MaalToroid would otherwise
    // record the old path with the measurement.
    KalibreringFil.clear();
    Kalibrering->SettStandard(standard, shunt, s11, s21);
    OppdaterVnaPanel();
    // The sweep's own "Måling ferdig" is no measurement of a toroid.
    VisStatus(Q(StandardMaaltTekst(standard, *Kalibrering)) +
              (forkastet ? QStringLiteral(" De tidligere standardene gjaldt andre scan-innstillinger eller en "
                                          "annen analysator og er forkastet.")
                         : QString()));
}

void TMainForm::ForkastKalibreringFraAnnenFikstur()
{
    const TMaalemaate maate = MaateFraIndeks(MaateListe->currentIndex());
    // The S11 methods use no S21 standards, so passing through one of them leaves THRU and
    // isolation in place for a return to the same fixture.
    if (!BrukerS21(maate)) return;
    const std::string fjernet = Kalibrering->ForkastAnnenFikstur(maate == mmS21Shunt);
    if (fjernet.empty()) return;
    KalibreringFil.clear();
    OppdaterVnaPanel();
    const bool shunt = maate == mmS21Shunt;
    Dialog().Melding(this, TBoksType::Advarsel,
                     QStringLiteral("Kalibreringen hadde ") + Q(fjernet) +
                         QStringLiteral(". Den delen er fjernet: for ") +
                         (shunt ? QStringLiteral("S21 shunt") : QStringLiteral("S21 serie")) +
                         QStringLiteral(" kobles THRU og isolasjon annerledes. Mål den på nytt i ") +
                         (shunt ? QStringLiteral("shuntfiksturen.") : QStringLiteral("seriefiksturen.")));
}

void TMainForm::OppdaterKalibreringKnapper()
{
    // The S21 standards are connected as the chosen method needs them.
    const bool shunt = MaateFraIndeks(MaateListe->currentIndex()) == mmS21Shunt;
    // Only these two buttons are renamed, because only the S21 standards are connected differently
    // in the two fixtures.
    ThruKnapp->setText(QString::fromUtf8(StandardTekst(ksThru, shunt).Knapp));
    IsoKnapp->setText(QString::fromUtf8(StandardTekst(ksIsolasjon, shunt).Knapp));
    S21KalEtikett->setText(shunt ? QStringLiteral("← for S21 shunt") : QStringLiteral("← for S21 serie"));
}

void TMainForm::LagreKalibreringKlikk()
{
    // Only the frequencies are tested, not which standards have been taken, so a set with just
    // THRU can also be saved.
    if (Kalibrering->Frekvenser.empty()) {
        Dialog().Melding(this, TBoksType::Informasjon, QStringLiteral("Ingen kalibrering å lagre."));
        return;
    }
    QDir().mkpath(Kalibreringsmappe);
    // Named after the analyser that made it: litevna_…, nanovna-h4_….
    const QString art =
        Kalibrering->Analysator.empty() ? QStringLiteral("litevna") : Q(Kalibrering->Analysator).toLower();
    // The time goes down to the minute, so two saves within one minute are offered the same name.
    KalibreringLagreDialog.Filnavn = art + QStringLiteral("_") + Tid("yyyyMMdd_HHmm") + QStringLiteral(".kal");
    const QString sti = Dialog().Lagre(this, KalibreringLagreDialog);
    if (sti.isEmpty()) return;
    std::string melding;
    if (!Kalibrering->LagreFil(Sti(sti), melding)) {
        Dialog().Melding(this, TBoksType::Feil,
                         QStringLiteral("Kunne ikke lagre kalibreringen: ") + Q(melding));
        return;
    }
    // Stored as an absolute path so that it still names the same file if the working directory
    // changes.
    KalibreringFil = QFileInfo(sti).absoluteFilePath();
    VisStatus(QStringLiteral("Kalibrering lagret i ") +
              QDir::toNativeSeparators(QFileInfo(sti).absoluteFilePath()));
}

void TMainForm::HentKalibreringKlikk()
{
    const QStringList valgt = Dialog().Aapne(this, KalibreringAapneDialog);
    if (valgt.isEmpty()) return;
    // A file that cannot be opened or is not a calibration leaves the
    // calibration in memory as it was.
    std::string melding;
    if (!Kalibrering->LesFil(Sti(valgt.first()), melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    KalibreringFil = QFileInfo(valgt.first()).absoluteFilePath();
    TDoubleArr plan;
    TSegmenter segmenter;
    // Scan boxes that cannot be read give no plan to compare with, and the question is then
    // skipped.
    if (LesScanPlan(plan, segmenter) && !Kalibrering->PasserTil(plan)) {
        const TDoubleArr& f = Kalibrering->Frekvenser;
        const QString hva =
            QStringLiteral("Kalibreringen er hentet, men passer ikke til scan-innstillingene (") +
            QString::number(f.size()) + QStringLiteral(" punkter, ") +
            Q(FormaterFrekvens(f.empty() ? 0.0 : f.front())) + QStringLiteral(" – ") +
            Q(FormaterFrekvens(f.empty() ? 0.0 : f.back())) + QStringLiteral(").");
        // The settings it was made with are offered instead of retyped.
        TScanTekster scan;
        // Succeeds when the frequencies can be expressed as start, stop and points per decade;
        // otherwise the user is asked to set the boxes by hand.
        if (ScanForFrekvenser(f, scan)) {
            if (Dialog().Bekreft(this, hva + QStringLiteral("\r\n\r\nBruke kalibreringens scan-innstillinger (start ") +
                                           Q(scan.StartkHz) + QStringLiteral(" kHz, stopp ") +
                                           Q(scan.StoppMHz) + QStringLiteral(" MHz, ") + Q(scan.PrDekade) +
                                           QStringLiteral(" punkter/dekade)?"))) {
                StartEdit->setText(Q(scan.StartkHz));
                StoppEdit->setText(Q(scan.StoppMHz));
                PrDekadeEdit->setText(Q(scan.PrDekade));
            }
        } else {
            Dialog().Melding(this, TBoksType::Advarsel,
                             hva + QStringLiteral(" Sett samme start, stopp og punkter per dekade "
                                                  "som da den ble laget."));
        }
    }
    // One made with another analyser than the connected one is kept but not
    // used for measuring.
    if (const std::string annen = AnnenAnalysatorTekst(Kalibrering->Analysator, Vna->Art());
        !annen.empty()) {
        Dialog().Melding(this, TBoksType::Advarsel, Q(annen));
    }
    OppdaterVnaPanel();
    // Comes after the boxes may have been filled in above, so that the description and the plan
    // follow the settings now in force.
    ScanEndret();
    // Has to come after KalibreringFil is set: if a part is dropped, the path is emptied again
    // because memory and file then differ.
    ForkastKalibreringFraAnnenFikstur();
    VisStatus(QStringLiteral("Kalibrering hentet fra ") +
              QDir::toNativeSeparators(QFileInfo(valgt.first()).absoluteFilePath()));
}
