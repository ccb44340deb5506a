// The whole window as a user sees it after analysing a real measurement,
// rendered to PNG files in the build folder, and the layout checked: every
// caption fits its control and no two placed controls overlap.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace {

QString Bildefil(const QString& navn) { return QStringLiteral(KJERNFIN_BYGGMAPPE "/") + navn; }

// Controls placed by pixel on the same surface do not overlap.
void SjekkOverlapp(const std::vector<QWidget*>& kontroller)
{
    for (size_t i = 0; i < kontroller.size(); ++i) {
        for (size_t j = i + 1; j < kontroller.size(); ++j) {
            QWidget* a = kontroller[i];
            QWidget* b = kontroller[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            const QRect ra = a->geometry();
            const QRect rb = b->geometry();
            QVERIFY2(!ra.intersects(rb),
                     qPrintable(a->metaObject()->className() + QStringLiteral(" «") +
                                a->property("text").toString() + QStringLiteral("» / ") +
                                b->metaObject()->className() + QStringLiteral(" «") +
                                b->property("text").toString() + QStringLiteral("»")));
        }
    }
}

}  // namespace

class Bilde : public QObject {
    Q_OBJECT

private slots:
    void VinduetMedEnEkteMaaling()
    {
        TTestMiljo m;
        const QString fil = QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p");
        QVERIFY2(QFileInfo::exists(fil), qPrintable(fil));
        auto v = m.Start({fil});
        v->resize(1400, 920);
        SkrivFt37Kjernen(v.get());
        VentPaaAnalyse();
        QCOMPARE(v->MaateListe->currentIndex(), 1);
        QVERIFY(v->Resultater.size() > 5);
        QVERIFY(v->Sammendrag->toPlainText().contains(QStringLiteral("Beste treff: ")));

        SjekkOverlapp(v->PlasserteKontroller());
        for (int side = 0; side < 3; ++side) {
            v->Kildesider->setCurrentIndex(side);
            SjekkTekster(v.get());
        }
        v->Kildesider->setCurrentIndex(0);
        QTest::qWait(50);
        QVERIFY(v->grab().save(Bildefil(QStringLiteral("vindu.png"))));
        v->Grafsider->setCurrentIndex(1);
        v->Kildesider->setCurrentIndex(2);
        QTest::qWait(50);
        QVERIFY(v->grab().save(Bildefil(QStringLiteral("vindu-permeabilitet.png"))));
        v->Grafsider->setCurrentIndex(2);
        v->Kildesider->setCurrentIndex(1);
        QTest::qWait(50);
        QVERIFY(v->grab().save(Bildefil(QStringLiteral("vindu-tapsforhold.png"))));
    }
};

KJERNFIN_TESTKLASSE(Bilde);
#include "test_bilde.moc"
