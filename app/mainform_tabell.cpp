// The manual entry table: its headers for the method, pasted rows, and
// turning the readings into a measurement.
#include "mainform.h"

#include "tabell.h"
#include "tekst.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// The table's cell editors report their keys to the window, so that a block
// pasted while a cell is being edited fills the table, not the one cell.
class TLimDelegat final : public QStyledItemDelegate {
public:
    TLimDelegat(QObject* filter, QObject* eier) : QStyledItemDelegate(eier), Filter_(filter) {}
    QWidget* createEditor(QWidget* eier, const QStyleOptionViewItem& valg,
                          const QModelIndex& indeks) const override
    {
        QWidget* e = QStyledItemDelegate::createEditor(eier, valg, indeks);
        if (e) e->installEventFilter(Filter_);
        return e;
    }

private:
    QObject* Filter_;
};

}  // namespace

void TMainForm::FangLimIRedigering()
{
    Tabell->setItemDelegate(new TLimDelegat(this, Tabell));
}

bool TMainForm::LimerBlokk() const
{
    const auto rader = LimteRader(U(QApplication::clipboard()->text()));
    return rader.size() > 1 || (rader.size() == 1 && rader[0].size() > 1);
}

void TMainForm::OppdaterTabell()
{
    QStringList titler;
    for (const std::string& t : TabellOverskrifter(BrukerS21(MaateFraIndeks(MaateListe->currentIndex())))) titler << Q(t);
    Tabell->setHorizontalHeaderLabels(titler);
}

void TMainForm::LimInnTabell()
{
    // Rows pasted into the table fill it from the current cell on.
    const auto rader = LimteRader(U(QApplication::clipboard()->text()));
    const int r0 = std::max(0, Tabell->currentRow());
    const int c0 = std::max(0, Tabell->currentColumn());
    for (size_t i = 0; i < rader.size() && r0 + static_cast<int>(i) < Tabell->rowCount(); ++i) {
        for (size_t j = 0; j < rader[i].size() && c0 + static_cast<int>(j) < 3; ++j) {
            Tabell->item(r0 + static_cast<int>(i), c0 + static_cast<int>(j))->setText(Q(rader[i][j]));
        }
    }
}

void TMainForm::BrukTabellen()
{
    std::vector<TTabellrad> rader(static_cast<size_t>(Tabell->rowCount()));
    for (int r = 0; r < Tabell->rowCount(); ++r) {
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* celle = Tabell->item(r, c);
            rader[static_cast<size_t>(r)][static_cast<size_t>(c)] = celle ? U(celle->text()) : std::string();
        }
    }
    const TTabellResultat r = LesTabell(rader, BrukerS21(MaateFraIndeks(MaateListe->currentIndex())));
    switch (r.Utfall) {
    case TTabellUtfall::UgyldigRad:
        Dialog().Melding(this, TBoksType::Feil, Q(r.Melding));
        return;
    case TTabellUtfall::ForFaa:
        Dialog().Melding(this, TBoksType::Informasjon, Q(r.Melding));
        return;
    case TTabellUtfall::Ok:
        SettMaaling(r.Punkter, QStringLiteral("innskrevne verdier"));
        return;
    }
}
