#include "vinduhjelp.h"

#include "material.h"
#include "tekst.h"
#include "tilpasning.h"
#include "touchstone.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <cmath>

TTestMiljo::TTestMiljo() : Tmp(QDir::temp().filePath(QStringLiteral("kjernfin_vindu_XXXXXX")))
{
    HaddeAppData = qEnvironmentVariableIsSet("APPDATA");
    GammelAppData = qgetenv("APPDATA");
    Konfigmappe = Tmp.filePath(QStringLiteral("konfig"));
    QDir().mkpath(Konfigmappe);
}

TTestMiljo::~TTestMiljo()
{
    if (HaddeAppData) {
        qputenv("APPDATA", GammelAppData);
    } else {
        qunsetenv("APPDATA");
    }
}

QString TTestMiljo::Programmappe()
{
    return QStringLiteral(KJERNFIN_BYGGMAPPE "/bin");
}

std::unique_ptr<TMainForm> TTestMiljo::Start(const QStringList& argumenter,
                                             const QString& programmappe, bool appdata)
{
    if (appdata) {
        qputenv("APPDATA", AppData().toUtf8());
    } else {
        qunsetenv("APPDATA");
    }
    TOppstart o;
    o.Programmappe = programmappe.isEmpty() ? Programmappe() : programmappe;
    o.Konfigmappe = Konfigmappe;
    o.Argumenter = argumenter;
    o.Dialoger = Dialoger;
    if (Klokke.isValid()) {
        const QDateTime klokke = Klokke;
        o.Klokke = [klokke] { return klokke; };
    }
    auto vindu = std::make_unique<TMainForm>(std::move(o));
    vindu->show();
    // What the program's event loop does first (the port list), before the
    // test types anything.
    QCoreApplication::processEvents();
    return vindu;
}

void SkrivToroidfil(const QString& sti, const TSyntetiskToroid& t)
{
    std::unique_ptr<TMaterial> m;
    std::string grunn;
    const QString fil = TTestMiljo::Programmappe() + QStringLiteral("/materialer/") + t.Material;
    QVERIFY2(LesMaterial(Sti(fil), m, grunn), grunn.c_str());
    const double l0 = BeregnL0({t.OD, t.ID, t.H, t.N});
    TPunkter punkter;
    for (int i = 0; i < t.Antall; ++i) {
        const double f = t.Fra * std::pow(t.Til / t.Fra, double(i) / (t.Antall - 1));
        TKompleks z;
        // The winding jωL0(µ' − jµ'') with µ taken at f / FrekvensSkala, then
        // the stray capacitance across it and the leads in series.
        if (!ModellImpedans(*m, f / t.FrekvensSkala, l0, 1.0, 0.0, z)) continue;
        z *= t.FrekvensSkala;
        const double w = 2.0 * M_PI * f;
        z = Kvotient(TKompleks(1.0, 0.0), Kvotient(TKompleks(1.0, 0.0), z) + TKompleks(0.0, w * t.CpPF * 1e-12));
        z += TKompleks(0.0, w * t.LsNH * 1e-9);
        TPunkt p;
        p.Frekvens = f;
        const TKompleks z0{50.0, 0.0};
        if (t.S21) {
            // In series between the ports: S21 = 2Z0/(2Z0 + Z), S11 = Z/(Z + 2Z0).
            p.S21 = Kvotient(TKompleks{100.0, 0.0}, TKompleks{100.0, 0.0} + z);
            p.S11 = Kvotient(z, z + TKompleks{100.0, 0.0});
            p.HarS21 = p.HarS11 = true;
        } else {
            p.S11 = Kvotient(z - z0, z + z0);
            p.HarS11 = true;
        }
        punkter.push_back(p);
    }
    if (t.S21) {
        std::string melding;
        QVERIFY2(SkrivTouchstone(Sti(sti), punkter, {"syntetisk"}, 50.0, melding), melding.c_str());
        return;
    }
    QFile ut(sti);
    QVERIFY(ut.open(QIODevice::WriteOnly));
    ut.write("! syntetisk\r\n# Hz S RI R 50\r\n");
    for (const TPunkt& p : punkter) {
        ut.write(QByteArray::number(p.Frekvens, 'g', 12) + ' ' + QByteArray::number(p.S11.real(), 'g', 12) +
                 ' ' + QByteArray::number(p.S11.imag(), 'g', 12) + "\r\n");
    }
}

void SkrivFil(const QString& sti, const QByteArray& innhold)
{
    QDir().mkpath(QFileInfo(sti).absolutePath());
    QFile f(sti);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(sti));
    QCOMPARE(f.write(innhold), innhold.size());
}

QString LagretRapportTekst(TTestMiljo& m, TMainForm* v)
{
    m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("rapport.csv")));
    v->LagreRapportHandling->trigger();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), m.Fil(QStringLiteral("rapport.pdf")), QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000)) return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

void Skriv(QWidget* edit, const QString& tekst)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (tekst.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, tekst);
    }
}

void SkrivFt37Kjernen(TMainForm* v)
{
    Skriv(v->OdEdit, QStringLiteral("9,55"));
    Skriv(v->IdEdit, QStringLiteral("4,75"));
    Skriv(v->HEdit, QStringLiteral("3,2"));
    Skriv(v->NEdit, QStringLiteral("2"));
}

QString Celle(const QTableWidget* t, int rad, int kolonne)
{
    const QTableWidgetItem* i = t->item(rad, kolonne);
    return i ? i->text() : QString();
}

void SjekkTekster(QWidget* rot)
{
    for (QWidget* w : rot->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(rot)) continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            QVERIFY2(b->width() >= b->sizeHint().width() - 2, qPrintable(b->text()));
        }
    }
}


std::unique_ptr<TMainForm> MedToroid(TTestMiljo& m)
{
    TSyntetiskToroid t;
    SkrivToroidfil(m.Fil(QStringLiteral("fr43.s2p")), t);
    auto v = m.Start({m.Fil(QStringLiteral("fr43.s2p"))});
    Skriv(v->OdEdit, QStringLiteral("12,7"));
    Skriv(v->IdEdit, QStringLiteral("7,9"));
    Skriv(v->HEdit, QStringLiteral("6,35"));
    Skriv(v->NEdit, QStringLiteral("8"));
    VentPaaAnalyse();
    return v;
}

