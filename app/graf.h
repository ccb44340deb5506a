// One chart of the result panel: logarithmic axes with fixed marks, line
// series filled from the chart data, the legend below the plot, and the
// user's tools: wheel zoom, drag to pan, double-click back to the automatic
// range, a readout under the mouse, saving and copying the picture.
#pragma once

#include "grafdata.h"

#include <qcustomplot.h>

#include <memory>
#include <vector>

class TDialoger;

class TGraf : public QCustomPlot {
    Q_OBJECT

public:
    TGraf(const QString& venstreTittel, int legendekolonner, std::shared_ptr<TDialoger> dialoger,
          QWidget* parent = nullptr);

    // Adds series `nr` (TSerieNr) with its colour, line and creation title.
    void LeggTilSerie(int nr);
    // Puts the chart data of this chart's series in, then the automatic range.
    void Fyll(const TGrafData& data);
    // The automatic range of the data, as after a fill.
    void AutomatiskOmraade();

    QCPGraph* Serie(int nr) const;
    // Draws at once, also while the chart is hidden.
    void TegnNaa();
    QSize sizeHint() const override { return {600, 400}; }
    QSize minimumSizeHint() const override { return {200, 150}; }
    QString Avlesning() const { return Avlesning_->text(); }
    // The readout text for a point of the plot area (pixels).
    QString AvlesningVed(const QPointF& punkt) const;
    // Writes the chart as PNG; false with the reason on failure.
    bool LagrePng(const QString& sti, QString& feil);

protected:
    void showEvent(QShowEvent* hendelse) override;
    void resizeEvent(QResizeEvent* hendelse) override;
    void mouseDoubleClickEvent(QMouseEvent* hendelse) override;
    void mouseMoveEvent(QMouseEvent* hendelse) override;
    void leaveEvent(QEvent* hendelse) override;

private:
    void VisMeny(const QPoint& punkt);

    std::shared_ptr<TDialoger> Dialoger_;
    std::vector<std::pair<int, QCPGraph*>> Serier_;
    QCPItemText* Avlesning_ = nullptr;
    QString Enhet_;
    bool Utdatert_ = false;  // new data not yet drawn while hidden
};
