#include "graf.h"

#include "dialoger.h"
#include "filer.h"
#include "punkter.h"
#include "tekst.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <cmath>

namespace {

struct TSerieStil {
    QColor Farge;
    bool Stiplet;
};

// Colour and line of each series, in the order of TSerieNr.
const TSerieStil Stiler[AntSerier] = {
    {QColor(32, 32, 32), false},  {QColor(50, 205, 50), false}, {QColor(208, 80, 0), false},
    {QColor(32, 32, 32), true},   {QColor(50, 205, 50), true},  {QColor(208, 80, 0), true},
    {QColor(50, 205, 50), false}, {QColor(208, 80, 0), false},  {QColor(50, 205, 50), true},
    {QColor(208, 80, 0), true},   {QColor(32, 32, 32), false},  {QColor(208, 80, 0), true},
    {QColor(30, 110, 220), false}, {QColor(150, 60, 190), false},
};

// A logarithmic axis whose marks are the fixed list with its own labels.
void LogAkse(QCPAxis* akse, bool en_to_fem, const QString& tittel)
{
    akse->setScaleType(QCPAxis::stLogarithmic);
    auto merker = QSharedPointer<QCPAxisTickerText>::create();
    for (double v : LogMerker(en_to_fem)) merker->addTick(v, Q(MerkeTekst(v)));
    merker->setSubTickCount(0);
    akse->setTicker(merker);
    akse->setLabel(tittel);
    akse->grid()->setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    akse->grid()->setSubGridVisible(false);
}

// A value with three significant digits and a decimal comma.
QString Verditekst(double v)
{
    if (!std::isfinite(v) || v <= 0) return QStringLiteral("–");
    const int des = std::clamp(2 - static_cast<int>(std::floor(std::log10(v))), 0, 6);
    return Q(FormaterTall(v, des));
}

}  // namespace

TGraf::TGraf(const QString& venstreTittel, int legendekolonner,
             std::shared_ptr<TDialoger> dialoger, QWidget* parent)
    : QCustomPlot(parent), Dialoger_(std::move(dialoger)), Enhet_(venstreTittel)
{
    LogAkse(xAxis, true, QStringLiteral("Frekvens (MHz)"));
    LogAkse(yAxis, false, venstreTittel);
    xAxis->setRange(0.1, 100);
    yAxis->setRange(1, 1000);

    // The legend below the plot area, centred, filled row by row.
    legend->setVisible(true);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setWrap(legendekolonner);
    legend->setBorderPen(Qt::NoPen);
    axisRect()->insetLayout()->take(legend);
    // A title line above the plot: empty in the window, where it holds the
    // readout; a saved picture writes what it shows there.
    plotLayout()->insertRow(0);
    Tittel_ = new QCPTextElement(this, QString());
    Tittel_->setMargins(QMargins(6, 4, 6, 0));
    plotLayout()->addElement(0, 0, Tittel_);
    // Room for the readout also while the title is empty.
    Tittel_->setMinimumSize(QSize(0, QFontMetrics(Tittel_->font()).height() + 6));
    plotLayout()->setRowStretchFactor(0, 0.001);
    auto* rad = new QCPLayoutGrid;
    plotLayout()->addElement(2, 0, rad);
    rad->addElement(0, 0, new QCPLayoutElement(this));
    rad->addElement(0, 1, legend);
    rad->addElement(0, 2, new QCPLayoutElement(this));
    rad->setColumnStretchFactors({1.0, 0.001, 1.0});
    rad->setMargins(QMargins(0, 0, 0, 4));
    plotLayout()->setRowStretchFactor(2, 0.001);

    // The readout in the top right corner, above the plot area, on a
    // background of its own: it never covers a curve.
    Avlesning_ = new QCPItemText(this);
    Avlesning_->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
    Avlesning_->position->setType(QCPItemPosition::ptViewportRatio);
    Avlesning_->position->setCoords(1.0, 0.0);
    Avlesning_->setPadding(QMargins(6, 2, 6, 2));
    Avlesning_->setClipToAxisRect(false);
    Avlesning_->setText(QString());
    Avlesning_->setVisible(false);
    Avlesning_->setLayer(QStringLiteral("legend"));
    Farger();

    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // The 2-pixel lines are drawn as polylines, which is much faster.
    setPlottingHint(QCP::phFastPolylines, true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TGraf::VisMeny);
}

// Whether a palette is dark: its window colour darker than its text.
bool TGraf::MorkPalett(const QPalette& p)
{
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
}

void TGraf::Farger()
{
    // The chart follows the palette: its background, axes, grid and texts;
    // the near-black curves turn light on a dark palette.
    const QPalette p = palette();
    const QColor bakgrunn = p.color(QPalette::Base);
    const QColor tekst = p.color(QPalette::Text);
    const bool mork = MorkPalett(p);
    setBackground(bakgrunn);
    axisRect()->setBackground(bakgrunn);
    const QColor rutenett = mork ? QColor(90, 90, 90) : QColor(192, 192, 192);
    for (QCPAxis* a : {xAxis, yAxis, xAxis2, yAxis2}) {
        a->setBasePen(QPen(tekst, 1));
        a->setTickPen(QPen(tekst, 1));
        a->setSubTickPen(QPen(tekst, 1));
        a->setTickLabelColor(tekst);
        a->setLabelColor(tekst);
        a->grid()->setPen(QPen(rutenett, 1, Qt::DotLine));
    }
    legend->setBrush(bakgrunn);
    legend->setTextColor(tekst);
    Tittel_->setTextColor(tekst);
    QColor boks = p.color(QPalette::ToolTipBase);
    Avlesning_->setBrush(boks);
    Avlesning_->setColor(p.color(QPalette::ToolTipText));
    Avlesning_->setPen(QPen(p.color(QPalette::Mid), 1));
    for (const auto& [nr, g] : Serier_) g->setPen(Penn(nr));
    replot(rpQueuedReplot);
}

QPen TGraf::Penn(int nr) const
{
    const TSerieStil& s = Stiler[nr];
    QColor farge = s.Farge;
    if (MorkPalett(palette()) && farge == QColor(32, 32, 32)) farge = QColor(230, 230, 230);
    return QPen(farge, 2, s.Stiplet ? Qt::DashLine : Qt::SolidLine);
}

void TGraf::changeEvent(QEvent* hendelse)
{
    QCustomPlot::changeEvent(hendelse);
    if (hendelse->type() == QEvent::PaletteChange) Farger();
}

void TGraf::SettTittel(const QString& tittel)
{
    Tittel_->setText(tittel);
}

void TGraf::LeggTilSerie(int nr)
{
    QCPGraph* g = addGraph(xAxis, yAxis);
    const QPen penn = Penn(nr);
    g->setPen(penn);
    g->setName(QString::fromUtf8(SerieTitler[static_cast<size_t>(nr)]));
    g->setLineStyle(QCPGraph::lsLine);
    g->setAdaptiveSampling(true);
    Serier_.emplace_back(nr, g);
}

void TGraf::SettBaand(const std::vector<TGrafBaand>& baand)
{
    for (const auto& [under, over] : Baand_) {
        removeGraph(over);
        removeGraph(under);
    }
    Baand_.clear();
    if (!layer(QStringLiteral("baand"))) {
        addLayer(QStringLiteral("baand"), layer(QStringLiteral("main")), QCustomPlot::limBelow);
    }
    for (const TGrafBaand& b : baand) {
        QCPGraph* under = addGraph(xAxis, yAxis);
        QCPGraph* over = addGraph(xAxis, yAxis);
        QColor kant = b.Farge;
        kant.setAlpha(110);
        QColor fyll = b.Farge;
        fyll.setAlpha(45);
        for (QCPGraph* g : {under, over}) {
            g->setLayer(QStringLiteral("baand"));
            g->setPen(QPen(kant, 1));
            g->setLineStyle(QCPGraph::lsLine);
        }
        under->setData(QVector<double>(b.X.begin(), b.X.end()), QVector<double>(b.Fra.begin(), b.Fra.end()), true);
        over->setData(QVector<double>(b.X.begin(), b.X.end()), QVector<double>(b.Til.begin(), b.Til.end()), true);
        over->setBrush(QBrush(fyll));
        over->setChannelFillGraph(under);
        over->setName(b.Navn);
        under->removeFromLegend();
        Baand_.emplace_back(under, over);
    }
    if (isVisible()) {
        replot(rpQueuedReplot);
    } else {
        Utdatert_ = true;
    }
}

QCPGraph* TGraf::BaandKant(int i, bool over) const
{
    if (i < 0 || i >= static_cast<int>(Baand_.size())) return nullptr;
    return over ? Baand_[static_cast<std::size_t>(i)].second : Baand_[static_cast<std::size_t>(i)].first;
}

QCPGraph* TGraf::Serie(int nr) const
{
    for (const auto& [n, g] : Serier_) {
        if (n == nr) return g;
    }
    return nullptr;
}

void TGraf::Fyll(const TGrafData& data)
{
    for (const auto& [nr, g] : Serier_) {
        const TSerie& s = data[static_cast<size_t>(nr)];
        g->setName(Q(s.Tittel));
        g->setData(QVector<double>(s.X.begin(), s.X.end()), QVector<double>(s.Y.begin(), s.Y.end()),
                   true);
        // The windings' own curves are named in the legend only when there
        // are two windings.
        if (nr >= snZVikling1) {
            if (s.X.empty()) {
                g->removeFromLegend();
            } else {
                g->addToLegend();
            }
        }
    }
    AutomatiskOmraade();
}

void TGraf::AutomatiskOmraade()
{
    bool x = false, y = false;
    QCPRange rx, ry;
    for (const auto& [nr, g] : Serier_) {
        bool funnet = false;
        const QCPRange kx = g->getKeyRange(funnet, QCP::sdPositive);
        if (funnet) rx = x ? QCPRange(std::min(rx.lower, kx.lower), std::max(rx.upper, kx.upper)) : kx;
        x = x || funnet;
        const QCPRange ky = g->getValueRange(funnet, QCP::sdPositive);
        if (funnet) ry = y ? QCPRange(std::min(ry.lower, ky.lower), std::max(ry.upper, ky.upper)) : ky;
        y = y || funnet;
    }
    // A little air at both ends, as a factor on the logarithmic axes.
    xAxis->setRange(x ? QCPRange(rx.lower / 1.05, rx.upper * 1.05) : QCPRange(0.1, 100));
    // The value axis is labelled at whole decades: an end more than a
    // factor 2 beyond its last label goes on to the next decade, so that
    // the top and the bottom of the curves can be read.
    if (y) {
        double over = ry.upper * 1.2, under = ry.lower / 1.2;
        const double dOver = std::pow(10.0, std::floor(std::log10(over)));
        if (over / dOver > 2.0) over = 10.0 * dOver;
        const double dUnder = std::pow(10.0, std::ceil(std::log10(under)));
        if (dUnder / under > 2.0) under = dUnder / 10.0;
        yAxis->setRange(QCPRange(under, over));
    } else {
        yAxis->setRange(QCPRange(1, 1000));
    }
    // A hidden chart (another page) is drawn when it is shown.
    if (isVisible()) {
        replot(rpQueuedReplot);
    } else {
        Utdatert_ = true;
    }
}

void TGraf::TegnNaa()
{
    Utdatert_ = false;
    replot(rpImmediateRefresh);
}

void TGraf::resizeEvent(QResizeEvent* hendelse)
{
    // A burst of resizes (the window being laid out) draws once, after it;
    // a hidden chart draws when it is shown.
    QWidget::resizeEvent(hendelse);
    setViewport(rect());
    if (isVisible()) {
        replot(rpQueuedReplot);
    } else {
        Utdatert_ = true;
    }
}

void TGraf::showEvent(QShowEvent* hendelse)
{
    QCustomPlot::showEvent(hendelse);
    if (Utdatert_) {
        Utdatert_ = false;
        replot(rpQueuedReplot);
    }
}

QString TGraf::AvlesningVed(const QPointF& punkt) const
{
    const double f = xAxis->pixelToCoord(punkt.x());
    const double v = yAxis->pixelToCoord(punkt.y());
    return Q(FormaterFrekvens(f * 1e6)) + QStringLiteral("   ") + Verditekst(v) +
           (Enhet_ == QStringLiteral("Ω") ? QStringLiteral(" Ω") : QString());
}

void TGraf::mouseMoveEvent(QMouseEvent* hendelse)
{
    QCustomPlot::mouseMoveEvent(hendelse);
    const QPointF p = hendelse->position();
    const bool inne = axisRect()->rect().contains(p.toPoint());
    Avlesning_->setVisible(inne);
    if (inne) Avlesning_->setText(AvlesningVed(p));
    replot(QCustomPlot::rpQueuedReplot);
}

void TGraf::leaveEvent(QEvent* hendelse)
{
    QCustomPlot::leaveEvent(hendelse);
    Avlesning_->setVisible(false);
    replot(QCustomPlot::rpQueuedReplot);
}

void TGraf::mouseDoubleClickEvent(QMouseEvent* hendelse)
{
    QCustomPlot::mouseDoubleClickEvent(hendelse);
    AutomatiskOmraade();
}

bool TGraf::LagrePng(const QString& sti, QString& feil)
{
    // The picture carries its title line (file, core, best match).
    Avlesning_->setVisible(false);
    const QString forrige = Tittel_->text();
    if (BildeTittel_) Tittel_->setText(BildeTittel_());
    const bool ok = savePng(sti, 0, 0, 1.0, -1);
    Tittel_->setText(forrige);
    replot(rpQueuedReplot);
    if (ok) return true;
    // Why, in the system's words, where the file could not be written.
    std::string grunn;
    feil = QStringLiteral("Kunne ikke lagre bildet: ") + sti +
           (KanSkrives(Sti(sti), grunn) ? QString() : QStringLiteral(": ") + Q(grunn));
    return false;
}

void TGraf::VisMeny(const QPoint& punkt)
{
    QMenu meny(this);
    meny.addAction(QStringLiteral("Lagre graf som PNG …"), this, [this] {
        TFildialog d;
        d.Tittel = QStringLiteral("Lagre graf som PNG");
        d.Filter = QStringLiteral("PNG-bilde (*.png)|*.png");
        d.Endelse = QStringLiteral("png");
        d.SpoerOmOverskriving = true;
        const QString sti = Dialoger_->Lagre(this, d);
        if (sti.isEmpty()) return;
        QString feil;
        if (!LagrePng(sti, feil)) Dialoger_->Melding(this, TBoksType::Feil, feil);
    });
    meny.addAction(QStringLiteral("Kopier graf"), this, [this] {
        Avlesning_->setVisible(false);
        const QString forrige = Tittel_->text();
        if (BildeTittel_) Tittel_->setText(BildeTittel_());
        QApplication::clipboard()->setPixmap(toPixmap());
        Tittel_->setText(forrige);
        replot(rpQueuedReplot);
    });
    meny.addAction(QStringLiteral("Automatisk område"), this, [this] { AutomatiskOmraade(); });
    meny.exec(mapToGlobal(punkt));
}
