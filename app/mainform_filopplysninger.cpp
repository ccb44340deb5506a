// A file that says how it was measured (its Kjernfin comment lines, as an
// exported or saved measurement has them) fills the method, core, turns,
// kind and claim boxes with what it says; the rest stays as typed. A saved
// measurement gets the boxes' in its comment lines.
#include "mainform.h"

#include "arkivanalyse.h"
#include "fargekode.h"
#include "impedans.h"
#include "kjernetype.h"
#include "tekst.h"
#include "touchstoneopplysninger.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

bool TMainForm::BrukFilensOpplysninger(const TTouchstoneOpplysninger& o)
{
    if (!o.HarNoe()) return false;
    Laster = true;
    TMaalemaate maate = mmS21Serie;
    const bool nyMaate = LesMaalemaate(o.Maate, maate) && MaateListe->currentIndex() != maate;
    if (nyMaate) MaateListe->setCurrentIndex(maate);
    double od = 0.0, id = 0.0, h = 0.0, v = 0.0;
    const bool kjerne = o.UkjenteMaal || (LesTall(o.OD, od) && LesTall(o.ID, id) && LesTall(o.H, h));
    if (o.UkjenteMaal) {
        UkjenteMaalBoks->setChecked(true);
    } else if (kjerne) {
        // As the user types them, with a decimal comma.
        OdEdit->setText(Q(FormaterKort(od, 6)));
        IdEdit->setText(Q(FormaterKort(id, 6)));
        HEdit->setText(Q(FormaterKort(h, 6)));
        UkjenteMaalBoks->setChecked(false);
    }
    const bool n = LesTall(o.N, v);
    if (n) NEdit->setText(Q(o.N));
    int farge = 0;
    TKjernetype type = ktUkjent;
    if (!o.Farge.empty() && LesFargekode(o.Farge, farge)) {
        FargeListe->setCurrentIndex(std::clamp(farge, 0, FargeListe->count() - 1));
        if (farge > 0) TypeListe->setCurrentIndex(ktJernpulver);
    }
    if (!o.Type.empty() && LesKjernetype(o.Type, type) && !(farge > 0 && type == ktFerritt)) {
        TypeListe->setCurrentIndex(type);
    }
    KjernetypeFraFil_ = farge > 0 || type != ktUkjent;
    if (!o.Oppgitt.empty()) OppgittListe->setCurrentText(Q(o.Oppgitt));
    Laster = false;
    OppdaterKjernevalg();
    if (nyMaate) MaalemaateEndret(MaateListe);
    InndataEndret(nullptr);
    return kjerne && (n || o.UkjenteMaal);
}

TTouchstoneOpplysninger TMainForm::BoksenesOpplysninger() const
{
    TTouchstoneOpplysninger o;
    o.Maate = MaalemaateNavn[MaateFraIndeks(MaateListe->currentIndex())];
    o.UkjenteMaal = UkjenteMaalBoks->isChecked();
    double v = 0.0;
    if (!o.UkjenteMaal) {
        for (auto [boks, ut] : {std::pair{OdEdit, &o.OD}, std::pair{IdEdit, &o.ID}, std::pair{HEdit, &o.H}}) {
            if (LesTall(U(boks->text()), v)) *ut = KortesteTekst(v);
        }
        o.Kjerne = StandardKjerneNavn(Kjerner, LesInndataTekster());
    }
    if (LesTall(U(NEdit->text()), v)) o.N = U(NEdit->text().trimmed());
    if (FargeListe->currentIndex() > 0) {
        o.Farge = FargekodeTekst(FargeListe->currentIndex());
        o.Type = KjernetypeNavn(ktJernpulver);
    } else if (TypeListe->currentIndex() > ktUkjent) {
        o.Type = KjernetypeNavn(KjernetypeFraIndeks(TypeListe->currentIndex()));
    }
    o.Oppgitt = OppgittForArkivet();
    o.Parametre = MaalteParametre(Punkter);
    return o;
}
