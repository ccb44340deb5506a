// The menus "Fil" and "Hjelp" with the usual shortcuts, the short guide and
// the About box.
#include "mainform.h"

#include "presentasjon.h"
#include "sqliteversjon.h"
#include "tekst.h"
#include "versjon.h"

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>

#include <functional>

// Builds the menu bar and writes the HTML for the guide and the About box. Each entry only calls a
// method of the window, so the work itself is done elsewhere and the menu holds no state beyond
// the report action that is kept in a member. Both texts are put together anew each time they are
// opened, which lets them show current values: the guide takes the turns proposal from the label
// under N, and the About box takes the library size, the folders and the library versions. The
// order of the calls here is the order the user sees in the menus.
void TMainForm::ByggMeny()
{
    // Every entry in this method's own menus is made through this helper, so text, shortcut and
    // action are given together. The action is returned for the one caller that needs it later;
    // the others ignore it.
    const auto handling = [this](QMenu* meny, const QString& tekst, const QKeySequence& tast,
                                 std::function<void()> gjor) {
        // The window is passed as the context object, so the connection ends with the window and
        // the function cannot run on a destroyed one. The function is moved in because the action
        // is its only user from here on.
        QAction* a = meny->addAction(tekst, this, std::move(gjor));
        // An empty sequence, written {} by the callers, leaves the entry without a shortcut. A
        // standard key such as QKeySequence::Open becomes the platform's own combination, Ctrl+O
        // on Windows and Linux and Command+O on macOS, and only the first one is used where a
        // platform has several.
        a->setShortcut(tast);
        return a;
    };
    QMenu* fil = menuBar()->addMenu(QStringLiteral("&Fil"));
    // The letter after & is the access key inside the open menu. The entries made here use Å, L,
    // M, R and A, so a new entry, or one added by ByggArkivmeny, needs another letter: with two
    // alike, Qt only moves between them and neither is triggered directly.
    handling(fil, QStringLiteral("&Åpne …"), QKeySequence::Open, [this] { AapneFiler(); });
    handling(fil, QStringLiteral("&Legg til …"), {}, [this] { LeggTilFil(); });
    fil->addSeparator();
    handling(fil, QStringLiteral("Lagre &måling …"), QKeySequence::Save, [this] { LagreMaaling(); });
    // The one action kept in a member, so that code outside this method can reach it after the
    // menu is built. LagreRapportHandling is not set before this line has run, so nothing may use
    // it earlier.
    LagreRapportHandling = handling(fil, QStringLiteral("Lagre &rapport …"),
                                    QKeySequence(Qt::CTRL | Qt::Key_P), [this] { LagreRapport(); });
    // Adds its entries to the same menu at this point, which places them between the report and
    // the separator before the exit. Moving the call moves the entries.
    ByggArkivmeny(fil);
    fil->addSeparator();
    // Ctrl+Q on every platform (Windows has no standard quit key).
    handling(fil, QStringLiteral("&Avslutt"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    // Called between the two menus because the menu bar shows them in the order they are added;
    // this keeps the help menu last.
    ByggVerktoymeny();

    QMenu* hjelp = menuBar()->addMenu(QStringLiteral("&Hjelp"));
    handling(hjelp, QStringLiteral("&Veiledning"), QKeySequence(Qt::Key_F1), [this] { VisVeiledning(); });
    handling(hjelp, QStringLiteral("&Om Kjernfin"), {}, [this] { VisOm(); });
}

void TMainForm::VisVeiledning()
{
    // The text is made at the click and not kept, so a guide opened after the core or the method
    // has changed carries the new proposal. One already shown is not updated.
    Dialog().Vis(this, QStringLiteral("Kjernfin – veiledning"), VeiledningHtml());
}

void TMainForm::VisOm()
{
    Dialog().Vis(this, QStringLiteral("Om Kjernfin"), OmHtml());
}

// Gathers facts that are useful when something has to be explained to the user: how many materials
// were loaded and from where, which settings file and archive are in use, and the versions of the
// libraries. Paths are made native for display, so Windows shows backslashes, and are escaped, so
// a folder named A&B appears as it is written and not as markup.
QString TMainForm::OmHtml() const
{
    const QString versjon = QString::fromUtf8(KjernfinVersjon);
    // Each arg call fills the lowest numbered marker still left, so the calls must follow the
    // numbers and not the places in the text. The archive is %7 although it is shown before %6:
    // the sixth call gives the Qt version and the seventh the archive path. A new value is easiest
    // to add as %9 with its call placed last. The Qt version comes from qVersion, which reports
    // the library loaded at run time and not the one the program was built against.
    return QStringLiteral(
               "<h2>Kjernfin %1</h2>"
               "<p>Finner kjernematerialet i en ukjent toroid fra en impedansmåling.</p>"
               "<p><b>Materialbibliotek:</b> %2 materialer<br>%3</p>"
               "<p><b>Egne materialer:</b> %4</p>"
               "<p><b>Innstillinger:</b> %5</p>"
               "<p><b>Kjernearkivet:</b> %7</p>"
               "<p><b>Lisens:</b> Kjernfin bygger på Qt %6 (LGPL v3), QCustomPlot (GPL v3) og "
               "SQLite %8 (allemannseie); programmet som helhet kan derfor bare gis videre på "
               "vilkårene i GPL v3.</p>")
        .arg(versjon)
        .arg(static_cast<int>(Materialer.size()))
        .arg(QDir::toNativeSeparators(Tekst(AbsoluttSti(Sti(Materialmappe)))).toHtmlEscaped())
        .arg(QDir::toNativeSeparators(Brukermaterialmappe_).toHtmlEscaped())
        .arg(QDir::toNativeSeparators(Innstillingsfil).toHtmlEscaped())
        .arg(QString::fromLatin1(qVersion()))
        .arg(QDir::toNativeSeparators(Tekst(AbsoluttSti(ArkivSti()))).toHtmlEscaped())
        .arg(QString::fromStdString(SqliteVersjon()));
}

namespace {

// The grades of the confidence line and what each means. Kept apart so that
// it follows the analysis' grade texts when they change.
QString KaraktererHtml()
{
    // The grades' meaning is the summary's own wording, found by calibrating
    // the grade on synthetic measurements with known truth.
    return QStringLiteral(
               "<h2>Sikkerheten</h2>"
               "<p>Linjen «Sikkerhet:» under beste treff gir en av fire karakterer. Hva de "
               "betyr, ble funnet på syntetiske målinger med kjent materiale og avvik som "
               "ekte kjerner og fiksturer har (toleranse, tilledninger, Cp, støy, skyvelære):</p>"
               "<ul><li><b>god</b>: ") +
           Q(GodForklaring) + QStringLiteral("</li><li><b>middels</b>: ") + Q(MiddelsForklaring) +
           QStringLiteral("</li><li><b>svak</b>: ") + Q(SvakForklaring) +
           QStringLiteral(" Med <i>Ukjente mål</i> er svaret høyst svak: ") +
           Q(SvakUkjenteMaalForklaring) +
           QStringLiteral(
               "</li>"
               "<li><b>ingen</b>: for lite data til å avgjøre (for få punkter, for smalt "
               "frekvensområde, for mange punkter utenfor gyldig |Z|, eller R negativ nesten "
               "overalt). Grunnen står i linjen; mål over et bredere område, sjekk kalibreringen "
               "eller juster «Gyldig |Z|».</li>"
               "</ul>"
               "<p>Tabeller av samme blanding (f.eks. Fair-Rite 43 og den eldre 43-tabellen) "
               "regnes som én familie. Karakteren senkes når Cp ligger på øvre grense eller når "
               "antall vindinger ser ut til å være feil; linjen sier hvorfor.</p>");
}

}  // namespace

// Joins fixed HTML with a few parts made by other functions: the turns proposal, the meaning of
// the grades, OppgittVeiledningHtml and SnarveierHtml. KaraktererHtml takes its wording from the
// same constants as the summary, so the two cannot drift apart. The rest is plain text that has to
// be kept in step by hand. It quotes button names, status texts and shortcuts, for example Kjernen
// stemmer and the yellow boxes of the previous core, so renaming one of these in the window calls
// for the same change here.
QString TMainForm::VeiledningHtml() const
{
    // The number of turns is the planner's, as the line under N gives it.
    const QString plan = PlanEtikett->text();
    // The label is empty when OppdaterPlan had no usable dimensions, had unknown dimensions ticked
    // or could not read the scan boxes. The sentence then asks for the dimensions; otherwise the
    // proposal is added in brackets after the word nå. The text is escaped because it goes from a
    // label into HTML. Only this short sentence passes through arg, so its %1 is the only marker
    // in the guide that is filled in here.
    const QString antall =
        plan.isEmpty()
            ? QStringLiteral("så mange vindinger som linjen under <i>Vindinger N</i> foreslår "
                             "når kjernens mål er skrevet inn")
            : QStringLiteral("så mange vindinger som linjen under <i>Vindinger N</i> foreslår "
                             "for kjernen, målemåten og båndet (nå: %1)")
                  .arg(plan.toHtmlEscaped());
    // The first list item is opened here and closed in the next literal, so the proposal must stay
    // a piece of running text without block tags of its own. The literals after it are joined by
    // the compiler into one string, and a tag opened in one line may be closed several lines
    // later; a section is best moved as a whole, from its heading to its closing tag. In the
    // connection drawing, pre keeps the spaces and line ends as typed, and the columns line up
    // only as long as the spacing is left alone.
    return QStringLiteral("<h2>Kom i gang</h2><ol><li>Vikle ") + antall +
           QStringLiteral(
        " med tynn, isolert tråd jevnt rundt kjernen. Hold ledningene korte og tvunnet.</li>"
        "<li>Skriv inn kjernens mål (OD, ID, h i mm) og antall vindinger N, eller velg en "
        "standard kjerne. Kjenner du ikke målene, kryss av for <i>Ukjente mål</i>: da "
        "sammenlignes bare kurveformen.</li>"
        "<li>Hent målingen fra fil, mål direkte med analysatoren (LiteVNA eller NanoVNA-H/H4) "
        "eller skriv inn verdier avlest fra markørene.</li>"
        "<li>Les sammendraget og tabellen; velg en rad for å se kurvene for det materialet.</li>"
        "</ol>"
        "<h2>Første måling med analysatoren</h2>"
        "<p>Kjernfin kjenner igjen en <b>LiteVNA</b> og en <b>NanoVNA-H</b> eller "
        "<b>NanoVNA-H4</b> selv. Analysatoren kalibreres i fiksturen (klemmene toroiden "
        "sitter i) av Kjernfin; analysatorens egen kalibrering brukes ikke.</p>"
        "<pre>  S21 serie:   port 1 ──┬── vikling ──┬── port 2\n"
        "                     klemme        klemme\n"
        "  S11:         port 1 ── vikling ── jord</pre>"
        "<ol>"
        "<li><b>Koble til.</b> Sett analysatoren i USB-porten og slå den på. Velg siden "
        "<i>Analysator (USB)</i>, trykk <i>Oppdater</i>, velg porten (på Windows en "
        "COM-port, på Linux /dev/ttyACM0) og trykk <i>Koble til</i>. Linjen under viser hvilken "
        "analysator som svarte.</li>"
        "<li><b>Velg frekvensene.</b> Start, Stopp og Punkter/dekade gjelder både "
        "kalibreringen og målingen. 100 kHz til 50–200 MHz passer de fleste kjerner. "
        "NanoVNA-H/H4 måler fra 50 kHz, LiteVNA fra 10 kHz. Flere sveip i snitt gir mindre "
        "støy, men tar lengre tid.</li>"
        "<li><b>Kalibrer.</b> For <b>S21 serie</b>: trykk <i>THRU</i> med klemmene kortsluttet "
        "av en kort, tykk forbindelse, og gjerne <i>Isolasjon</i> med klemmene åpne. For "
        "<b>S11</b>-målemåtene: <i>Åpen</i>, <i>Kort</i> og <i>Last 50 Ω</i> i klemmene. "
        "Hver knapp spør før den måler. Kalibreringen hører til analysatoren den ble laget "
        "med og til frekvensene; bytter du analysator eller frekvenser, sier siden at du må "
        "kalibrere på nytt. <i>Lagre kalibrering …</i> tar vare på den til neste gang.</li>"
        "<li><b>Mål.</b> Sett toroiden i klemmene og trykk <i>Mål toroiden</i>. Analysen "
        "kommer straks; <i>Avbryt</i> i statuslinjen stopper en lang måling.</li>"
        "<li><b>Lagre.</b> <i>Lagre måling som S2P …</i> (Ctrl+S). En måling fra analysatoren "
        "som ikke er lagret, blir ikke erstattet av en fil uten at du blir spurt.</li>"
        "</ol>"
        "<h2>Hvilken målemåte?</h2>"
        "<ul>"
        "<li><b>S21 serie gjennom</b> (anbefalt): viklingen i serie mellom port 1 og port 2. "
        "Best for impedanser fra noen ohm til noen titalls kiloohm. Krever THRU-kalibrering.</li>"
        "<li><b>S11 refleksjon</b>: viklingen direkte på port 1. Best for lave impedanser "
        "(under ca. 2 kΩ). Krever åpen, kort og last.</li>"
        "<li><b>S11 serie med 50 Ω-last</b>: viklingen mellom port 1 og en 50 Ω-last på port 2.</li>"
        "<li><b>S21 shunt</b>: viklingen fra gjennomgangen mellom port 1 og port 2 til jord. "
        "Best for svært lave impedanser (ca. 0,05–20 Ω: én eller to vindinger, lave frekvenser). "
        "Krever THRU med klemmene åpne, helst isolasjon med klemmene kortsluttet.</li>"
        "</ul>"
        "<p>Linjen under <i>Vindinger N</i> foreslår antall vindinger for målemåten og "
        "scan-området, for hver materialklasse i biblioteket.</p>") +
           KaraktererHtml() +
           QStringLiteral(
        "<h2>Antall vindinger</h2>"
        "<p>Passer målingen mye bedre med et annet antall vindinger, begynner sammendraget med "
        "det («Antall vindinger ser feil ut: …») og gir svaret ved det antallet først. Knappen "
        "<i>Bruk N = …</i> under sammendraget setter det inn. Tell vindingene på nytt: hver "
        "gang tråden går gjennom hullet er én vinding. Stemmer N, kan målene være feil.</p>"
        "<h2>Fargekoden</h2>"
        "<p>Jernpulverkjerner er ofte malt i en farge som viser blandingen (rød = -2, "
        "gul = -6, grønn/blå = -52 …). Velg fargen under <i>Fargekode</i>, så prøves bare den "
        "blandingen av jernpulverkjernene; ferrittene prøves som før. Sammendraget sier fra "
        "om målingen ikke passer med fargen. Fargekoden gjelder én kjerne: åpner du en ny "
        "måling, settes den tilbake til «ukjent».</p>"
        "<h2>Kjernetypen</h2>"
        "<p>Under <i>Kjernetype</i> sier du hva du ser: <i>ferritt</i> for en umalt grå eller "
        "svart kjerne, <i>jernpulver</i> for en malt (en fargekode velger jernpulver selv). "
        "Materialene av den andre typen holdes da nede, også når antall vindinger sjekkes, men "
        "de prøves fortsatt: passer målingen bare med den andre typen, begynner sammendraget med "
        "«Målingen passer ikke med …» og sier hvorfor, for det finnes malte ferritter og umalt "
        "jernpulver. Avgjorde kjernetypen svaret, står det i merknadene. Kjernetypen gjelder "
        "én kjerne, som fargekoden.</p>"
        ) + OppgittVeiledningHtml() + QStringLiteral(
        "<h2>Tilledningene (Ls)</h2>"
        "<p>Ledningene fra klemmene til viklingen legger til noen titalls nH i serie, som "
        "betyr mye med få vindinger. Mål dem slik: vikle samme kjerne med to ulike antall "
        "vindinger (f.eks. 2 og 4), mål og lagre begge, og velg <i>Verktøy → Mål Ls fra to "
        "viklinger …</i>. Oppgi verdien i <i>Tilledning Ls (nH)</i>. En Ls over 1000 nH, "
        "eller en som gjør viklingen kapasitiv i det meste av målingen, brukes ikke; boksen "
        "blir rød og sier hvorfor.</p>"
        "<h2>To viklinger</h2>"
        "<p>Enda bedre: analyser de to viklingene sammen. Åpne den første som vanlig, velg "
        "<i>Andre vikling …</i> på filsiden og skriv antallet vindinger på den i <i>N2</i> "
        "(eller mål den første med analysatoren og velg <i>Mål andre vikling …</i>). "
        "Sammendraget begynner da med tilledningene og fiksturen som ble funnet og tatt ut "
        "(«Tilledninger og fikstur: Ls ≈ …»), og passer ikke antallene sammen, står det hvilket "
        "par som passer («Vindingstallene passer ikke sammen: …»). Grafen viser begge "
        "viklingene og kjernens del. Kjernen lagres i arkivet med begge målingene.</p>"
        "<h2>Arkivet</h2>"
        "<p><i>Fil → Lagre i arkivet …</i> (Ctrl+K) tar vare på målingen med etikett, mål, N, "
        "målemåte og svaret i kjernearkivet (stedet står i <i>Hjelp → Om Kjernfin</i>). "
        "<i>Arkivet …</i> ved grafene eller <i>Fil → Vis arkivet …</i> (Ctrl+Shift+A) åpner det "
        "i et eget vindu: én rad per kjerne med etikett, merknad, kjerne, beste treff og "
        "sikkerhet. Klikk på en overskrift for å sortere; søkefeltet finner ord i alle "
        "kolonnene. Dobbeltklikk (eller F2) på en etikett eller merknad for å endre den; den "
        "lagres straks. Lagrer et annet program (for eksempel kommandolinjen) i arkivet, viser "
        "listen det selv etter et øyeblikk.</p>"
        "<ul>"
        "<li><b>Åpne</b> (eller dobbeltklikk på kjernen) henter målingen og tallene tilbake i "
        "hovedvinduet. Endrer du noe og analyserer på nytt, lagrer <i>Fil → Lagre tilbake i "
        "arkivet</i> (Ctrl+Shift+K) det over kjernen: først sier Kjernfin hva som endres "
        "(kjerne, N, målemåte, svar og sikkerhet før og etter) og spør. En analyse uten svar "
        "lagres ikke over et svar uten at du sier ja til akkurat det.</li>"
        "<li><b>Historikk …</b> viser hver analyse som er lagret av kjernen (revisjonene). "
        "<i>Gjør gjeldende igjen …</i> tar en tidligere revisjon tilbake som en ny, så ingenting "
        "går tapt.</li>"
        "<li><b>Importer mappe …</b> viser hver Touchstone-fil i en mappe som en rad: etikett "
        "fra filnavnet, kjerne eller OD/ID/h, N og målemåte, og svaret oppdateres mens du "
        "fyller inn. En fil som ikke kan leses, merkes med grunnen; kryss av for <i>Hopp over "
        "filer som ikke kan leses</i> for å lagre resten. Radene lagres samlet, alle eller "
        "ingen.</li>"
        "<li><b>Eksporter …</b> skriver en CSV-tabell, en PDF-katalog eller en mappe med hver "
        "måling som Touchstone-fil (S11 som .s1p) og tabellen kjerner.csv. En slik mappe kan "
        "importeres igjen som de samme kjernene, og en eksportert fil som åpnes, tar med seg "
        "målemåte, kjerne og N.</li>"
        "<li><b>Analyser alle på nytt</b> analyserer hver kjerne med biblioteket slik det er nå, "
        "og sier hvilke svar som endret seg. <b>Slett …</b> fjerner kjernen etter å ha spurt.</li>"
        "</ul>"
        "<p>Åpner du en ny fil mens målene og N fortsatt er den forrige kjernens, blir boksene "
        "gule og sammendraget begynner med «Kjernen er den forrige: sjekk mål og N». Skriv inn "
        "den nye kjernen, eller trykk <i>Kjernen stemmer</i>.</p>"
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
        "<h2>Når svaret er «svak» eller «ingen»</h2>"
        "<ul>"
        "<li>Sjekk målene og antall vindinger (se µ-skala) og at riktig kjerne er valgt.</li>"
        "<li>Kalibrer på nytt med klemmene godt sammen; se merknadene under sammendraget.</li>"
        "<li>Prøv et annet antall vindinger, eller sett <i>Analyser opp til</i> lavere enn "
        "resonansen.</li>"
        "<li>Materialet finnes kanskje ikke i biblioteket: kjenner du det, kan du lagre målingen "
        "som eget materiale (Verktøy).</li>"
        "</ul>") + SnarveierHtml();
}
