// The window on the screen it is given (the offscreen platform's screen is
// set by the test's configuration): on a small laptop screen it fits and
// every control can be reached; on a large one it keeps the layout's size.
// With KJERNFIN_BILDEMAPPE set, the window, the guide and the About box are
// also written there as PNG pictures to be looked at.
#include "testregister.h"
#include "vinduhjelp.h"

#include "dialoger.h"
#include "graf.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <cmath>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The widget lies wholly inside every scroll area and page it is in, so that
// it can be clicked without scrolling; else, inside a scroll area, it can be
// scrolled to.
bool Synlig(QWidget* w)
{
    if (!w->isVisible()) return false;
    QWidget* forelder = w->parentWidget();
    const QRect egen(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    while (forelder && forelder != w->window()) {
        const QRect r(forelder->mapTo(w->window(), QPoint(0, 0)), forelder->size());
        if (!r.contains(egen)) return false;
        forelder = forelder->parentWidget();
    }
    return true;
}

bool KanNaas(QWidget* w)
{
    if (Synlig(w)) return true;
    for (QWidget* f = w->parentWidget(); f; f = f->parentWidget()) {
        if (auto* rulle = qobject_cast<QScrollArea*>(f)) {
            rulle->ensureWidgetVisible(w, 0, 0);
            return Synlig(w);
        }
    }
    return false;
}

void Bilde(QWidget* w, const QString& navn)
{
    const QString mappe = qEnvironmentVariable("KJERNFIN_BILDEMAPPE");
    if (mappe.isEmpty()) return;
    QDir().mkpath(mappe);
    QVERIFY(w->grab().save(mappe + QLatin1Char('/') + navn));
}

}  // namespace

class Skjerm : public QObject {
    Q_OBJECT

private slots:
    void VinduetPasserSkjermen()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("t.s2p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("t.s2p"))});
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        VentPaaAnalyse();
        const QRect fri = v->screen()->availableGeometry();
        const QString navn = QStringLiteral("%1x%2").arg(fri.width()).arg(fri.height());
        // The screen comes from the test's configuration (ctest gives it);
        // without it the window is not tried on the screens that matter.
        QVERIFY2(fri.width() >= 1366,
                 qPrintable(navn + QStringLiteral(": skjermen settes av testens oppsett (1366 × 768 eller 1600 × 1000)")));
        QVERIFY2(fri.contains(v->frameGeometry()), qPrintable(navn));
        if (fri.width() >= 1400 + 20 && fri.height() >= 920 + 40) {
            // Room for the layout: its size as specified.
            QCOMPARE(v->size(), QSize(1400, 920));
        } else {
            // A laptop screen, with room left for a task bar.
            QVERIFY(v->minimumSizeHint().height() <= fri.height() - 40);
            QVERIFY(v->minimumSizeHint().width() <= fri.width());
        }
        QVERIFY(KanNaas(v->statusBar()));
        for (int side = 0; side < 3; ++side) {
            v->Kildesider->setCurrentIndex(side);
            QTest::qWait(50);
            for (QWidget* w : v->PlasserteKontroller()) {
                if (!w->isVisibleTo(v.get())) continue;
                QVERIFY2(KanNaas(w), qPrintable(navn + QStringLiteral(" side %1: ").arg(side) +
                                                w->metaObject()->className() + QLatin1Char(' ') +
                                                w->property("text").toString()));
            }
            if (side == 2) QVERIFY(Synlig(v->BrukKnapp));
            v->Kildesider->setCurrentIndex(side);
            QTest::qWait(50);
            Bilde(v.get(), QStringLiteral("vindu-%1-side%2.png").arg(navn).arg(side));
        }
        for (int g = 0; g < 3; ++g) {
            v->Grafsider->setCurrentIndex(g);
            QTest::qWait(50);
            // The readout under the mouse, in its corner above the plot.
            auto* graf = static_cast<TGraf*>(v->Grafsider->currentWidget());
            const QPointF midt = graf->axisRect()->rect().center();
            QMouseEvent flytt(QEvent::MouseMove, midt, graf->mapToGlobal(midt), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(graf, &flytt);
            QTest::qWait(50);
            QVERIFY(graf->AvlesningElement()->visible());
            // Both ends of the value axis lie within a factor 2 of a label.
            const QCPRange y = graf->yAxis->range();
            QVERIFY2(y.upper / std::pow(10.0, std::floor(std::log10(y.upper) + 1e-9)) <= 2.0 + 1e-9,
                     qPrintable(QString::number(y.upper)));
            QVERIFY2(std::pow(10.0, std::ceil(std::log10(y.lower) - 1e-9)) / y.lower <= 2.0 + 1e-9,
                     qPrintable(QString::number(y.lower)));
            QVERIFY(graf->AvlesningElement()->topLeft->pixelPosition().y() < graf->axisRect()->top());
            Bilde(v.get(), QStringLiteral("vindu-%1-graf%2.png").arg(navn).arg(g));
        }
        // The guide and the About box as they open.
        for (const auto& [tittel, html, fil] :
             {std::tuple{QStringLiteral("Kjernfin – veiledning"), v->VeiledningHtml(), QStringLiteral("veiledning")},
              std::tuple{QStringLiteral("Om Kjernfin"), v->OmHtml(), QStringLiteral("om")}}) {
            std::unique_ptr<QDialog> d(LagTekstvindu(v.get(), tittel, html));
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d.get()));
            QVERIFY(d->frameGeometry().width() <= fri.width());
            QVERIFY(d->frameGeometry().height() <= fri.height());
            Bilde(d.get(), QStringLiteral("%1-%2.png").arg(fil, navn));
        }
    }
};

KJERNFIN_TESTKLASSE(Skjerm);
#include "test_skjerm.moc"
