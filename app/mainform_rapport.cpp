// The report to keep: one PDF with the summary, the core and its inputs, the
// results table and the three charts, and the results as CSV beside it; and
// the title line of saved chart pictures.
#include "mainform.h"

#include "filer.h"
#include "graf.h"
#include "kjernetekst.h"
#include "rapport.h"
#include "tekst.h"
#include "versjon.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>

namespace {

// The table's header and rows as text.
void TabellTekster(const QTableWidget* t, std::vector<std::string>& overskrifter,
                   std::vector<std::vector<std::string>>& rader)
{
    overskrifter.clear();
    rader.clear();
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* h = t->horizontalHeaderItem(c);
        overskrifter.push_back(h ? U(h->text()) : std::string());
    }
    for (int r = 0; r < t->rowCount(); ++r) {
        std::vector<std::string> rad;
        bool tom = true;
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* i = t->item(r, c);
            rad.push_back(i ? U(i->text()) : std::string());
            tom = tom && rad.back().empty();
        }
        if (!tom) rader.push_back(std::move(rad));
    }
}

// Pages of points (1/72 inch) on A4 with margins of 15 mm, each with its
// number at the foot.
class TSider {
public:
    TSider(QPdfWriter& pdf, QPainter& p) : Pdf_(pdf), P_(p)
    {
        Bredde = pdf.width();
        Hoyde = pdf.height() - Fot;
    }
    // The number of the page under way, at its foot.
    void Sidetall()
    {
        const QFont forrige = P_.font();
        QFont f = forrige;
        f.setPointSizeF(7);
        P_.setFont(f);
        P_.drawText(QRectF(0, Hoyde + 4, Bredde, Fot - 4), Qt::AlignHCenter | Qt::AlignBottom,
                    QStringLiteral("Side %1").arg(Side));
        P_.setFont(forrige);
    }
    // Room for `h` more points on this page, else a new page.
    void Plass(double h)
    {
        if (Y + h > Hoyde) NySide();
    }
    void NySide()
    {
        Sidetall();
        Pdf_.newPage();
        ++Side;
        Y = 0;
    }
    // A paragraph of text wrapped to the page width.
    void Avsnitt(const QString& tekst, const QFont& font, double etter = 4)
    {
        P_.setFont(font);
        const QRectF r = P_.boundingRect(QRectF(0, 0, Bredde, 1e6), Qt::TextWordWrap, tekst);
        Plass(r.height());
        P_.drawText(QRectF(0, Y, Bredde, r.height()), Qt::TextWordWrap, tekst);
        Y += r.height() + etter;
    }
    double Bredde = 0, Hoyde = 0, Y = 0;
    int Side = 1;
    static constexpr double Fot = 14;

private:
    QPdfWriter& Pdf_;
    QPainter& P_;
};

}  // namespace

QString TMainForm::Bildetittel() const
{
    const QString beste =
        (!Resultater.empty() && Resultater[0].Material && !std::isnan(Resultater[0].Feil))
            ? Q(Resultater[0].Material->Navn)
            : QString();
    return Q(::Bildetittel(U(Kildetekst), U(KjerneTekstNaa()), U(beste)));
}

void TMainForm::LagreRapport()
{
    if (Punkter.empty()) {
        Dialog().Melding(this, TBoksType::Informasjon, QStringLiteral("Ingen måling å lage rapport av."));
        return;
    }
    RapportDialog.Tittel = QStringLiteral("Lagre rapport");
    RapportDialog.Filter = QStringLiteral(
        "PDF-rapport (*.pdf)|*.pdf|PDF-rapport og resultattabellen som CSV (*.csv)|*.csv");
    RapportDialog.Endelse = QStringLiteral("pdf");
    RapportDialog.SpoerOmOverskriving = true;
    RapportDialog.Filnavn = QStringLiteral("kjernfin_rapport_") + Tid("yyyyMMdd_HHmm") + QStringLiteral(".pdf");
    TFildialog dialog = RapportDialog;
    if (dialog.Mappe.isEmpty()) dialog.Mappe = MaalingLagreDialog.Mappe;
    if (dialog.Mappe.isEmpty()) dialog.Mappe = MaalingAapneDialog.Mappe;
    if (dialog.Mappe.isEmpty()) {
        dialog.Mappe = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    int type = 0;
    const QString sti = Dialog().Lagre(this, dialog, &type);
    if (sti.isEmpty()) return;
    const QFileInfo info(sti);
    RapportDialog.Mappe = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
    // The second type, or a name ending in .csv, writes both files: the PDF
    // and the CSV of the same name side by side, whatever extension was typed.
    const QString endelse = info.suffix().toLower();
    const bool csv = type == 1 || endelse == QStringLiteral("csv");
    const QString base = (endelse == QStringLiteral("csv") || endelse == QStringLiteral("pdf"))
                             ? info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
                             : info.absoluteFilePath();
    const QString pdf = base + QStringLiteral(".pdf");
    const QString csvSti = csv ? base + QStringLiteral(".csv") : QString();
    QString feil;
    if (!SkrivRapport(pdf, csvSti, feil)) {
        Dialog().Melding(this, TBoksType::Feil, feil);
        return;
    }
    VisStatus(QStringLiteral("Rapport lagret i ") + QDir::toNativeSeparators(pdf) +
              (csv ? QStringLiteral(" og ") + QDir::toNativeSeparators(csvSti) : QString()));
}

bool TMainForm::SkrivRapport(const QString& pdfSti, const QString& csvSti, QString& feil)
{
    std::vector<std::string> overskrifter;
    std::vector<std::vector<std::string>> rader;
    TabellTekster(Resultattabell, overskrifter, rader);

    // The system's reason in the user's words, where a file cannot be written.
    std::string skrivefeil;
    if (!csvSti.isEmpty() &&
        !SkrivHeleFilen(Sti(csvSti), ResultatfilCsv(U(Kildetekst), U(KjerneTekstNaa()), overskrifter, rader),
                        skrivefeil)) {
        feil = QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(csvSti) + QStringLiteral(": ") +
               Q(skrivefeil);
        return false;
    }
    if (!KanSkrives(Sti(pdfSti), skrivefeil)) {
        feil = QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(pdfSti) + QStringLiteral(": ") +
               Q(skrivefeil);
        return false;
    }

    QPdfWriter pdf(pdfSti);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(72);
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Kjernfin – rapport"));
    pdf.setCreator(QStringLiteral("Kjernfin ") + QString::fromUtf8(KjernfinVersjon));
    QCPPainter p;  // a QPainter that the charts can draw on too
    if (!p.begin(&pdf)) {
        feil = QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(pdfSti) +
               QStringLiteral(": filen kan ikke skrives.");
        return false;
    }
    TSider s(pdf, p);
    // No ligatures: the report's text reads back and copies as typed.
    QFont grunn = font();
    grunn.setStyleStrategy(QFont::PreferNoShaping);
    QFont tittel = grunn;
    tittel.setPointSizeF(16);
    tittel.setBold(true);
    QFont overskrift = grunn;
    overskrift.setPointSizeF(11);
    overskrift.setBold(true);
    QFont brodtekst = grunn;
    brodtekst.setPointSizeF(9);
    QFont liten = grunn;
    liten.setPointSizeF(7);

    s.Avsnitt(QStringLiteral("Kjernfin – rapport"), tittel, 2);
    s.Avsnitt(Naa().toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral(" – ") + Bildetittel(),
              brodtekst, 10);

    s.Avsnitt(QStringLiteral("Sammendrag"), overskrift);
    for (const QString& linje : Sammendrag->toPlainText().split(QLatin1Char('\n'))) {
        if (!linje.trimmed().isEmpty()) s.Avsnitt(linje, brodtekst, 3);
    }
    s.Y += 6;

    s.Avsnitt(QStringLiteral("Kjerne og inndata"), overskrift);
    p.setFont(brodtekst);
    const double linjeh = p.fontMetrics().height() + 2;
    std::vector<std::pair<std::string, std::string>> inndata = RapportInndata(Oppsett, U(KjerneTekstNaa()));
    // Both windings, when the answer is theirs together.
    if (ParSvar && ParSvar->Brukt) {
        inndata.insert(inndata.begin() + 1,
                       {"Viklinger", U(Kildetekst) + ", N = " + std::to_string(ParSvar->N1) + "; " +
                                         U(AndreKildetekst) + ", N = " + std::to_string(ParSvar->N2)});
    }
    for (const auto& [navn, verdi] : inndata) {
        s.Plass(linjeh);
        p.drawText(QRectF(0, s.Y, 150, linjeh), Qt::AlignLeft | Qt::AlignVCenter, Q(navn));
        p.drawText(QRectF(150, s.Y, s.Bredde - 150, linjeh), Qt::AlignLeft | Qt::AlignVCenter, Q(verdi));
        s.Y += linjeh;
    }
    s.Y += 10;

    // The results table: every column as wide as its widest text, the last
    // ("Merknad") takes what is left of the page and wraps its texts.
    s.Avsnitt(QStringLiteral("Resultater"), overskrift);
    QFont fetListen = liten;
    fetListen.setBold(true);
    const QFontMetricsF fm(liten, &pdf);
    const QFontMetricsF fmFet(fetListen, &pdf);
    std::vector<double> bredder(overskrifter.size(), 0.0);
    double sum = 0;
    for (std::size_t c = 0; c + 1 < overskrifter.size(); ++c) {
        double b = fmFet.horizontalAdvance(Q(overskrifter[c]));
        for (const auto& r : rader) b = std::max(b, fm.horizontalAdvance(Q(r[c])));
        bredder[c] = b + 8;
        sum += bredder[c];
    }
    const double minSiste = 60;
    if (sum + minSiste > s.Bredde) {
        for (double& b : bredder) b *= (s.Bredde - minSiste) / sum;
        sum = s.Bredde - minSiste;
    }
    if (!bredder.empty()) bredder.back() = s.Bredde - sum;
    p.setFont(liten);
    const double radh = p.fontMetrics().height() + 3;
    // The height of a row: one line, or the lines of its wrapped remark.
    const auto radhoyde = [&](const std::vector<std::string>& celler) {
        if (celler.size() < bredder.size() || bredder.empty()) return radh;
        const QRectF r = p.boundingRect(QRectF(0, 0, bredder.back() - 4, 1e6), Qt::TextWordWrap,
                                        Q(celler[bredder.size() - 1]));
        return std::max(radh, r.height() + 3);
    };
    const auto tegnRad = [&](const std::vector<std::string>& celler, bool fet) {
        QFont f = liten;
        f.setBold(fet);
        p.setFont(f);
        const double h = radhoyde(celler);
        s.Plass(h);
        double x = 0;
        for (std::size_t c = 0; c < celler.size() && c < bredder.size(); ++c) {
            const bool siste = c + 1 == bredder.size();
            const QString t = siste ? Q(celler[c])
                                    : p.fontMetrics().elidedText(Q(celler[c]), Qt::ElideRight,
                                                                 static_cast<int>(bredder[c]) - 4);
            p.drawText(QRectF(x + 2, s.Y, bredder[c] - 4, h),
                       Qt::AlignLeft | (siste ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter), t);
            x += bredder[c];
        }
        s.Y += h;
        p.setPen(QPen(QColor(200, 200, 200), 0.5));
        p.drawLine(QPointF(0, s.Y), QPointF(s.Bredde, s.Y));
        p.setPen(Qt::black);
    };
    tegnRad(overskrifter, true);
    for (const auto& r : rader) {
        p.setFont(liten);
        if (s.Y + radhoyde(r) > s.Hoyde) {
            s.NySide();
            tegnRad(overskrifter, true);
        }
        tegnRad(r, false);
    }

    // The three charts, two to a page, each titled with its name; the page
    // carries the measurement's title line once.
    s.NySide();
    s.Avsnitt(Bildetittel(), brodtekst, 6);
    const double grafh = (s.Hoyde - s.Y - 20) / 2;
    int paaSiden = 0;
    int nr = 0;
    for (TGraf* g : {ImpedansGraf, PermeabilitetGraf, TapsGraf}) {
        if (paaSiden == 2) {
            s.NySide();
            s.Avsnitt(Bildetittel(), brodtekst, 6);
            paaSiden = 0;
        }
        const QString forrige = g->Tittel();
        g->SettTittel(Grafsider->tabText(nr++));
        p.save();
        p.translate(0, s.Y);
        g->toPainter(&p, static_cast<int>(s.Bredde), static_cast<int>(grafh));
        p.restore();
        g->SettTittel(forrige);
        g->replot(QCustomPlot::rpQueuedReplot);
        s.Y += grafh + 20;
        ++paaSiden;
    }
    s.Sidetall();
    if (!p.end()) {
        feil = QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(pdfSti) + QLatin1Char('.');
        return false;
    }
    return true;
}
