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

namespace {

// A note of several lines in one line of the list.
QString EnLinje(const std::string& tekst)
{
    QString t = Q(tekst);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

}  // namespace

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
    if (rolle == Qt::EditRole) {
        if (indeks.column() == kEtikett) return Q(r.Etikett);
        if (indeks.column() == kMerknad) return Q(r.Merknad);
        return {};
    }
    // A label or a note cut off by its column is read whole in the tooltip.
    if (rolle == Qt::ToolTipRole && (indeks.column() == kEtikett || indeks.column() == kMerknad)) {
        if (r.Merknad.empty()) return Q(r.Etikett);
        return Q(r.Etikett) + QStringLiteral("\n\n") + Q(r.Merknad);
    }
    if (rolle != Qt::DisplayRole) return {};
    switch (indeks.column()) {
    case kId: return QString::number(r.Id);
    case kEtikett: return Q(r.Etikett);
    case kMerknad: return EnLinje(r.Merknad);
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
    if (retning != Qt::Horizontal) return {};
    if (rolle == Qt::ToolTipRole && (seksjon == kEtikett || seksjon == kMerknad)) {
        return QStringLiteral("Dobbeltklikk eller F2 for å endre; lagres i arkivet med en gang.");
    }
    if (rolle != Qt::DisplayRole) return {};
    static const char* const Titler[AntKolonner] = {"Etikett", "Merknad",   "Kjerne", "Beste treff", "Familie",
                                                    "Sikkerhet", "µi", "Lagret", "ID"};
    return seksjon >= 0 && seksjon < AntKolonner ? QString::fromUtf8(Titler[seksjon]) : QVariant();
}

Qt::ItemFlags TArkivModell::flags(const QModelIndex& indeks) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indeks);
    if (Skriv && indeks.isValid() && (indeks.column() == kEtikett || indeks.column() == kMerknad)) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TArkivModell::setData(const QModelIndex& indeks, const QVariant& verdi, int rolle)
{
    if (rolle != Qt::EditRole || !Skriv || !indeks.isValid() || indeks.row() >= rowCount()) return false;
    TArkivrad& r = Rader_[static_cast<std::size_t>(indeks.row())];
    std::string* felt = indeks.column() == kEtikett   ? &r.Etikett
                        : indeks.column() == kMerknad ? &r.Merknad
                                                      : nullptr;
    if (!felt) return false;
    std::string tekst = U(verdi.toString());
    if (tekst == *felt) return false;
    if (!Skriv(r.Id, indeks.column(), tekst)) return false;
    *felt = std::move(tekst);
    emit dataChanged(index(indeks.row(), 0), index(indeks.row(), AntKolonner - 1));
    return true;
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
