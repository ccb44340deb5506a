// The archive's list as the window shows it: one row per core, label first
// and its note beside it (both can be edited in place), filtered by the
// search box with the core's own rule (PasserSok) and sorted by any column.
#pragma once

#include "arkiv.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <functional>
#include <string>
#include <vector>

class TArkivModell final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    enum TKolonne { kEtikett, kMerknad, kKjerne, kBeste, kFamilie, kSikkerhet, kMuI, kTid, kId, AntKolonner };

    // Stores an edited label (kEtikett) or note (kMerknad) of the core `id`:
    // true when it is stored, with `tekst` as stored; false when not (the
    // writer has said why). Without it nothing can be edited.
    std::function<bool(std::int64_t id, int kolonne, std::string& tekst)> Skriv;

    void Sett(std::vector<TArkivrad> rader);
    const std::vector<TArkivrad>& Rader() const { return Rader_; }

    int rowCount(const QModelIndex& forelder = {}) const override;
    int columnCount(const QModelIndex& forelder = {}) const override;
    QVariant data(const QModelIndex& indeks, int rolle) const override;
    QVariant headerData(int seksjon, Qt::Orientation retning, int rolle) const override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;
    bool setData(const QModelIndex& indeks, const QVariant& verdi, int rolle) override;

    // The value a column sorts by (numbers as numbers).
    static constexpr int SorteringsRolle = Qt::UserRole + 1;

private:
    std::vector<TArkivrad> Rader_;
};

class TArkivFilter final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SettSok(const QString& sok);

protected:
    bool filterAcceptsRow(int rad, const QModelIndex& forelder) const override;

private:
    std::string Sok_;
};
