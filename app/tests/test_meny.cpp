// The menus "Fil" and "Hjelp" with their shortcuts, the guide and the About
// box, and the saved report: the PDF read back with poppler's tools, the CSV
// beside it, and the title line of a saved chart picture.
#include "testregister.h"
#include "vinduhjelp.h"

#include "graf.h"
#include "presentasjon.h"
#include "versjon.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

#ifndef Q_OS_WIN
QString Kjor(const QString& program, const QStringList& argumenter)
{
    QProcess p;
    p.start(program, argumenter);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
#endif

QStringList Menyer(const TMainForm* v)
{
    QStringList t;
    for (QAction* a : v->menuBar()->actions()) t << a->text();
    return t;
}

}  // namespace

class Meny : public QObject {
    Q_OBJECT

private slots:
    void FilOgHjelpMedSnarveier()
    {
        TTestMiljo m;
        auto v = m.Start();
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QCOMPARE(Menyer(v.get()), (QStringList{QStringLiteral("&Fil"), QStringLiteral("&Verktøy"),
                                               QStringLiteral("&Hjelp")}));
        // Ctrl+O opens the measurement dialog, Ctrl+S saves (nothing to save yet).
        QTest::keyClick(v.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(int(m.Dialoger->Dialoger.size()), 1);
        QCOMPARE(m.Dialoger->Dialoger[0].Filter, v->MaalingAapneDialog.Filter);
        QTest::keyClick(v.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, QStringLiteral("Ingen måling å lagre."));
        QTest::keyClick(v.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, QStringLiteral("Ingen måling å lage rapport av."));
        // F1: the guide; the About box names the version and the library.
        QTest::keyClick(v.get(), Qt::Key_F1);
        QCOMPARE(int(m.Dialoger->Viste.size()), 1);
        QCOMPARE(m.Dialoger->Viste[0].Tittel, QStringLiteral("Kjernfin – veiledning"));
        for (const char* del : {"vindinger", "Hvilken målemåte?", "svak", "µ-skala", "Dekning"}) {
            QVERIFY2(m.Dialoger->Viste[0].Html.contains(QString::fromUtf8(del)), del);
        }
        QAction* om = nullptr;
        for (QAction* a : v->menuBar()->actions().last()->menu()->actions()) {
            if (a->text() == QStringLiteral("&Om Kjernfin")) om = a;
        }
        QVERIFY(om);
        om->trigger();
        const QString omTekst = m.Dialoger->Viste.back().Html;
        QVERIFY(omTekst.contains(QStringLiteral("Kjernfin ") + QString::fromUtf8(KjernfinVersjon)));
        QVERIFY(omTekst.contains(QStringLiteral("%1 materialer").arg(v->Materialer.size())));
        QVERIFY(omTekst.contains(QStringLiteral("Lisens")));
        // Ctrl+Q closes the window (and writes the settings).
        QTest::keyClick(v.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!v->isVisible());
        QVERIFY(QFile::exists(v->Innstillingsfil));
    }

    // The guide leads a new user through the first live measurement with
    // either analyser and explains every grade and hint the summary gives.
    void VeiledningenDekkerForsteMaaling()
    {
        TTestMiljo m;
        auto v = m.Start();
        const QString html = v->VeiledningHtml();
        for (const char* del :
             {"Første måling med analysatoren", "LiteVNA", "NanoVNA-H", "NanoVNA-H4", "<i>Koble til</i>",
              "<i>THRU</i>", "<i>Åpen</i>", "<i>Kort</i>", "<i>Last 50 Ω</i>", "<i>Mål toroiden</i>",
              "<i>Lagre måling som S2P …</i>", "<b>god</b>", "<b>middels</b>", "<b>svak</b>", "<b>ingen</b>",
              "Antall vindinger ser feil ut", "<h2>Fargekoden</h2>", "«ukjent»",
              "Verktøy → Mål Ls fra to viklinger …", "Tilledning Ls (nH)"}) {
            QVERIFY2(html.contains(QString::fromUtf8(del)), del);
        }
        // The number of turns to wind is the planner's, as the line under N
        // gives it for the core and method.
        QVERIFY(!v->PlanEtikett->text().isEmpty());
        QVERIFY(html.contains(QStringLiteral("foreslår for kjernen, målemåten og båndet (nå: ") +
                              v->PlanEtikett->text().toHtmlEscaped() + QStringLiteral(")")));
        QVERIFY(!html.contains(QStringLiteral("2–10 vindinger")));
        // The old claim that "svak" means no curve fits at all is gone.
        QVERIFY(!html.contains(QStringLiteral("svak</b>: ingen katalogkurve passer godt")));
        // The buttons and menu entries it names are the window's own.
        for (QPushButton* b : {v->KobleKnapp, v->MaalKnapp, v->LagreMaalingKnapp, v->AapenKnapp, v->KortKnapp,
                               v->LastKnapp}) {
            QVERIFY2(html.contains(QStringLiteral("<i>") + b->text() + QStringLiteral("</i>")), qPrintable(b->text()));
        }
        // The grades say what the summary says of them.
        QVERIFY(html.contains(QString::fromUtf8(GodForklaring)));
        QVERIFY(html.contains(QString::fromUtf8(SvakForklaring)));
    }

    // The type "PDF-rapport og resultattabellen som CSV" writes both files
    // whatever name was typed; the PDF type only the PDF.
    void RapportensTypeGirFilene()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        struct TTilfelle {
            const char* Navn;
            int Type;
            QStringList Filer;
        } tilfeller[] = {
            {"a", 1, {QStringLiteral("a.pdf"), QStringLiteral("a.csv")}},
            {"b.pdf", 1, {QStringLiteral("b.pdf"), QStringLiteral("b.csv")}},
            {"c.CSV", 1, {QStringLiteral("c.pdf"), QStringLiteral("c.csv")}},
            {"d.csv", 0, {QStringLiteral("d.pdf"), QStringLiteral("d.csv")}},
            {"e.v2", 1, {QStringLiteral("e.v2.pdf"), QStringLiteral("e.v2.csv")}},
            {"f", 0, {QStringLiteral("f.pdf")}},
            {"g.pdf", 0, {QStringLiteral("g.pdf")}},
        };
        for (const TTilfelle& t : tilfeller) {
            QDir(m.Fil(QStringLiteral("ut"))).removeRecursively();
            QDir().mkpath(m.Fil(QStringLiteral("ut")));
            m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("ut/")) + QString::fromUtf8(t.Navn));
            m.Dialoger->LagreFiltre.push_back(t.Type);
            v->LagreRapportHandling->trigger();
            QVERIFY2(m.Dialoger->Bokser.empty(), t.Navn);
            QStringList filer = QDir(m.Fil(QStringLiteral("ut"))).entryList(QDir::Files, QDir::Name);
            QStringList ventet = t.Filer;
            ventet.sort();
            QCOMPARE(filer, ventet);
            for (const QString& f : filer) QVERIFY(QFileInfo(m.Fil(QStringLiteral("ut/")) + f).size() > 0);
        }
    }

    void RapportSomPdfOgCsv()
    {
#ifndef Q_OS_WIN
        // The tests come with poppler's tools (scripts/install-deps.sh
        // tester); a report that cannot be read back is not a passed test.
        // Windows has no poppler: there the report is written and its CSV
        // read, and the PDF's content is checked in the Linux run.
        for (const char* verktoy : {"pdfinfo", "pdftotext", "pdftoppm"}) {
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(verktoy)).isEmpty(),
                     qPrintable(QStringLiteral("%1 mangler (poppler-utils, scripts/install-deps.sh tester)")
                                    .arg(QString::fromLatin1(verktoy))));
        }
#endif
        TTestMiljo m;
        auto v = MedToroid(m);
        QVERIFY(!v->Resultater.empty());
        const QString beste = QString::fromStdString(v->Resultater[0].Material->Navn);
        const QString kjerne = QStringLiteral("FT-50A, 12,7 × 7,9 × 6,35 mm, N = 8");
        // The CSV name: the PDF of the same name beside it.
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("rapport.csv")));
        v->LagreRapportHandling->trigger();
        QVERIFY2(m.Dialoger->Bokser.empty(), m.Dialoger->Bokser.empty() ? "" : qPrintable(m.Dialoger->Bokser[0].Tekst));
        QCOMPARE(m.Dialoger->Dialoger.back().Tittel, QStringLiteral("Lagre rapport"));
        const QString pdf = m.Fil(QStringLiteral("rapport.pdf"));
        QFile pdfFil(pdf);
        QVERIFY(pdfFil.open(QIODevice::ReadOnly));
        const QByteArray pdfData = pdfFil.readAll();
        QVERIFY(pdfData.startsWith("%PDF-"));
        QVERIFY(pdfData.trimmed().endsWith("%%EOF"));

#ifndef Q_OS_WIN
        const QString info = Kjor(QStringLiteral("pdfinfo"), {pdf});
        // The summary, inputs and table first, then the three charts two to a page.
        const QRegularExpressionMatch sider =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(sider.hasMatch(), qPrintable(info));
        QVERIFY2(sider.captured(1).toInt() >= 3, qPrintable(info));
        const QString tekst = Kjor(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(tekst.contains(QStringLiteral("Kjerne: ") + kjerne), qPrintable(tekst.left(2000)));
        QVERIFY2(tekst.contains(QStringLiteral("Beste treff: ") + beste), qPrintable(tekst.left(3000)));
        QVERIFY(tekst.contains(QStringLiteral("Kjerne og inndata")));
        QVERIFY(tekst.contains(QStringLiteral("S21 serie gjennom (Q7ZRV, anbefalt)")));
        QVERIFY(tekst.contains(QStringLiteral("Frekvens (MHz)")));  // the charts' axes
        // Every material of the table is in the report.
        for (int r = 0; r < v->Resultattabell->rowCount(); ++r) {
            QVERIFY2(tekst.contains(Celle(v->Resultattabell, r, 1)), qPrintable(Celle(v->Resultattabell, r, 1)));
        }
#endif

        QFile csv(m.Fil(QStringLiteral("rapport.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray innhold = csv.readAll();
        QVERIFY(innhold.startsWith("\xEF\xBB\xBF"));  // for spreadsheet programs
        const QStringList linjer = QString::fromUtf8(innhold.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(linjer.size(), v->Resultattabell->rowCount() + 3);
        QCOMPARE(linjer[0], QStringLiteral("Måling: fr43.s2p;Kjerne: ") + kjerne);
        QVERIFY(linjer[1].startsWith(QStringLiteral("Nr.;Materiale;Type;")));
        QVERIFY2(linjer[2].startsWith(Celle(v->Resultattabell, 0, 0) + QLatin1Char(';') + beste + QLatin1Char(';')),
                 qPrintable(linjer[2]));
        QVERIFY(linjer.last().isEmpty());

        // Only a PDF for a PDF name; the pages as pictures to look at.
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("bare.pdf")));
        v->LagreRapportHandling->trigger();
        QVERIFY(QFile::exists(m.Fil(QStringLiteral("bare.pdf"))));
        QVERIFY(!QFile::exists(m.Fil(QStringLiteral("bare.csv"))));
#ifndef Q_OS_WIN
        const QString bilder = qEnvironmentVariable("KJERNFIN_BILDEMAPPE");
        if (!bilder.isEmpty()) {
            QDir().mkpath(bilder);
            Kjor(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf,
                                              bilder + QStringLiteral("/rapport")});
        }
#endif
    }

    void BildetittelPaaLagretGraf()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        const QString beste = QString::fromStdString(v->Resultater[0].Material->Navn);
        QCOMPARE(v->Bildetittel(), QStringLiteral("fr43.s2p – FT-50A, 12,7 × 7,9 × 6,35 mm, N = 8 – Beste treff: ") + beste);
        QString feil;
        QVERIFY(v->ImpedansGraf->LagrePng(m.Fil(QStringLiteral("graf.png")), feil));
        // The window's chart keeps its empty title line.
        QCOMPARE(v->ImpedansGraf->Tittel(), QString());
        QImage bilde(m.Fil(QStringLiteral("graf.png")));
        QVERIFY(!bilde.isNull());
        const QString mappe = qEnvironmentVariable("KJERNFIN_BILDEMAPPE");
        if (!mappe.isEmpty()) bilde.save(mappe + QStringLiteral("/graf-med-tittel.png"));
    }
};

KJERNFIN_TESTKLASSE(Meny);
#include "test_meny.moc"
