// One chart of the result panel: logarithmic axes with fixed marks, line
// series filled from the chart data, the legend below the plot, and the
// user's tools: wheel zoom, drag to pan, double-click back to the automatic
// range, a readout under the mouse, saving and copying the picture.
#pragma once

#include "grafdata.h"

#include <qcustomplot.h>

#include <functional>
#include <memory>
#include <vector>

class TDialoger;

// A band drawn behind the series: the area between two curves, named in
// the legend.
struct TGrafBaand {
    QString Navn;
    QColor Farge;
    std::vector<double> X;    // MHz
    std::vector<double> Fra;  // lower edge
    std::vector<double> Til;  // upper edge
};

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
    // Replaces the bands behind the series (none: empty); the range stays
    // that of the series.
    void SettBaand(const std::vector<TGrafBaand>& baand);
    int AntBaand() const { return static_cast<int>(Baand_.size()); }
    // The edges of band `i`: its lower and its upper curve.
    QCPGraph* BaandKant(int i, bool over) const;
    // Draws at once, also while the chart is hidden.
    void TegnNaa();
    QSize sizeHint() const override { return {600, 400}; }
    QSize minimumSizeHint() const override { return {200, 150}; }
    QString Avlesning() const { return Avlesning_->text(); }
    // The readout text for a point of the plot area (pixels).
    QString AvlesningVed(const QPointF& punkt) const;
    // Writes the chart as PNG with the picture's title line; false with the
    // reason on failure.
    bool LagrePng(const QString& sti, QString& feil);
    // The title line a saved or copied picture carries (file, core, best
    // match), asked for when the picture is made.
    void SettBildetittel(std::function<QString()> tittel) { BildeTittel_ = std::move(tittel); }
    // The title line drawn above the plot (empty in the window).
    void SettTittel(const QString& tittel);
    QString Tittel() const { return Tittel_->text(); }
    QCPItemText* AvlesningElement() const { return Avlesning_; }
    static bool MorkPalett(const QPalette& p);

protected:
    void showEvent(QShowEvent* hendelse) override;
    void resizeEvent(QResizeEvent* hendelse) override;
    void mouseDoubleClickEvent(QMouseEvent* hendelse) override;
    void mouseMoveEvent(QMouseEvent* hendelse) override;
    void leaveEvent(QEvent* hendelse) override;
    void changeEvent(QEvent* hendelse) override;

private:
    void VisMeny(const QPoint& punkt);
    void Farger();
    QPen Penn(int nr) const;

    std::shared_ptr<TDialoger> Dialoger_;
    std::vector<std::pair<int, QCPGraph*>> Serier_;
    std::vector<std::pair<QCPGraph*, QCPGraph*>> Baand_;  // lower, upper
    QCPItemText* Avlesning_ = nullptr;
    QCPTextElement* Tittel_ = nullptr;
    std::function<QString()> BildeTittel_;
    QString Enhet_;
    bool Utdatert_ = false;  // new data not yet drawn while hidden
};
