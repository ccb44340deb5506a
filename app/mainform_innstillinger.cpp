// The settings file: read once into the controls at start, written once
// from them at close. The file's rules live in TInnstillinger.
#include "mainform.h"

#include "innstillinger.h"
#include "plattform.h"
#include "tekst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

struct TTekstfelt {
    std::string TInnstillinger::*Felt;
    QLineEdit* TMainForm::*Edit;
};

// The edit boxes stored as typed, in the file's order.
const TTekstfelt Tekstfelter[] = {
    {&TInnstillinger::OD, &TMainForm::OdEdit},
    {&TInnstillinger::ID, &TMainForm::IdEdit},
    {&TInnstillinger::H, &TMainForm::HEdit},
    {&TInnstillinger::N, &TMainForm::NEdit},
    {&TInnstillinger::Z0, &TMainForm::Z0Edit},
    {&TInnstillinger::ZMin, &TMainForm::ZMinEdit},
    {&TInnstillinger::ZMax, &TMainForm::ZMaxEdit},
    {&TInnstillinger::CpMaks, &TMainForm::CpMaksEdit},
    {&TInnstillinger::FMaksMHz, &TMainForm::FMaksEdit},
    {&TInnstillinger::LsNH, &TMainForm::LsEdit},
    {&TInnstillinger::StartkHz, &TMainForm::StartEdit},
    {&TInnstillinger::StoppMHz, &TMainForm::StoppEdit},
    {&TInnstillinger::PrDekade, &TMainForm::PrDekadeEdit},
    {&TInnstillinger::Snitt, &TMainForm::SnittEdit},
};

}  // namespace

TInnstillinger TMainForm::InnstillingerFraKontrollene() const
{
    TInnstillinger inn;
    for (const TTekstfelt& t : Tekstfelter) inn.*t.Felt = U((this->*t.Edit)->text());
    inn.UkjenteMaal = UkjenteMaalBoks->isChecked();
    inn.Robust = RobustBoks->isChecked();
    inn.Maate = MaateListe->currentIndex();
    // Closed before the ports were listed: the stored port stays.
    inn.Port = PorterFylt_ ? PortnavnFraValg(U(PortListe->currentText())) : LagretPort_;
    inn.Mappe = U(MaalingAapneDialog.Mappe);
    inn.S2PMappe = U(MaalingLagreDialog.Mappe);
    inn.Kilde = Kildesider->currentIndex();
    inn.Graf = Grafsider->currentIndex();
    return inn;
}

void TMainForm::LesInnstillinger()
{
    // The controls' current values are the defaults of missing keys.
    TInnstillinger inn = InnstillingerFraKontrollene();
    inn.Port.clear();

    TIniFil fil;
    fil.LesFil(Sti(Innstillingsfil));
    ::LesInnstillinger(fil, inn);

    for (const TTekstfelt& t : Tekstfelter) (this->*t.Edit)->setText(Q(inn.*t.Felt));
    UkjenteMaalBoks->setChecked(inn.UkjenteMaal);
    RobustBoks->setChecked(inn.Robust);
    MaateListe->setCurrentIndex(inn.Maate);
    LagretPort_ = inn.Port;  // selected when the ports are listed
    MaalingAapneDialog.Mappe = Q(inn.Mappe);
    MaalingLagreDialog.Mappe = Q(inn.S2PMappe);
    Kildesider->setCurrentIndex(inn.Kilde);
    Grafsider->setCurrentIndex(inn.Graf);
    OppdaterTabell();
    OppdaterKalibreringKnapper();
}

void TMainForm::LagreInnstillinger()
{
    const TInnstillinger inn = InnstillingerFraKontrollene();

    // Keys of other versions that the file may hold are kept.
    TIniFil fil;
    fil.LesFil(Sti(Innstillingsfil));
    SkrivInnstillinger(inn, fil);
    std::string feil;
    fil.LagreFil(Sti(Innstillingsfil), feil);  // a failed write is not reported
}
