// The tools menu: the leads' inductance from two windings, and a measured
// core saved as a material of one's own.
#include "mainform.h"

#include "brukermaterialer.h"
#include "egetmateriale.h"
#include "filsett.h"
#include "tekst.h"
#include "tilledning.h"

#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>

void TMainForm::ByggVerktoymeny()
{
    QMenu* verktoy = menuBar()->addMenu(QStringLiteral("&Verktøy"));
    verktoy->addAction(QStringLiteral("Mål Ls fra to viklinger …"), this,
                       [this] { MaalLsFraToViklinger(); });
    verktoy->addAction(QStringLiteral("Lagre som materiale …"), this,
                       [this] { LagreSomMateriale(); });
}

QDateTime TMainForm::Naa() const
{
    return Oppstart_.Klokke ? Oppstart_.Klokke() : QDateTime::currentDateTime();
}

void TMainForm::MaalLsFraToViklinger()
{
    TToViklinger valg;
    valg.Mappe = MaalingAapneDialog.Mappe;
    if (!Dialog().ToViklinger(this, valg)) return;

    // Each winding read as the file page reads a file; a one-port file is
    // converted as S11 reflection when the method is the series-through one.
    TAnalyseOppsett oppsett;
    LesInndata(oppsett);
    TPunkter maalinger[2];
    const QString filer[2] = {valg.Fil1, valg.Fil2};
    for (int i = 0; i < 2; ++i) {
        const TLesteFiler lest = LesFiler({Sti(filer[i])});
        if (!lest.Feil.empty()) {
            Dialog().Melding(this, TBoksType::Feil,
                             Q(lest.Feil[0].Filnavn) + QStringLiteral(":\r\n") + Q(lest.Feil[0].Melding));
            return;
        }
        if (lest.ManglerS21 && BrukerS21(oppsett.Maate)) oppsett.Maate = mmS11Refleksjon;
        oppsett.Z0 = lest.Z0;
        maalinger[i] = lest.Punkter;
    }
    const TLsMaaling ls = LsFraToViklinger(maalinger[0], valg.N1, maalinger[1], valg.N2, oppsett);
    if (!ls.Ok) {
        Dialog().Melding(this, TBoksType::Feil, Q(LsTekst(ls)));
        return;
    }
    // The value goes into the input, which starts an analysis as typing does.
    LsEdit->setText(Q(FormaterTall(ls.LsNH, 1)));
    Dialog().Melding(this, TBoksType::Informasjon, Q(LsTekst(ls)));
}

void TMainForm::LagreSomMateriale()
{
    if (Punkter.empty()) {
        Dialog().Melding(this, TBoksType::Informasjon, QStringLiteral("Ingen måling å lagre."));
        return;
    }
    const QString navn = Dialog().Tekst(
        this, QStringLiteral("Lagre som materiale"),
        QStringLiteral("Navn på materialet (kjernen må ha kjent materiale, mål og vindinger):"),
        QString());
    if (navn.isEmpty()) return;

    TEgetMaterialValg valg;
    valg.Navn = U(navn);
    valg.Kildefil = U(Kildetekst);
    valg.Tidspunkt = TidspunktTekst(TidFra(Naa()));
    // The stray capacitance of the row shown (the best unless another is
    // selected) is taken out of the winding.
    const int rad = Resultattabell->currentRow();
    if (rad >= 0 && rad < static_cast<int>(Resultater.size()) &&
        !std::isnan(Resultater[static_cast<size_t>(rad)].Feil)) {
        valg.CpPF = Resultater[static_cast<size_t>(rad)].CpPF;
    }
    TMaterial material;
    std::string melding;
    if (!LagEgetMateriale(ZPunkter, Oppsett, valg, material, melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    const std::filesystem::path mappe = Sti(Brukermaterialmappe_);
    const bool finnes = std::filesystem::exists(mappe / MaterialFilnavn(material.Navn));
    if (finnes && !Dialog().Bekreft(this, QStringLiteral("Et eget materiale med navnet «") + navn +
                                              QStringLiteral("» finnes allerede. Erstatte det?"))) {
        return;
    }
    std::filesystem::path fil;
    if (!LagreBrukermateriale(material, mappe, Materialer, finnes, fil, melding) ||
        !LeggTilBrukermateriale(fil, Materialer, melding)) {
        Dialog().Melding(this, TBoksType::Feil, Q(melding));
        return;
    }
    // A replaced material is gone from the library: the results are made anew.
    Analyser();
    VisStatus(QStringLiteral("Materialet «") + navn + QStringLiteral("» er lagret i ") +
              QDir::toNativeSeparators(Tekst(fil)));
}
