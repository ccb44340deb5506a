// What the window tests share: dialogs that the test answers, a window
// started in folders of the test's own, and small measurements to load.
#pragma once

#include "dialoger.h"
#include "mainform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Boxes and dialogs answered from queues; everything shown is recorded.
class TTestDialoger final : public TDialoger {
public:
    struct TBoks {
        TBoksType Type;
        QString Tekst;
        QWidget* Eier = nullptr;  // the window it was shown over
    };
    std::vector<TBoks> Bokser;
    std::vector<QString> Bekreftelser;
    std::vector<TFildialog> Dialoger;
    std::deque<bool> Svar;            // for Bekreft; OK when empty
    std::deque<QStringList> Aapnes;   // for Aapne; cancelled when empty
    std::vector<QString> Spoersmaal;  // what Velg asked
    std::deque<int> Valg;             // for Velg; -1 (closed) when empty
    std::deque<QString> Lagres;       // for Lagre; cancelled when empty
    std::deque<QString> Mapper;       // for VelgMappe; cancelled when empty
    std::deque<int> LagreFiltre;      // the file type chosen in Lagre; the first when empty
    std::function<void()> VedMelding; // runs inside Melding (e.g. to look at the window)
    std::deque<QString> Tekster;      // for Tekst; cancelled when empty
    std::deque<TToViklinger> Viklinger; // for ToViklinger; cancelled when empty
    struct TVist {
        QString Tittel;
        QString Html;
    };
    std::vector<TVist> Viste;         // what Vis showed

    void Vis(QWidget*, const QString& tittel, const QString& html) override
    {
        Viste.push_back({tittel, html});
    }

    void Melding(QWidget* eier, TBoksType type, const QString& tekst) override
    {
        Bokser.push_back({type, tekst, eier});
        if (VedMelding) VedMelding();
    }
    bool Bekreft(QWidget*, const QString& tekst) override
    {
        Bekreftelser.push_back(tekst);
        if (Svar.empty()) return true;
        const bool s = Svar.front();
        Svar.pop_front();
        return s;
    }
    int Velg(QWidget*, const QString& tekst, const QStringList&) override
    {
        Spoersmaal.push_back(tekst);
        if (Valg.empty()) return -1;
        const int v = Valg.front();
        Valg.pop_front();
        return v;
    }
    QStringList Aapne(QWidget*, const TFildialog& d) override
    {
        Dialoger.push_back(d);
        if (Aapnes.empty()) return {};
        QStringList s = Aapnes.front();
        Aapnes.pop_front();
        return s;
    }
    QString Tekst(QWidget*, const QString&, const QString&, const QString&) override
    {
        if (Tekster.empty()) return {};
        QString s = Tekster.front();
        Tekster.pop_front();
        return s;
    }
    bool ToViklinger(QWidget*, TToViklinger& valg) override
    {
        if (Viklinger.empty()) return false;
        valg = Viklinger.front();
        Viklinger.pop_front();
        return true;
    }
    QString VelgMappe(QWidget*, const TFildialog& d) override
    {
        Dialoger.push_back(d);
        if (Mapper.empty()) return {};
        QString s = Mapper.front();
        Mapper.pop_front();
        return s;
    }
    QString Lagre(QWidget*, const TFildialog& d, int* filter = nullptr) override
    {
        Dialoger.push_back(d);
        if (filter) *filter = LagreFiltre.empty() ? 0 : LagreFiltre.front();
        if (!LagreFiltre.empty()) LagreFiltre.pop_front();
        if (Lagres.empty()) return {};
        QString s = Lagres.front();
        Lagres.pop_front();
        return s;
    }
};

// A scratch folder per test (random name, removed afterwards) with the
// settings folder in it; the program folder is the build's bin folder unless
// the test makes its own.
class TTestMiljo {
public:
    TTestMiljo();
    ~TTestMiljo();

    QString Mappe() const { return Tmp.path(); }
    QString Fil(const QString& navn) const { return Tmp.filePath(navn); }
    QString AppData() const { return Tmp.filePath(QStringLiteral("appdata")); }
    // The folder the program runs from (build/bin: the shipped library).
    static QString Programmappe();

    // Starts the window. APPDATA points into the scratch folder unless
    // `appdata` is false.
    std::unique_ptr<TMainForm> Start(const QStringList& argumenter = {},
                                     const QString& programmappe = QString(),
                                     bool appdata = true);

    std::shared_ptr<TTestDialoger> Dialoger = std::make_shared<TTestDialoger>();
    QDateTime Klokke;  // invalid: the real clock
    QString Konfigmappe;

private:
    QTemporaryDir Tmp;
    QByteArray GammelAppData;
    bool HaddeAppData = false;
};

// A Touchstone file of a toroid wound on a core of `material` (file name in
// the shipped library), modelled as the analysis models it, with
// logarithmically spaced points.
struct TSyntetiskToroid {
    QString Material = QStringLiteral("fair-rite-43.txt");
    double OD = 12.7, ID = 7.9, H = 6.35;
    int N = 8;
    double CpPF = 2.0;
    double Fra = 100e3, Til = 30e6;
    int Antall = 120;
    bool S21 = true;  // two-port (S21 series-through); else one-port (S11 reflection)
    double LsNH = 0.0; // the fixture's leads in series with the winding
    // A core that does not follow its catalogue curve: the curve stretched
    // along the frequency axis by this factor.
    double FrekvensSkala = 1.0;
};
void SkrivToroidfil(const QString& sti, const TSyntetiskToroid& t);

// The window started with "fr43.s2p" (the default TSyntetiskToroid, a
// FT-50A-sized Fair-Rite 43 core with 8 turns) and its dimensions typed in,
// analysed.
std::unique_ptr<TMainForm> MedToroid(TTestMiljo& m);

// Writes `innhold` as the whole file (its folder made first).
void SkrivFil(const QString& sti, const QByteArray& innhold);

// The report saved as the user saves it (Fil → Lagre rapport …, named
// "rapport.csv" in the test's folder, the PDF beside it) and its text as
// pdftotext -layout gives it; empty when pdftotext could not run.
QString LagretRapportTekst(TTestMiljo& m, TMainForm* v);

// Types into an edit box as the user does: select all, then the keys.
void Skriv(QWidget* edit, const QString& tekst);

// Types the real FT37-43 core of the project's field file into the core's
// boxes as the user does: 9,55 × 4,75 × 3,2 mm, N = 2.
void SkrivFt37Kjernen(TMainForm* v);

// Waits long enough for the analysis timer to have run.
inline void VentPaaAnalyse() { QTest::qWait(600); }

// Captions of labels, check boxes and buttons in `rot` are not cut off.
void SjekkTekster(QWidget* rot);

// Cell text of a table, or empty.
QString Celle(const class QTableWidget* t, int rad, int kolonne);
