// "Importer mappe …": the Touchstone files of a folder in a grid, one row
// per core with its label, core, turns and method, and the answer of each
// row as the user fills it in; the rows stored in the archive in one
// transaction. The rows are read, judged and analysed by the core
// (LesImportrad, AnalyserPost); the grid only holds the texts.
#pragma once

#include "arkivanalyse.h"
#include "importmappe.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class TDialoger;

class TImportDialog : public QDialog {
    Q_OBJECT

public:
    // The grid's columns.
    enum { kTaMed, kFil, kEtikett, kKjerne, kOD, kID, kH, kN, kMaate, kSvar, AntKolonner };

    // `tid` gives the time the entries are stored with.
    TImportDialog(QWidget* eier, std::filesystem::path mappe, const TImportmappe& innhold,
                  const TMaterialer& materialer, const TKjerner& kjerner,
                  std::filesystem::path arkivfil, TDialoger& dialoger,
                  std::function<std::string()> tid);

    // The widgets of a row's column (QCheckBox, QLineEdit or QComboBox), for
    // the tests as for the grid.
    QWidget* Felt(int rad, int kolonne) const;
    // The answer column's text of a row.
    QString Svartekst(int rad) const;
    // Whether every row is analysed with its inputs as they stand.
    bool Ferdig() const { return Skitne.empty(); }
    int AntAnalyser = 0;  // rows analysed since the grid was made

    QTableWidget* Tabell = nullptr;
    QCheckBox* HoppOverBoks = nullptr;
    QPushButton* LagreKnapp = nullptr;
    QLabel* Oppsummering = nullptr;

signals:
    // After the rows were stored: how many.
    void Lagret(int antall);

private:
    struct TRad {
        TImportfelter Felter;
        std::string Uleselig;  // why its files cannot be read, or empty
        bool MaateEndret = false;
        bool God = false;
        std::string Grunner;            // ImportFeillinje's reasons when not good
        std::optional<TArkivpost> Post;  // analysed, when good
    };
    void ByggRad(int rad);
    TImportfelter FelterFraGrid(int rad) const;
    void RadEndret(int rad);
    void AnalyserNeste();
    void Analyser(int rad);
    void VisSvar(int rad);
    void OppdaterOppsummering();
    bool TasMed(int rad) const;
    void LagreRadene();

    std::filesystem::path Mappe;
    const TMaterialer& Materialer;
    const TKjerner& Kjerner;
    std::filesystem::path Arkivfil;
    TDialoger& Dialoger;
    std::function<std::string()> Tid;
    std::vector<TRad> Rader;
    std::set<int> Skitne;  // rows whose inputs changed since they were analysed
    QTimer* Analysetidtaker = nullptr;
};
