#include "dialoger.h"

#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

QString QtFilter(const QString& filter)
{
    // Pairs of description and pattern; the description already names the
    // patterns, which is what Qt's dialog filters on.
    const QStringList deler = filter.split(QLatin1Char('|'));
    QStringList filtre;
    for (int i = 0; i + 1 < deler.size(); i += 2) {
        QString beskrivelse = deler[i];
        const QString monster = QString(deler[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const int parentes = beskrivelse.lastIndexOf(QLatin1Char('('));
        if (parentes >= 0) beskrivelse = beskrivelse.left(parentes).trimmed();
        filtre << beskrivelse + QStringLiteral(" (") + monster + QLatin1Char(')');
    }
    return filtre.join(QStringLiteral(";;"));
}

namespace {

void Forbered(QFileDialog& d, const TFildialog& valg)
{
    d.setWindowTitle(valg.Tittel);
    d.setNameFilter(QtFilter(valg.Filter));
    if (!valg.Mappe.isEmpty()) d.setDirectory(valg.Mappe);
    if (!valg.Endelse.isEmpty()) d.setDefaultSuffix(valg.Endelse);
    if (!valg.Filnavn.isEmpty()) d.selectFile(valg.Filnavn);
}

}  // namespace

void TQtDialoger::Melding(QWidget* eier, TBoksType type, const QString& tekst)
{
    const QString tittel = QStringLiteral("Kjernfin");
    switch (type) {
    case TBoksType::Feil: QMessageBox::critical(eier, tittel, tekst); break;
    case TBoksType::Advarsel: QMessageBox::warning(eier, tittel, tekst); break;
    case TBoksType::Informasjon: QMessageBox::information(eier, tittel, tekst); break;
    }
}

bool TQtDialoger::Bekreft(QWidget* eier, const QString& tekst)
{
    return QMessageBox::question(eier, QStringLiteral("Kjernfin"), tekst,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

int TQtDialoger::Velg(QWidget* eier, const QString& tekst, const QStringList& knapper)
{
    QMessageBox boks(QMessageBox::Question, QStringLiteral("Kjernfin"), tekst, QMessageBox::NoButton,
                     eier);
    std::vector<QPushButton*> liste;
    for (const QString& k : knapper) liste.push_back(boks.addButton(k, QMessageBox::ActionRole));
    if (!liste.empty()) boks.setDefaultButton(liste.front());
    // Escape and the title bar's close button answer as the last button.
    if (!liste.empty()) boks.setEscapeButton(liste.back());
    boks.exec();
    const auto valgt = std::find(liste.begin(), liste.end(), boks.clickedButton());
    return valgt == liste.end() ? -1 : static_cast<int>(valgt - liste.begin());
}

QStringList TQtDialoger::Aapne(QWidget* eier, const TFildialog& valg)
{
    QFileDialog d(eier);
    Forbered(d, valg);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(valg.FlereFiler ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles();
}

QString TQtDialoger::VelgMappe(QWidget* eier, const TFildialog& valg)
{
    QFileDialog d(eier);
    d.setWindowTitle(valg.Tittel);
    if (!valg.Mappe.isEmpty()) d.setDirectory(valg.Mappe);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().front();
}

QString TQtDialoger::Lagre(QWidget* eier, const TFildialog& valg, int* filter)
{
    QFileDialog d(eier);
    Forbered(d, valg);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, !valg.SpoerOmOverskriving);
    // A name typed without an extension gets the chosen type's.
    const QStringList filtre = QtFilter(valg.Filter).split(QStringLiteral(";;"));
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString& f) {
        static const QRegularExpression endelse(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
        const QRegularExpressionMatch m = endelse.match(f);
        // A type of no extension (a folder, "*") adds none.
        d.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QString());
    });
    if (d.exec() != QDialog::Accepted) return {};
    if (filter) *filter = std::max<int>(0, static_cast<int>(filtre.indexOf(d.selectedNameFilter())));
    const QStringList valgt = d.selectedFiles();
    return valgt.isEmpty() ? QString() : valgt.first();
}

QString TQtDialoger::Tekst(QWidget* eier, const QString& tittel, const QString& ledetekst,
                           const QString& standard)
{
    bool ok = false;
    const QString svar =
        QInputDialog::getText(eier, tittel, ledetekst, QLineEdit::Normal, standard, &ok);
    return ok ? svar.trimmed() : QString();
}

QDialog* LagTekstvindu(QWidget* eier, const QString& tittel, const QString& html)
{
    auto* d = new QDialog(eier);
    d->setWindowTitle(tittel);
    auto* lag = new QVBoxLayout(d);
    auto* tekst = new QTextBrowser(d);
    tekst->setOpenExternalLinks(true);
    tekst->setHtml(html);
    lag->addWidget(tekst, 1);
    auto* knapper = new QDialogButtonBox(QDialogButtonBox::Close, d);
    knapper->button(QDialogButtonBox::Close)->setText(QStringLiteral("Lukk"));
    QObject::connect(knapper, &QDialogButtonBox::rejected, d, &QDialog::reject);
    lag->addWidget(knapper);
    // Wide enough for the lines, as tall as the text up to most of the screen
    // (measured on a copy laid out at that width).
    const int bredde = std::max(480, tekst->fontMetrics().averageCharWidth() * 80);
    QTextDocument maal;
    maal.setDefaultFont(tekst->font());
    maal.setHtml(html);
    maal.setTextWidth(bredde);
    const int hoyde = static_cast<int>(maal.size().height()) + 90;
    int maks = 700;
    if (const QScreen* s = d->screen()) maks = s->availableGeometry().height() * 4 / 5;
    d->resize(bredde + 40, std::min(hoyde, maks));
    return d;
}

void TQtDialoger::Vis(QWidget* eier, const QString& tittel, const QString& html)
{
    QDialog* d = LagTekstvindu(eier, tittel, html);
    d->exec();
    delete d;
}

bool TQtDialoger::ToViklinger(QWidget* eier, TToViklinger& valg)
{
    QDialog d(eier);
    d.setWindowTitle(QStringLiteral("Mål Ls fra to viklinger"));
    auto* skjema = new QFormLayout(&d);
    skjema->addRow(new QLabel(QStringLiteral(
        "Samme kjerne målt med to antall vindinger, i samme fikstur og med samme målemåte.")));
    QLineEdit* filer[2];
    QSpinBox* vindinger[2];
    const QString filtre = QtFilter(QStringLiteral("Touchstone (*.s1p;*.s2p)|*.s1p;*.s2p|Alle filer (*.*)|*.*"));
    for (int i = 0; i < 2; ++i) {
        auto* rad = new QHBoxLayout;
        filer[i] = new QLineEdit(i == 0 ? valg.Fil1 : valg.Fil2);
        auto* velg = new QPushButton(QStringLiteral("…"));
        QObject::connect(velg, &QPushButton::clicked, &d, [&, i] {
            const QString f = QFileDialog::getOpenFileName(&d, QStringLiteral("Velg måling"),
                                                           valg.Mappe, filtre);
            if (!f.isEmpty()) filer[i]->setText(f);
        });
        rad->addWidget(filer[i], 1);
        rad->addWidget(velg);
        skjema->addRow(QStringLiteral("Måling %1").arg(i + 1), rad);
        vindinger[i] = new QSpinBox;
        vindinger[i]->setRange(1, 999);
        vindinger[i]->setValue(i == 0 ? valg.N1 : valg.N2);
        skjema->addRow(QStringLiteral("Vindinger N%1").arg(i + 1), vindinger[i]);
    }
    auto* knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(knapper, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knapper, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    skjema->addRow(knapper);
    d.resize(560, d.sizeHint().height());
    if (d.exec() != QDialog::Accepted) return false;
    valg.Fil1 = filer[0]->text().trimmed();
    valg.Fil2 = filer[1]->text().trimmed();
    valg.N1 = vindinger[0]->value();
    valg.N2 = vindinger[1]->value();
    return true;
}
