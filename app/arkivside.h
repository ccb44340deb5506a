// The archive's own window: the list of every stored core, with room for its
// columns, opened from the menu and from the button beside the charts.
// While it is shown it watches the archive (TArkivvakt) once a second and
// says when it has changed, by this program or another, so that the list
// follows an import made on the command line.
#pragma once

#include "arkivvakt.h"

#include <QTableView>
#include <QWidget>

#include <filesystem>
#include <functional>

class QTimer;

// The archive's table, which can say whether a cell is being edited.
class TArkivtabell final : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;
    bool Redigerer() const { return state() == EditingState; }
};

class TArkivside final : public QWidget {
    Q_OBJECT

public:
    // How often the archive is looked at while the window is shown (ms).
    static constexpr int IntervallMs = 1000;

    // `sti` gives the archive's file.
    TArkivside(std::function<std::filesystem::path()> sti, QWidget* eier);

    // While this says so (a cell is being edited), a change waits for the
    // next look.
    std::function<bool()> Opptatt;

    // Looks at the archive now (what the timer does).
    void SjekkArkivet();

signals:
    // The list is to be read again: the window was shown, or the archive
    // changed while it was.
    void Endret();

protected:
    void showEvent(QShowEvent* hendelse) override;
    void hideEvent(QHideEvent* hendelse) override;

private:
    std::function<std::filesystem::path()> Sti_;
    QTimer* Timer_ = nullptr;
    TArkivvakt Vakt_;
};
