// The archive's own window (TArkivside): how it is opened and placed, the
// list's columns, editing a label or a note in place, and the selection
// kept when the list is read again.
#include "mainform.h"

#include "arkiv.h"
#include "arkivside.h"
#include "tekst.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

void TMainForm::ByggArkivvindu(QTabWidget* sider)
{
    ArkivSide->setWindowTitle(QStringLiteral("Kjernfin – kjernearkivet"));
    // Beside the charts' tabs, where the list used to be one of them.
    ArkivKnapp = new QToolButton(sider);
    ArkivKnapp->setText(QStringLiteral("Arkivet …"));
    ArkivKnapp->setToolTip(QStringLiteral("Vis kjernearkivet i et eget vindu (Ctrl+Shift+A)"));
    ArkivKnapp->setAutoRaise(true);
    sider->setCornerWidget(ArkivKnapp, Qt::TopRightCorner);
    connect(ArkivKnapp, &QToolButton::clicked, this, [this] { VisArkivet(); });
}

void TMainForm::VisArkivet()
{
    if (!ArkivSide->isVisible()) {
        if (!ArkivSidePlassert_) ArkivSide->resize(1400, 860);
        ArkivSide->show();
        if (!ArkivSidePlassert_) {
            // Room for every column, with its frame within the screen's free
            // area (the frame is known once it is shown), centred.
            ArkivSidePlassert_ = true;
            if (const QScreen* skjerm = ArkivSide->screen()) {
                const QRect fri = skjerm->availableGeometry();
                const QSize ramme = ArkivSide->frameGeometry().size() - ArkivSide->geometry().size();
                ArkivSide->resize(ArkivSide->size().boundedTo(fri.size() - ramme));
                const QSize ytre = ArkivSide->size() + ramme;
                QPoint hjorne = fri.center() - QPoint(ytre.width() / 2, ytre.height() / 2);
                hjorne.setX(std::max(fri.left(), hjorne.x()));
                hjorne.setY(std::max(fri.top(), hjorne.y()));
                ArkivSide->move(hjorne);
            }
        }
    }
    ArkivSide->raise();
    ArkivSide->activateWindow();
}

void TMainForm::OrdneArkivtabellen()
{
    // Each column as wide as its heading and a typical value; the note takes
    // what is left, so that the label (first) and the answer are seen
    // without scrolling sideways.
    const QFontMetrics tegn = ArkivTabell->fontMetrics();
    QFont fet = ArkivTabell->horizontalHeader()->font();
    fet.setBold(true);
    const QFontMetrics hode(fet);
    const struct {
        int Kolonne;
        const char* Typisk;
    } bredder[] = {
        {TArkivModell::kEtikett, "Skuff 2, grå, 14 mm, fra loppemarkedet i Trondheim"},
        {TArkivModell::kKjerne, "61 × 35,55 × 12,7 mm, N = 10"},
        {TArkivModell::kBeste, "Fair-Rite 43 (eldre tabell)"},
        {TArkivModell::kFamilie, "Micrometals -18"},
        {TArkivModell::kSikkerhet, "middels"},
        {TArkivModell::kMuI, "10000"},
        {TArkivModell::kTid, "2027-01-04 08:15"},
        {TArkivModell::kId, "10000"},
    };
    for (const auto& b : bredder) {
        const QString tittel = ArkivModell->headerData(b.Kolonne, Qt::Horizontal, Qt::DisplayRole).toString();
        const int bredde = std::max(tegn.horizontalAdvance(QString::fromUtf8(b.Typisk)),
                                    hode.horizontalAdvance(tittel) + 14);
        ArkivTabell->setColumnWidth(b.Kolonne, bredde + 10);
    }
    QHeaderView* h = ArkivTabell->horizontalHeader();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(TArkivModell::kMerknad, QHeaderView::Stretch);
    ArkivTabell->setTextElideMode(Qt::ElideRight);
    ArkivTabell->setWordWrap(false);

    // A label or a note is edited in its cell (double-click or F2) and
    // stored at once.
    ArkivTabell->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    ArkivModell->Skriv = [this](std::int64_t id, int kolonne, std::string& tekst) {
        return SkrivArkivfelt(id, kolonne, tekst);
    };
    // A change by another program waits while a cell is being edited.
    ArkivSide->Opptatt = [this] { return static_cast<TArkivtabell*>(ArkivTabell)->Redigerer(); };
}

bool TMainForm::SkrivArkivfelt(std::int64_t id, int kolonne, std::string& tekst)
{
    const bool etikett = kolonne == TArkivModell::kEtikett;
    TArkiv arkiv;
    std::string melding;
    const bool ok = arkiv.Aapne(ArkivSti(), TArkivModus::Skrive, melding) &&
                    (etikett ? arkiv.OppdaterEtikett(id, tekst, melding)
                             : arkiv.OppdaterMerknad(id, tekst, melding));
    if (!ok) {
        // Said once the cell's editor has closed; the cell keeps what the
        // archive holds.
        const QString m = Q(melding);
        QTimer::singleShot(0, this, [this, m] { Dialog().Melding(ArkivEier(), TBoksType::Feil, m); });
        return false;
    }
    if (etikett && id == ArkivId) ArkivEtikettTekst = Q(tekst);
    VisStatus(etikett ? QStringLiteral("Kjerne %1 har fått etiketten «%2» i arkivet.").arg(id).arg(Q(tekst))
                      : QStringLiteral("Merknaden til kjerne %1 er lagret i arkivet.").arg(id));
    return true;
}

void TMainForm::VelgArkivpost(std::int64_t id)
{
    QItemSelectionModel* valg = ArkivTabell->selectionModel();
    const int kolonne = std::max(0, valg->currentIndex().column());
    const std::vector<TArkivrad>& rader = ArkivModell->Rader();
    for (std::size_t i = 0; id > 0 && i < rader.size(); ++i) {
        if (rader[i].Id != id) continue;
        const QModelIndex vist = ArkivFilter->mapFromSource(ArkivModell->index(static_cast<int>(i), kolonne));
        if (!vist.isValid()) break;
        valg->setCurrentIndex(vist, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    valg->clearSelection();
}

QWidget* TMainForm::ArkivEier()
{
    if (ArkivSide && ArkivSide->isVisible()) return ArkivSide;
    return this;
}

void TMainForm::ByggArkivbunn(QBoxLayout* lag)
{
    auto* bunn = new QHBoxLayout;
    bunn->addWidget(ArkivEtikett, 1);
    ArkivFremdrift = new QProgressBar(ArkivSide);
    ArkivFremdrift->setMaximumWidth(220);
    ArkivFremdrift->setTextVisible(true);
    ArkivFremdrift->hide();
    ArkivAvbrytKnapp = new QPushButton(QStringLiteral("Avbryt"), ArkivSide);
    ArkivAvbrytKnapp->hide();
    connect(ArkivAvbrytKnapp, &QPushButton::clicked, this, [this] { AvbrytOnsket_ = true; });
    bunn->addWidget(ArkivFremdrift);
    bunn->addWidget(ArkivAvbrytKnapp);
    lag->addLayout(bunn);
}
