// "Importer mappe …": a folder's Touchstone files in the grid, filled in
// row by row with the answer following, an unreadable file marked and
// skipped, the rows stored in the archive, through the real widgets.
#include "testregister.h"
#include "vinduhjelp.h"

#include "arkiv.h"
#include "importdialog.h"
#include "tekst.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>

namespace {

const QString Feltfil = QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p");

std::vector<TArkivrad> Innhold(const QString& fil)
{
    TArkiv a;
    std::string melding;
    std::vector<TArkivrad> rader;
    if (QFile::exists(fil) &&
        (!a.Aapne(Sti(fil), TArkivModus::Lese, melding) || !a.Liste(rader, melding))) {
        qWarning("%s", melding.c_str());
    }
    return rader;
}

// A drawer: two measurements of the known core (the extension in two
// cases), a picture named as Touchstone and one named as itself.
QString LagSkuff(TTestMiljo& m)
{
    const QString skuff = m.Fil(QStringLiteral("skuff"));
    QDir().mkpath(skuff);
    QFile::copy(Feltfil, skuff + QStringLiteral("/kjerne 2.s1p"));
    QFile::copy(Feltfil, skuff + QStringLiteral("/kjerne 10.S1P"));
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);
    SkrivFil(skuff + QStringLiteral("/bilde.s2p"), png);
    SkrivFil(skuff + QStringLiteral("/bilde.png"), png);
    return skuff;
}

QAction* Handling(QWidget* v, const QString& tekst)
{
    for (QAction* a : v->findChildren<QAction*>()) {
        if (a->text() == tekst) return a;
    }
    return nullptr;
}

// A click on a check box's indicator, where the user clicks.
void Kryss(QWidget* boks)
{
    QStyleOptionButton valg;
    valg.initFrom(boks);
    const QRect r = boks->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &valg, boks);
    QTest::mouseClick(boks, Qt::LeftButton, {}, r.center());
}

}  // namespace

class Import : public QObject {
    Q_OBJECT

private slots:
    void MappenIRutenettetFyllesUtOgLagres()
    {
        TTestMiljo m;
        const QString skuff = LagSkuff(m);
        const QString arkivfil = m.AppData() + QStringLiteral("/Kjernfin/kjernearkiv.sqlite");
        auto v = m.Start();
        v->show();

        // Cancelled: no grid.
        QTest::mouseClick(v->ArkivImporterKnapp, Qt::LeftButton);
        QVERIFY(!v->ImportDialog);
        m.Dialoger->Mapper.push_back(skuff);
        QAction* meny = Handling(v.get(), QStringLiteral("&Importer mappe …"));
        QVERIFY(meny);
        meny->trigger();
        TImportDialog* d = v->ImportDialog;
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->Tabell->rowCount(), 3);
        QCOMPARE(d->Tabell->item(0, TImportDialog::kFil)->text(), QStringLiteral("bilde.s2p"));
        QCOMPARE(d->Tabell->item(1, TImportDialog::kFil)->text(), QStringLiteral("kjerne 2.s1p"));
        QCOMPARE(d->Tabell->item(2, TImportDialog::kFil)->text(), QStringLiteral("kjerne 10.S1P"));
        QElapsedTimer klokke;
        klokke.start();
        QTRY_VERIFY_WITH_TIMEOUT(d->Ferdig(), 10000);
        qInfo("Tre rader analysert på %lld ms", static_cast<long long>(klokke.elapsed()));

        // Proposed: the label from the name, unknown dimensions, S11 from the file.
        auto* etikett = qobject_cast<QLineEdit*>(d->Felt(1, TImportDialog::kEtikett));
        QCOMPARE(etikett->placeholderText(), QStringLiteral("kjerne 2"));
        auto* maate = qobject_cast<QComboBox*>(d->Felt(1, TImportDialog::kMaate));
        QCOMPARE(maate->currentIndex(), static_cast<int>(mmS11Refleksjon));
        QVERIFY2(d->Svartekst(1).endsWith(QStringLiteral(" – ukjente mål")), qPrintable(d->Svartekst(1)));
        // The picture is marked with its reason.
        QVERIFY2(d->Svartekst(0).startsWith(QStringLiteral("Kan ikke leses: ")), qPrintable(d->Svartekst(0)));
        QVERIFY2(d->Svartekst(0).contains(QStringLiteral("Touchstone")), qPrintable(d->Svartekst(0)));
        QVERIFY(!d->Felt(0, TImportDialog::kN)->isEnabled());
        QVERIFY2(d->Oppsummering->text().contains(QStringLiteral("1 kan ikke leses")),
                 qPrintable(d->Oppsummering->text()));

        // The core and N of one row: that row alone is analysed again, once
        // for all the keys, and shows the material.
        const int foer = d->AntAnalyser;
        const QString svar2 = d->Svartekst(2);
        auto* kjerne = qobject_cast<QComboBox*>(d->Felt(1, TImportDialog::kKjerne));
        kjerne->setFocus();
        QTest::keyClicks(kjerne, QStringLiteral("FT-37"));
        QCOMPARE(kjerne->currentText(), QStringLiteral("FT-37"));
        QCOMPARE(qobject_cast<QLineEdit*>(d->Felt(1, TImportDialog::kOD))->placeholderText(),
                 QStringLiteral("9,50"));
        Skriv(d->Felt(1, TImportDialog::kN), QStringLiteral("2"));
        QCOMPARE(d->Svartekst(1), QStringLiteral("…"));
        QTRY_VERIFY_WITH_TIMEOUT(d->Ferdig(), 10000);
        QVERIFY2(d->Svartekst(1).startsWith(QStringLiteral("Fair-Rite 43 (")), qPrintable(d->Svartekst(1)));
        QCOMPARE(d->AntAnalyser, foer + 1);
        QCOMPARE(d->Svartekst(2), svar2);
        // A bad input is said in the row.
        Skriv(d->Felt(2, TImportDialog::kN), QStringLiteral("to"));
        QTRY_VERIFY_WITH_TIMEOUT(d->Ferdig(), 10000);
        QVERIFY2(d->Svartekst(2).contains(QStringLiteral("«to» er ikke et tall")), qPrintable(d->Svartekst(2)));
        Skriv(d->Felt(2, TImportDialog::kN), QString());
        Skriv(d->Felt(2, TImportDialog::kEtikett), QStringLiteral("Skuff 3, grå"));

        // The unreadable file taken along: nothing stored, the file named.
        QTest::mouseClick(d->LagreKnapp, Qt::LeftButton);
        QCOMPARE(m.Dialoger->Bokser.size(), std::size_t{1});
        QVERIFY2(m.Dialoger->Bokser[0].Tekst.contains(QStringLiteral("bilde.s2p: ")),
                 qPrintable(m.Dialoger->Bokser[0].Tekst));
        QVERIFY(m.Dialoger->Bokser[0].Tekst.contains(QStringLiteral("«Hopp over filer som ikke kan leses»")));
        QVERIFY(Innhold(arkivfil).empty());
        QVERIFY(d->isVisible());

        // Skipped: the two others stored, the list shows them.
        Kryss(d->HoppOverBoks);
        QVERIFY(d->HoppOverBoks->isChecked());
        QTest::mouseClick(d->LagreKnapp, Qt::LeftButton);
        QTRY_VERIFY(!v->ImportDialog);
        const std::vector<TArkivrad> rader = Innhold(arkivfil);
        QCOMPARE(rader.size(), std::size_t{2});
        QCOMPARE(Q(rader[0].Etikett), QStringLiteral("kjerne 2"));
        QCOMPARE(Q(rader[0].Beste), QStringLiteral("Fair-Rite 43"));
        QCOMPARE(Q(rader[1].Etikett), QStringLiteral("Skuff 3, grå"));
        QCOMPARE(v->ArkivModell->rowCount(), 2);
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral("2 kjerner importert fra ")),
                 qPrintable(v->statusBar()->currentMessage()));

        // A row left out is not stored.
        m.Dialoger->Mapper.push_back(skuff);
        QTest::mouseClick(v->ArkivImporterKnapp, Qt::LeftButton);
        d = v->ImportDialog;
        QVERIFY(d);
        Kryss(d->Felt(0, TImportDialog::kTaMed));
        Kryss(d->Felt(2, TImportDialog::kTaMed));
        QVERIFY(!qobject_cast<QCheckBox*>(d->Felt(2, TImportDialog::kTaMed))->isChecked());
        QTest::mouseClick(d->LagreKnapp, Qt::LeftButton);
        QTRY_VERIFY(!v->ImportDialog);
        QCOMPARE(Innhold(arkivfil).size(), std::size_t{3});
        QCOMPARE(Q(Innhold(arkivfil)[2].Etikett), QStringLiteral("kjerne 2"));
    }

    // A folder with its table: the table's rows first, as the table gives
    // them, then the other files.
    void TabellensRaderForst()
    {
        TTestMiljo m;
        const QString skuff = LagSkuff(m);
        SkrivFil(skuff + QStringLiteral("/kjerner.csv"),
                 "fil;etikett;kjerne;n\nkjerne 10.S1P;Skuff 1;FT-37;2\n");
        auto v = m.Start();
        m.Dialoger->Mapper.push_back(skuff);
        QTest::mouseClick(v->ArkivImporterKnapp, Qt::LeftButton);
        TImportDialog* d = v->ImportDialog;
        QVERIFY(d);
        QCOMPARE(d->Tabell->rowCount(), 3);
        QCOMPARE(d->Tabell->item(0, TImportDialog::kFil)->text(), QStringLiteral("kjerne 10.S1P"));
        QCOMPARE(qobject_cast<QLineEdit*>(d->Felt(0, TImportDialog::kEtikett))->text(), QStringLiteral("Skuff 1"));
        QCOMPARE(qobject_cast<QComboBox*>(d->Felt(0, TImportDialog::kKjerne))->currentText(), QStringLiteral("FT-37"));
        QCOMPARE(qobject_cast<QLineEdit*>(d->Felt(0, TImportDialog::kN))->text(), QStringLiteral("2"));
        QCOMPARE(d->Tabell->item(1, TImportDialog::kFil)->text(), QStringLiteral("bilde.s2p"));
        QCOMPARE(d->Tabell->item(2, TImportDialog::kFil)->text(), QStringLiteral("kjerne 2.s1p"));
        QTRY_VERIFY_WITH_TIMEOUT(d->Ferdig(), 10000);
        QVERIFY2(d->Svartekst(0).startsWith(QStringLiteral("Fair-Rite 43 (")), qPrintable(d->Svartekst(0)));
    }

    void MappeUtenMaalingerSiesFra()
    {
        TTestMiljo m;
        QDir().mkpath(m.Fil(QStringLiteral("tom")));
        SkrivFil(m.Fil(QStringLiteral("tom/notat.txt")), "ingen måling\n");
        auto v = m.Start();
        m.Dialoger->Mapper.push_back(m.Fil(QStringLiteral("tom")));
        QTest::mouseClick(v->ArkivImporterKnapp, Qt::LeftButton);
        QVERIFY(!v->ImportDialog);
        QCOMPARE(m.Dialoger->Bokser.size(), std::size_t{1});
        QVERIFY2(m.Dialoger->Bokser[0].Tekst.contains(QStringLiteral("har ingen Touchstone-filer (.s1p/.s2p)")),
                 qPrintable(m.Dialoger->Bokser[0].Tekst));
    }

    // The grid as it opens on a 1366 × 768 screen, as a picture: every
    // column in view, no caption cut off.
    void RutenettetSomBilde()
    {
        TTestMiljo m;
        const QString skuff = LagSkuff(m);
        auto v = m.Start();
        v->resize(1366, 740);
        v->show();
        m.Dialoger->Mapper.push_back(skuff);
        QTest::mouseClick(v->ArkivImporterKnapp, Qt::LeftButton);
        TImportDialog* d = v->ImportDialog;
        QVERIFY(d);
        d->resize(std::min(1300, 1366 - 40), std::min(640, 768 - 60));
        Skriv(d->Felt(1, TImportDialog::kN), QStringLiteral("2"));
        auto* kjerne = qobject_cast<QComboBox*>(d->Felt(1, TImportDialog::kKjerne));
        kjerne->setFocus();
        QTest::keyClicks(kjerne, QStringLiteral("FT-37"));
        QTRY_VERIFY_WITH_TIMEOUT(d->Ferdig(), 10000);
        QTest::qWait(50);
        QCOMPARE(d->Tabell->horizontalScrollBar()->maximum(), 0);
        SjekkTekster(d);
        // Every core and method fits its box.
        for (const QComboBox* c : d->Tabell->findChildren<QComboBox*>()) {
            QVERIFY2(c->width() >= c->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(c->currentText()).arg(c->width()).arg(c->sizeHint().width())));
        }
        QVERIFY(d->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/importmappe.png")));
    }
};

KJERNFIN_TESTKLASSE(Import);
#include "test_import.moc"
