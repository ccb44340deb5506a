// The menus "Fil" and "Hjelp" with the usual shortcuts, the short guide and
// the About box.
#include "mainform.h"

#include "tekst.h"
#include "versjon.h"

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QMenuBar>

#include <functional>

void TMainForm::ByggMeny()
{
    const auto handling = [this](QMenu* meny, const QString& tekst, const QKeySequence& tast,
                                 std::function<void()> gjor) {
        QAction* a = meny->addAction(tekst, this, std::move(gjor));
        a->setShortcut(tast);
        return a;
    };
    QMenu* fil = menuBar()->addMenu(QStringLiteral("&Fil"));
    handling(fil, QStringLiteral("&Åpne …"), QKeySequence::Open, [this] { AapneFiler(); });
    handling(fil, QStringLiteral("&Legg til …"), {}, [this] { LeggTilFil(); });
    fil->addSeparator();
    handling(fil, QStringLiteral("Lagre &måling …"), QKeySequence::Save, [this] { LagreMaaling(); });
    LagreRapportHandling = handling(fil, QStringLiteral("Lagre &rapport …"),
                                    QKeySequence(Qt::CTRL | Qt::Key_P), [this] { LagreRapport(); });
    fil->addSeparator();
    // Ctrl+Q on every platform (Windows has no standard quit key).
    handling(fil, QStringLiteral("&Avslutt"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    ByggVerktoymeny();

    QMenu* hjelp = menuBar()->addMenu(QStringLiteral("&Hjelp"));
    handling(hjelp, QStringLiteral("&Veiledning"), QKeySequence(Qt::Key_F1), [this] { VisVeiledning(); });
    handling(hjelp, QStringLiteral("&Om Kjernfin"), {}, [this] { VisOm(); });
}

void TMainForm::VisVeiledning()
{
    Dialog().Vis(this, QStringLiteral("Kjernfin – veiledning"), VeiledningHtml());
}

void TMainForm::VisOm()
{
    Dialog().Vis(this, QStringLiteral("Om Kjernfin"), OmHtml());
}

QString TMainForm::OmHtml() const
{
    const QString versjon = QString::fromUtf8(KjernfinVersjon);
    return QStringLiteral(
               "<h2>Kjernfin %1</h2>"
               "<p>Finner kjernematerialet i en ukjent toroid fra en impedansmåling.</p>"
               "<p><b>Materialbibliotek:</b> %2 materialer<br>%3</p>"
               "<p><b>Egne materialer:</b> %4</p>"
               "<p><b>Innstillinger:</b> %5</p>"
               "<p><b>Lisens:</b> Kjernfin bygger på Qt %6 (LGPL v3) og QCustomPlot (GPL v3); "
               "programmet som helhet kan derfor bare gis videre på vilkårene i GPL v3.</p>")
        .arg(versjon)
        .arg(static_cast<int>(Materialer.size()))
        .arg(QDir::toNativeSeparators(Tekst(AbsoluttSti(Sti(Materialmappe)))).toHtmlEscaped())
        .arg(QDir::toNativeSeparators(Brukermaterialmappe_).toHtmlEscaped())
        .arg(QDir::toNativeSeparators(Innstillingsfil).toHtmlEscaped())
        .arg(QString::fromLatin1(qVersion()));
}

QString TMainForm::VeiledningHtml() const
{
    return QStringLiteral(
        "<h2>Kom i gang</h2>"
        "<ol>"
        "<li>Vikle <b>2–10 vindinger</b> tynn, isolert tråd jevnt rundt kjernen (små kjerner "
        "flere vindinger, store færre). Hold ledningene korte og tvunnet.</li>"
        "<li>Skriv inn kjernens mål (OD, ID, h i mm) og antall vindinger N, eller velg en "
        "standard kjerne. Kjenner du ikke målene, kryss av for <i>Ukjente mål</i>: da "
        "sammenlignes bare kurveformen.</li>"
        "<li>Hent målingen fra fil, mål direkte med LiteVNA eller skriv inn verdier avlest "
        "fra markørene.</li>"
        "<li>Les sammendraget og tabellen; velg en rad for å se kurvene for det materialet.</li>"
        "</ol>"
        "<h2>Hvilken målemåte?</h2>"
        "<ul>"
        "<li><b>S21 serie gjennom</b> (anbefalt): viklingen i serie mellom port 1 og port 2. "
        "Best for impedanser fra noen ohm til noen titalls kiloohm. Krever THRU-kalibrering.</li>"
        "<li><b>S11 refleksjon</b>: viklingen direkte på port 1. Best for lave impedanser "
        "(under ca. 2 kΩ). Krever åpen, kort og last.</li>"
        "<li><b>S11 serie med 50 Ω-last</b>: viklingen mellom port 1 og en 50 Ω-last på port 2.</li>"
        "</ul>"
        "<h2>Sikkerheten</h2>"
        "<ul>"
        "<li><b>god</b>: på syntetiske målinger med kjente avvik (toleranse, tilledninger, "
        "Cp, støy, skyvelære) var familien riktig i minst 95 % av tilfellene med så stor "
        "avstand til neste familie.</li>"
        "<li><b>middels</b>: riktig familie i minst 80 % av tilfellene; ellers var den riktige "
        "som regel blant dem som ikke kan skilles fra.</li>"
        "<li><b>svak</b>: én gjetning blant dem som ikke kan skilles fra (riktig i under "
        "halvparten av tilfellene). Med ukjente mål er svaret alltid høyst svak.</li>"
        "</ul>"
        "<h2>Kolonnene i tabellen</h2>"
        "<ul>"
        "<li><b>|Z|-avvik</b>: hvor langt modellens |Z| ligger fra målingen, i snitt (prosent).</li>"
        "<li><b>Fasefeil</b>: avviket i impedansens fase, i grader.</li>"
        "<li><b>µ-skala</b>: hvor mye katalogens µ måtte skaleres. Nær 1 betyr at mål, "
        "vindinger og materiale stemmer; langt fra 1 tyder på feil mål eller feil N.</li>"
        "<li><b>Cp (pF)</b>: strøkapasitansen over viklingen som tilpasningen fant.</li>"
        "<li><b>Dekning</b>: hvor stor del av målepunktene materialdataene dekker.</li>"
        "<li><b>Merknad</b>: materialets egen beskrivelse.</li>"
        "</ul>"
        "<h2>Når svaret er «svak»</h2>"
        "<ul>"
        "<li>Sjekk målene og antall vindinger (se µ-skala) og at riktig kjerne er valgt.</li>"
        "<li>Kalibrer på nytt med klemmene godt sammen; se merknadene under sammendraget.</li>"
        "<li>Prøv et annet antall vindinger, eller sett <i>Analyser opp til</i> lavere enn "
        "resonansen.</li>"
        "<li>Materialet finnes kanskje ikke i biblioteket: kjenner du det, kan du lagre målingen "
        "som eget materiale (Verktøy).</li>"
        "</ul>"
        "<h2>Snarveier</h2>"
        "<p>Ctrl+O åpne måling · Ctrl+S lagre måling · Ctrl+P lagre rapport · Ctrl+C kopier "
        "valgte rader · Ctrl+Q avslutt · F1 denne veiledningen</p>");
}
