// One analysis run over the current measurement, and its presentation in
// the summary, the results table and the charts.
#include "mainform.h"

#include "graf.h"
#include "kjernetekst.h"
#include "kjoring.h"
#include "opptatt.h"
#include "presentasjon.h"
#include "tekst.h"

#include <QApplication>
#include <QComboBox>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <utility>

void TMainForm::SettMaaling(const TPunkter& punkter, const QString& kildetekst, double z0Fil,
                            bool sammeKjerne)
{
    Punkter = punkter;
    Kildetekst = kildetekst;
    ++MaalingNr_;
    // A second winding belongs to the core measured before.
    if (!sammeKjerne && !AndrePunkter.empty()) {
        AndrePunkter.clear();
        AndreKildetekst.clear();
        AndreFiler.clear();
        OppdaterAndreVikling();
    }
    LiveAnalysator.clear();
    LiveFastvare.clear();
    LiveKalibrering.clear();
    FilZ0 = z0Fil;
    UlagretMaaling = false;
    // Only a file opened over another measurement finds the previous core.
    if (!sammeKjerne) SettForrigeKjerne(std::exchange(NesteErForrigeKjerne_, false));
    // The colour code and the kind belong to the core measured before: a
    // new core starts as "ukjent".
    const bool nyKjerne = !sammeKjerne && !KjernetypeFraFil_;
    const bool fargeNullstilt = nyKjerne && !Punkter.empty() && FargeListe->currentIndex() > 0;
    const bool typeNullstilt = nyKjerne && !Punkter.empty() && TypeListe->currentIndex() > 0;
    if (fargeNullstilt) {
        QSignalBlocker blokk(FargeListe);
        FargeListe->setCurrentIndex(0);
    }
    if (typeNullstilt) {
        QSignalBlocker blokk(TypeListe);
        TypeListe->setCurrentIndex(0);
    }
    AnalyseTimerObj->stop();
    // The lead inductance is judged against the new points too.
    MarkerInndata();
    AnalyseStatus_.clear();  // a new measurement is always told
    Analyser();
    if (Punkter.empty()) {
        VisStatus(QStringLiteral("Ingen måling."));
    } else if (fargeNullstilt || typeNullstilt) {
        const QString hva = fargeNullstilt && typeNullstilt ? QStringLiteral("Fargekoden og kjernetypen er")
                            : fargeNullstilt               ? QStringLiteral("Fargekoden er")
                                                           : QStringLiteral("Kjernetypen er");
        VisStatus(hva + QStringLiteral(" satt tilbake til «ukjent» for den nye målingen.  ") +
                  statusBar()->currentMessage());
    }
}

QString TMainForm::KjerneTekstNaa() const
{
    return Q(KjerneTekst(Oppsett, Kjerner));
}

void TMainForm::Analyser()
{
    const TSteg steg(*this);
    ++AntAnalyser;
    TAnalyseKjoring kjoring;
    {
        std::unique_ptr<TOpptatt> opptatt;
        if (!Punkter.empty()) opptatt = std::make_unique<TOpptatt>();
        LesInndata(Oppsett);
        Oppsett.Kjerner = &Kjerner;
        ParSvar.reset();
        if (!Punkter.empty() && HarAndreVikling()) {
            // The two windings together: the first as the boxes give it,
            // the second with its own turns, method and Z0.
            TVikling v1{Punkter, Oppsett, U(Kildetekst)};
            TVikling v2{AndrePunkter, {}, U(AndreKildetekst)};
            ::LesInndata(AndreViklingInndata(LesInndataTekster(), U(N2Edit->text()), AndreMaate,
                                             FormaterTall(AndreZ0, 0)),
                         v2.Oppsett);
            ParSvar = std::make_unique<TToViklingerSvar>();
            KjorToViklinger(v1, v2, Materialer, *ParSvar);
            kjoring = ParSvar->Kjoring;
            if (ParSvar->Brukt) Oppsett = ParSvar->Oppsett;
        } else {
            KjorAnalyse(Punkter, Oppsett, Materialer, kjoring);
        }
    }
    OppdaterPlan();
    OppdaterAndreVikling();
    OppdaterVnaPanel();
    ZPunkter = kjoring.ZPunkter;
    Resultater = kjoring.Resultater;
    VisResultater(kjoring);
    // Every analysis says which core it was analysed as, and what the
    // inputs did; a run that changes neither leaves the status line to what
    // came since (a failed sweep, a saved file).
    if (!Punkter.empty()) {
        QString status = Q(AnalysertSomTekst(Oppsett, Kjerner));
        if (!InndataStatus_.isEmpty()) status += QStringLiteral("  ") + InndataStatus_;
        if (status != AnalyseStatus_) {
            AnalyseStatus_ = status;
            VisStatus(status);
        }
    }
}

void TMainForm::VisResultater(const TAnalyseKjoring& kjoring)
{
    // The table: one header and at least one body row, every row emptied.
    const int rader = std::max<int>(1, static_cast<int>(Resultater.size()));
    QSignalBlocker blokk(Resultattabell);
    Resultattabell->clearContents();
    Resultattabell->setRowCount(rader);
    const std::vector<TResultatRad> tekster = ResultatRader(kjoring, Oppsett);
    for (size_t r = 0; r < tekster.size(); ++r) {
        const TResultatRad& rad = tekster[r];
        for (size_t c = 0; c < rad.size(); ++c) {
            auto* celle = new QTableWidgetItem(Q(rad[c]));
            if (c >= 3 && c <= 7) celle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Resultattabell->setItem(static_cast<int>(r), static_cast<int>(c), celle);
        }
    }
    QString sammendrag =
        Q(SammendragMedKjerne(kjoring, ParSvar && ParSvar->Brukt ? kjoring.ZPunkter.size() : Punkter.size(),
                              ParSvar && ParSvar->Brukt ? ToViklingerKilde() : U(Kildetekst), Oppsett,
                              Kjerner, FilZ0));
    // Dimensions that cannot be used are named under the request for valid ones.
    if (!kjoring.GyldigeMaal) {
        std::vector<TInndataFunn> ugyldige;
        for (const TInndataFunn& f : VurderInndata(LesInndataTekster())) {
            if (f.Ugyldig) ugyldige.push_back(f);
        }
        if (!ugyldige.empty()) sammendrag += QStringLiteral("\r\n") + Q(InndataLinje(ugyldige));
    }
    // A stray capacitance or lead inductance typed and not used is said
    // first, in the words the command line refuses it with.
    QStringList ubrukt;
    for (const TInndataFunn& f : VurderInndata(LesInndataTekster(), Punkter)) {
        if (VerdiBrukesIkke(f) && !sammendrag.contains(Q(f.Tekst))) ubrukt << Q(f.Tekst) + QLatin1Char('.');
    }
    if (!ubrukt.isEmpty() && !Punkter.empty()) {
        sammendrag = ubrukt.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + sammendrag;
    }
    if (const QString forrige = ForrigeKjerneLinje(); !forrige.isEmpty()) {
        sammendrag = forrige + QStringLiteral("\r\n") + sammendrag;
    }
    // The verdict on the claimed material comes first, its criteria last.
    SjekkOppgitt(kjoring, sammendrag);
    Sammendrag->setPlainText(sammendrag);
    const int foreslaatt = kjoring.Vurdering.ForeslaattN;
    BrukNKnapp->setProperty("n", foreslaatt);
    BrukNKnapp->setText(QStringLiteral("Bruk N = %1").arg(foreslaatt));
    BrukNKnapp->setVisible(foreslaatt > 0);

    if (Resultater.empty()) {
        Resultattabell->setCurrentCell(-1, -1);
        TegnGrafer(0);
    } else {
        Resultattabell->setCurrentCell(0, 0);
        TegnGrafer(1);
    }
    OppdaterCelletips();
}

void TMainForm::TegnGrafer(int rad)
{
    TGrafData data;
    FyllGrafer(ZPunkter, Resultater, rad, Oppsett, data);
    // With two windings: each as measured, and the core part.
    if (ParSvar && ParSvar->Brukt) {
        FyllViklinger(ParSvar->Vikling1, ParSvar->N1, ParSvar->Vikling2, ParSvar->N2,
                      ParSvar->Oppsett.KjerneMaal.N, data);
    }
    ImpedansGraf->Fyll(data);
    PermeabilitetGraf->Fyll(data);
    TapsGraf->Fyll(data);
    TegnToleranseBaand();
}
