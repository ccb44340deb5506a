// What the window tests against the analyser emulators share: the
// emulated toroid and the calibration standards.
#pragma once

#include "emulatorprosess.h"
#include "vinduhjelp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// The Fair-Rite 43 curve of the library beside the program.
inline const QString EmulertMateriale =
    TTestMiljo::Programmappe() + QStringLiteral("/materialer/fair-rite-43.txt");

// Puts standard `standard` on the emulator and clicks its button.
inline void Kalibrer(TEmulatorProsess& emu, const char* standard, QPushButton* knapp)
{
    QCOMPARE(QString::fromStdString(emu.Kommando(standard)),
             QStringLiteral("ok ") + QLatin1String(standard));
    QTest::mouseClick(knapp, Qt::LeftButton);
}

// Puts an emulated Fair-Rite 43 toroid (12,7 × 7,9 × 6,35 mm, 10 turns,
// 1,5 pF) on the emulator and types its dimensions into the window.
inline void SettToroid(TMainForm* v, TEmulatorProsess& emu)
{
    QCOMPARE(QString::fromStdString(
                 emu.Kommando("toroid " + EmulertMateriale.toStdString() + " 12.7 7.9 6.35 10 1.5")),
             QStringLiteral("ok toroid"));
    Skriv(v->OdEdit, QStringLiteral("12,7"));
    Skriv(v->IdEdit, QStringLiteral("7,9"));
    Skriv(v->HEdit, QStringLiteral("6,35"));
    Skriv(v->NEdit, QStringLiteral("10"));
}

// Connects the window to the emulator and sets a small plan: 100 kHz to
// `stopp` MHz, 20 points per decade, one sweep per segment.
inline void KobleLiteVna(TMainForm* v, TEmulatorProsess& emu, const QString& stopp = QStringLiteral("20"))
{
    QVERIFY(!emu.Sti().empty());
    v->Kildesider->setCurrentIndex(1);
    Skriv(v->PortListe->lineEdit(), QString::fromStdString(emu.Sti()));
    Skriv(v->StoppEdit, stopp);
    Skriv(v->PrDekadeEdit, QStringLiteral("20"));
    Skriv(v->SnittEdit, QStringLiteral("1"));
    QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
    QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble fra"));
    QVERIFY(v->MaalKnapp->isEnabled());
    QVERIFY(!v->PortListe->isEnabled());
}
