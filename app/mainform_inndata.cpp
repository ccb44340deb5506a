// The inputs: the core's dimensions and the standard cores, the L0 text,
// the method, and the analysis timer that every change restarts.
#include "mainform.h"

#include "inndatavurdering.h"
#include "tekst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>

TInndata TMainForm::LesInndataTekster() const
{
    TInndata inn;
    inn.OD = U(OdEdit->text());
    inn.ID = U(IdEdit->text());
    inn.H = U(HEdit->text());
    inn.N = U(NEdit->text());
    inn.UkjenteMaal = UkjenteMaalBoks->isChecked();
    inn.Maate = MaateListe->currentIndex();
    inn.Z0 = U(Z0Edit->text());
    inn.ZMin = U(ZMinEdit->text());
    inn.ZMax = U(ZMaxEdit->text());
    inn.CpMaks = U(CpMaksEdit->text());
    inn.FMaksMHz = U(FMaksEdit->text());
    inn.Robust = RobustBoks->isChecked();
    inn.LsNH = U(LsEdit->text());
    inn.Fargekode = FargeListe->currentIndex();
    inn.Kjernetype = TypeListe->currentIndex();
    return inn;
}

bool TMainForm::LesInndata(TAnalyseOppsett& oppsett) const
{
    return ::LesInndata(LesInndataTekster(), oppsett);
}

void TMainForm::LesKjerner()
{
    Kjerner.clear();
    KjerneListe->clear();
    KjerneListe->addItem(QStringLiteral("(egne mål)"));
    const std::filesystem::path fil = FinnKjernefil(Sti(Oppstart_.Programmappe));
    if (!fil.empty() && ::LesKjerner(fil, Kjerner)) {
        for (const TKjerne& k : Kjerner) KjerneListe->addItem(Q(k.Navn));
    }
    KjerneListe->setCurrentIndex(0);
}

void TMainForm::KjerneValgt()
{
    const int valg = KjerneListe->currentIndex();
    if (valg <= 0 || valg > static_cast<int>(Kjerner.size())) {
        KjerneListe->setToolTip(QStringLiteral("Skriv inn målene selv."));
        return;
    }
    const TKjerne& k = Kjerner[static_cast<size_t>(valg - 1)];
    KjerneListe->setToolTip(Q(KjerneHint(k)));
    VelgerKjerne = true;
    OdEdit->setText(Q(FormaterTall(k.OD, 2)));
    IdEdit->setText(Q(FormaterTall(k.ID, 2)));
    HEdit->setText(Q(FormaterTall(k.H, 2)));
    VelgerKjerne = false;
    InndataEndret(nullptr);
}

void TMainForm::OppdaterKjernevalg()
{
    const int valg =
        KjerneValgForTekster(Kjerner, U(OdEdit->text()), U(IdEdit->text()), U(HEdit->text()));
    // Only the user's own pick runs KjerneValgt (it listens to "activated").
    KjerneListe->setCurrentIndex(valg);
    KjerneListe->setToolTip(
        valg > 0 ? Q(Kjerner[static_cast<size_t>(valg - 1)].Merknad)
                 : QStringLiteral("Skriv inn målene selv, eller velg en standard kjerne."));
}

void TMainForm::InndataEndret(QObject* sender)
{
    if (Laster) return;
    if (!VelgerKjerne && (sender == OdEdit || sender == IdEdit || sender == HEdit)) {
        OppdaterKjernevalg();
    }
    // With unknown dimensions the dimension boxes are not used.
    const bool maal = !UkjenteMaalBoks->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{KjerneListe, OdEdit, IdEdit, HEdit, NEdit}) {
        w->setEnabled(maal);
    }
    L0Etikett->setText(Q(L0Tekst(LesInndataTekster())));
    MarkerInndata();
    AnalyseTimerObj->stop();
    AnalyseTimerObj->start();
}

QLineEdit* TMainForm::Boks(TInndataFelt felt) const
{
    switch (felt) {
    case TInndataFelt::OD: return OdEdit;
    case TInndataFelt::ID: return IdEdit;
    case TInndataFelt::H: return HEdit;
    case TInndataFelt::N: return NEdit;
    case TInndataFelt::Z0: return Z0Edit;
    case TInndataFelt::ZMin: return ZMinEdit;
    case TInndataFelt::ZMax: return ZMaxEdit;
    case TInndataFelt::CpMaks: return CpMaksEdit;
    case TInndataFelt::FMaks: return FMaksEdit;
    case TInndataFelt::LsNH: return LsEdit;
    }
    return nullptr;
}

void TMainForm::MarkerInndata()
{
    // Every box whose value the analysis cannot use gets a red frame and the
    // reason as its tooltip; what the rules replaced is told in the status
    // line.
    const std::vector<TInndataFunn> funn = VurderInndata(LesInndataTekster(), Punkter);
    for (TInndataFelt felt : {TInndataFelt::OD, TInndataFelt::ID, TInndataFelt::H, TInndataFelt::N,
                              TInndataFelt::Z0, TInndataFelt::ZMin, TInndataFelt::ZMax,
                              TInndataFelt::CpMaks, TInndataFelt::FMaks, TInndataFelt::LsNH}) {
        QStringList grunner;
        for (const TInndataFunn& f : funn) {
            if (f.Felt == felt && f.Ugyldig) grunner << Q(f.Tekst);
        }
        QLineEdit* boks = Boks(felt);
        const bool ugyldig = !grunner.isEmpty();
        if (boks->property("ugyldig").toBool() == ugyldig &&
            (!ugyldig || boks->toolTip() == grunner.join(QLatin1Char('\n')))) {
            continue;
        }
        boks->setProperty("ugyldig", ugyldig);
        boks->setStyleSheet(Boksstil(boks));
        if (!boks->property("forrige").toBool() || ugyldig) boks->setToolTip(grunner.join(QLatin1Char('\n')));
    }
    const QString linje = Q(InndataLinje(funn));
    if (!linje.isEmpty()) {
        statusBar()->showMessage(linje);
    } else if (!InndataStatus_.isEmpty() && statusBar()->currentMessage() == InndataStatus_) {
        statusBar()->clearMessage();
    }
    InndataStatus_ = linje;
}

void TMainForm::MaalemaateEndret(QObject* sender)
{
    if (Laster) return;
    const TZVindu vindu = StandardZVindu(MaateFraIndeks(MaateListe->currentIndex()));
    ZMinEdit->setText(QString::fromUtf8(vindu.Fra));
    ZMaxEdit->setText(QString::fromUtf8(vindu.Til));
    OppdaterTabell();
    OppdaterKalibreringKnapper();
    ForkastKalibreringFraAnnenFikstur();
    InndataEndret(sender);
}
