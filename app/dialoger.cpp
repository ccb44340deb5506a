#include "dialoger.h"

#include <QFileDialog>
#include <QMessageBox>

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

QStringList TQtDialoger::Aapne(QWidget* eier, const TFildialog& valg)
{
    QFileDialog d(eier);
    Forbered(d, valg);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(valg.FlereFiler ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles();
}

QString TQtDialoger::Lagre(QWidget* eier, const TFildialog& valg)
{
    QFileDialog d(eier);
    Forbered(d, valg);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, !valg.SpoerOmOverskriving);
    if (d.exec() != QDialog::Accepted) return {};
    const QStringList valgt = d.selectedFiles();
    return valgt.isEmpty() ? QString() : valgt.first();
}
