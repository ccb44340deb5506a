// The analyser page on a small laptop screen and a large one: its long
// texts (another analyser's calibration, an unplugged analyser, the shunt
// fixture's label) are shown whole, wrapped in the room they have, not cut
// off or under the next control. Each is also written as a PNG picture
// (build/vindu-analysator-*.png) to be looked at.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorhjelp.h"
#include "kalibrering.h"
#include "tekst.h"

namespace {

// The whole text fits in the label (wrapped where it wraps), and the label
// lies under no other control of the page.
void HeleTeksten(QLabel* l, const QString& tekst)
{
    QCOMPARE(l->text(), tekst);
    QVERIFY2(l->isVisible(), qPrintable(tekst));
    if (l->wordWrap()) {
        QVERIFY2(l->heightForWidth(l->width()) <= l->height(),
                 qPrintable(QStringLiteral("%1 > %2: ").arg(l->heightForWidth(l->width())).arg(l->height()) + tekst));
    } else {
        QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(tekst));
    }
    for (QWidget* w : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == l || !w->isVisible()) continue;
        QVERIFY2(!w->geometry().intersects(l->geometry()),
                 qPrintable(tekst + QStringLiteral(" under ") + w->metaObject()->className() + QLatin1Char(' ') +
                            w->property("text").toString()));
    }
}

// The window as the user sees it with `vist` scrolled into view.
void Bilde(TMainForm* v, QWidget* vist, const QString& navn)
{
    for (QWidget* f = vist->parentWidget(); f; f = f->parentWidget()) {
        if (auto* rulle = qobject_cast<QScrollArea*>(f)) rulle->ensureWidgetVisible(vist, 0, 8);
    }
    QTest::qWait(20);
    const QRect fri = v->screen()->availableGeometry();
    QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-analysator-%1-%2x%3.png")
                               .arg(navn)
                               .arg(fri.width())
                               .arg(fri.height())));
}

std::unique_ptr<TMainForm> Vist(TTestMiljo& m)
{
    auto v = m.Start();
    v->show();
    if (!QTest::qWaitForWindowExposed(v.get())) return nullptr;
    v->Kildesider->setCurrentIndex(1);
    return v;
}

}  // namespace

class Analysatorside : public QObject {
    Q_OBJECT

private slots:
    // A calibration of the LiteVNA fetched with a NanoVNA-H4 connected.
    void AnnenAnalysatorsKalibrering()
    {
        TTestMiljo m;
        TKalibrering kal;
        kal.Nullstill({100e3, 1e6});
        kal.HarThru = true;
        kal.Analysator = "LiteVNA";
        std::string melding;
        QVERIFY(kal.LagreFil(Sti(m.Fil(QStringLiteral("lite.kal"))), melding));
        TEmulatorProsess emu({"--modell", "h4"}, TEmulatorProgram::NanoVna);
        auto v = Vist(m);
        QVERIFY(v);
        KobleLiteVna(v.get(), emu);
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("lite.kal"))});
        QTest::mouseClick(v->HentKalKnapp, Qt::LeftButton);
        QTest::qWait(50);
        HeleTeksten(v->KalibreringEtikett,
                    QStringLiteral("Kalibreringen er laget med LiteVNA, men tilkoblet analysator er NanoVNA-H4. "
                                   "Kalibrer på nytt."));
        Bilde(v.get(), v->KalibreringEtikett, QStringLiteral("annen-kalibrering"));
    }

    // The analyser gone while idle: the whole unplug message on the page,
    // with a port name long enough to take three lines.
    void Frakoblet()
    {
        TTestMiljo m;
        TEmulatorProsess emu({"--rate", "50000"});
        QString port = QString::fromStdString(emu.Sti());
#ifndef Q_OS_WIN
        // The terminal's path stretched to 64 characters with "./" (as long
        // as a name under /dev/serial/by-id), whatever the system calls it.
        QVERIFY(port.startsWith(QStringLiteral("/dev/")));
        while (port.size() < 63) port.insert(5, QStringLiteral("./"));
#endif
        auto v = Vist(m);
        QVERIFY(v);
        Skriv(v->PortListe->lineEdit(), port);
        QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
        QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble fra"));
        QCOMPARE(QString::fromStdString(emu.Kommando("avslutt")), QStringLiteral("ok avslutt"));
        QVERIFY(emu.VentPaaSlutt(5000));
        QTRY_VERIFY_WITH_TIMEOUT(v->KobleKnapp->text() == QStringLiteral("Koble til"), 3 * TMainForm::PortVaktMs);
        QTest::qWait(50);
        HeleTeksten(v->TilkoblingEtikett,
                    QStringLiteral("Ikke tilkoblet – LiteVNA på ") + port +
                        QStringLiteral(" er borte (kabelen trukket ut eller analysatoren slått av). Koble den "
                                       "til igjen (USB) og koble til på nytt."));
#ifndef Q_OS_WIN
        // The stretched name takes the message to three lines (a COM port's
        // name is short).
        QVERIFY(v->TilkoblingEtikett->heightForWidth(v->TilkoblingEtikett->width()) >
                2 * v->TilkoblingEtikett->fontMetrics().lineSpacing());
#endif
        Bilde(v.get(), v->TilkoblingEtikett, QStringLiteral("frakoblet"));
    }

    // The S21 standards' label for the shunt fixture.
    void ShuntensEtikett()
    {
        TTestMiljo m;
        auto v = Vist(m);
        QVERIFY(v);
        v->MaateListe->setCurrentIndex(mmS21Shunt);
        v->MaalemaateEndret(v->MaateListe);
        QTest::qWait(50);
        HeleTeksten(v->S21KalEtikett, QStringLiteral("← for S21 shunt"));
        HeleTeksten(v->KalMappeEtikett, v->KalMappeEtikett->text());
        Bilde(v.get(), v->S21KalEtikett, QStringLiteral("shunt"));
    }
};

#else

class Analysatorside : public QObject {
    Q_OBJECT

private slots:
    void UtenEmulator() { QSKIP("emulatorene finnes bare på Linux og macOS"); }
};

#endif

KJERNFIN_TESTKLASSE(Analysatorside);
#include "test_analysatorside.moc"
