#include "arkivmodell.h"

#include "punkter.h"
#include "tekst.h"

#include <cmath>

void TArkivModell::Sett(std::vector<TArkivrad> rader)
{
    beginResetModel();
    Rader_ = std::move(rader);
    endResetModel();
}

int TArkivModell::rowCount(const QModelIndex& forelder) const
{
    return forelder.isValid() ? 0 : static_cast<int>(Rader_.size());
}

int TArkivModell::columnCount(const QModelIndex& forelder) const
{
    return forelder.isValid() ? 0 : AntKolonner;
}

QVariant TArkivModell::data(const QModelIndex& indeks, int rolle) const
{
    if (!indeks.isValid() || indeks.row() >= rowCount()) return {};
    const TArkivrad& r = Rader_[static_cast<std::size_t>(indeks.row())];
    if (rolle == SorteringsRolle) {
        if (indeks.column() == kId) return QVariant::fromValue<qlonglong>(r.Id);
        if (indeks.column() == kMuI) return std::isnan(r.MuI) ? -1.0 : r.MuI;
        return data(indeks, Qt::DisplayRole).toString().toLower();
    }
    if (rolle == Qt::TextAlignmentRole && (indeks.column() == kId || indeks.column() == kMuI)) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (rolle == Qt::ToolTipRole && indeks.column() == kEtikett && !r.Merknad.empty()) {
        return Q(r.Merknad);
    }
    if (rolle != Qt::DisplayRole) return {};
    switch (indeks.column()) {
    case kId: return QString::number(r.Id);
    case kEtikett: return Q(r.Etikett);
    case kTid: return Q(r.Tid.substr(0, 16));
    case kKjerne: return Q(r.Kjerne);
    case kBeste: return r.Beste.empty() ? QStringLiteral("–") : Q(r.Beste);
    case kFamilie: return Q(r.Familie);
    case kSikkerhet: return r.Sikkerhet.empty() ? QStringLiteral("–") : Q(r.Sikkerhet);
    case kMuI: return Q(FormaterTall(r.MuI, 0));
    default: return {};
    }
}

QVariant TArkivModell::headerData(int seksjon, Qt::Orientation retning, int rolle) const
{
    if (retning != Qt::Horizontal || rolle != Qt::DisplayRole) return {};
    static const char* const Titler[AntKolonner] = {"ID",      "Etikett",   "Lagret", "Kjerne",
                                                    "Beste treff", "Familie", "Sikkerhet", "µi"};
    return seksjon >= 0 && seksjon < AntKolonner ? QString::fromUtf8(Titler[seksjon]) : QVariant();
}

void TArkivFilter::SettSok(const QString& sok)
{
    Sok_ = U(sok);
    invalidateRowsFilter();
}

bool TArkivFilter::filterAcceptsRow(int rad, const QModelIndex&) const
{
    const auto* modell = static_cast<const TArkivModell*>(sourceModel());
    return PasserSok(modell->Rader()[static_cast<std::size_t>(rad)], Sok_);
}
