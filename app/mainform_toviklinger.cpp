// The second winding of the same core: opened from a file on the file page
// or measured with the analyser after the first, analysed together with
// the first (toviklinger.h).
#include "mainform.h"

#include "filsett.h"
#include "maalsveip.h"
#include "tekst.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Holds a second measurement of the same core with another number of turns, so that both can be
// analysed together. A file and the analyser both end in SettAndreVikling, which replaces the
// stored points and their source, refreshes the label and analyses at once. The number of turns is
// not stored with them but read from N2Edit, so the winding counts only while there are points and
// that text is valid.
bool TMainForm::HarAndreVikling() const
{
    return !AndrePunkter.empty() && GyldigeVindinger(U(N2Edit->text()));
}

std::string TMainForm::ToViklingerKilde() const
{
    TVikling v1, v2;
    v1.Kildetekst = U(Kildetekst);
    // The turns come from the pair's result and not from the boxes, so the text matches what was
    // analysed; without a result they are 0.
    v1.Oppsett.KjerneMaal.N = ParSvar ? ParSvar->N1 : 0;
    v2.Kildetekst = U(AndreKildetekst);
    v2.Oppsett.KjerneMaal.N = ParSvar ? ParSvar->N2 : 0;
    return ToViklingerKildetekst(v1, v2);
}

void TMainForm::OppdaterAndreVikling()
{
    FjernAndreKnapp->setEnabled(!AndrePunkter.empty());
    if (AndrePunkter.empty()) {
        AndreEtikett->setText(QStringLiteral("Ingen andre vikling."));
        return;
    }
    QString linje = QStringLiteral("Andre vikling: %1, %2 punkter").arg(AndreKildetekst).arg(AndrePunkter.size());
    if (!GyldigeVindinger(U(N2Edit->text()))) linje += QStringLiteral(" – skriv inn N2");
    AndreEtikett->setText(linje);
    AndreEtikett->setToolTip(linje);
}

void TMainForm::SettAndreVikling(const TPunkter& punkter, const QString& kildetekst, int maate,
                                 double z0, std::vector<std::string> filer)
{
    AndrePunkter = punkter;
    AndreKildetekst = kildetekst;
    AndreMaate = maate;
    AndreZ0 = z0;
    AndreFiler = std::move(filer);
    OppdaterAndreVikling();
    // The analysis runs right away, so a pending timeout would only repeat it.
    AnalyseTimerObj->stop();
    Analyser();
}

void TMainForm::AapneAndreVikling()
{
    MaalingAapneDialog.FlereFiler = false;
    MaalingAapneDialog.MaaFinnes = true;
    const QStringList filer = Dialog().Aapne(this, MaalingAapneDialog);
    if (filer.isEmpty()) return;
    const TLesteFiler lest = LesFiler({Sti(filer.front())});
    // Errors are shown without stopping; what decides is whether any points were read.
    for (const auto& f : lest.Feil) {
        Dialog().Melding(this, TBoksType::Feil, Q(f.Filnavn) + QStringLiteral(":\r\n") + Q(f.Melding));
    }
    if (lest.Punkter.empty()) return;
    MaalingAapneDialog.Mappe = QDir::toNativeSeparators(Tekst(lest.Mapper.back())) + QDir::separator();
    // Measured as the first unless its file has no S21.
    const int forste = MaateListe->currentIndex();
    const int maate = lest.ManglerS21 && BrukerS21(MaateFraIndeks(forste)) ? int(mmS11Refleksjon) : forste;
    SettAndreVikling(lest.Punkter, Q(lest.Kildetekst), maate, lest.Z0, lest.Filnavn);
    // Without a valid N2 the points are stored but not used, so the user is led to the missing
    // number.
    if (!GyldigeVindinger(U(N2Edit->text()))) N2Edit->setFocus();
}

void TMainForm::FjernAndreVikling()
{
    AndrePunkter.clear();
    AndreKildetekst.clear();
    AndreFiler.clear();
    OppdaterAndreVikling();
    AnalyseTimerObj->stop();
    Analyser();
}

void TMainForm::MaalAndreVikling()
{
    if (Punkter.empty()) return;
    const QString n2 = Dialog().Tekst(
        this, QStringLiteral("Mål andre vikling"),
        QStringLiteral("Vikle samme kjerne med et annet antall vindinger og koble den til "
                       "fiksturen. Antall vindinger N2:"),
        N2Edit->text());
    if (n2.trimmed().isEmpty()) return;
    // The comparison with N applies only when N itself can be read: 10 against 10 is refused, 10
    // against an empty N is let through.
    double n = 0.0, nForste = 0.0;
    if (!GyldigeVindinger(U(n2.trimmed())) || !LesTall(U(n2.trimmed()), n) ||
        (LesTall(U(NEdit->text()), nForste) && n == nForste)) {
        Dialog().Melding(this, TBoksType::Advarsel,
                         QStringLiteral("N2 må være et helt tall fra 1 til 999, ulikt N."));
        return;
    }
    TDoubleArr frekvenser;
    TKomplArr s11, s21raa;
    // A failed sweep returns before anything is changed, so the earlier second winding and its N2
    // remain.
    if (!MaalSveip(frekvenser, s11, s21raa)) return;
    const TPunkter punkter = KorrigertMaaling(*Kalibrering, frekvenser, s11, s21raa);
    {
        // N2 has to be in the box before SettAndreVikling analyses; the blocker keeps the new text
        // from being handled as an edit first.
        const QSignalBlocker blokk(N2Edit);
        N2Edit->setText(n2.trimmed());
    }
    SettAndreVikling(punkter, Q(AnalysatorKilde(Vna->Art(), TidFra(Naa()))),
                     MaateListe->currentIndex(), 50.0, {});
}

std::optional<TArkivVikling> TMainForm::AndreViklingForArkivet() const
{
    // Points without a valid N2 are left out of the archive.
    if (!HarAndreVikling()) return std::nullopt;
    TArkivVikling v;
    v.N = U(N2Edit->text());
    v.Maate = AndreMaate;
    v.Z0 = FormaterTall(AndreZ0, 0);
    v.Kilde = U(AndreKildetekst);
    v.Filer = AndreFiler;
    v.Punkter = AndrePunkter;
    return v;
}
