// "Importer mappe …" in the archive's window: the folder is chosen, its rows
// read by the core (LesImportmappe), and the grid (TImportDialog) lets the
// user fill them in and store them.
#include "mainform.h"

#include "importdialog.h"
#include "importmappe.h"
#include "tekst.h"

#include <QDir>

// Lets the user pick a folder, reads it into rows and hands them to a grid window that lives on
// after this method has returned. The outcome therefore comes back through the Lagret signal,
// which refreshes the archive list and reports the count.
void TMainForm::ImporterMappe()
{
    ArkivImportMappeDialog.Tittel = QStringLiteral("Importer mappe med Touchstone-filer");
    const QString valgt = Dialog().VelgMappe(ArkivEier(), ArkivImportMappeDialog);
    if (valgt.isEmpty()) return;
    // Kept from here on, also when the reading below fails.
    ArkivImportMappeDialog.Mappe = valgt;
    const std::filesystem::path mappe = Sti(valgt);
    TImportmappe innhold;
    std::vector<std::string> feil;
    if (!LesImportmappe(mappe, innhold, feil)) {
        QString tekst = QStringLiteral("Kan ikke importere %1:").arg(QDir::toNativeSeparators(valgt));
        for (const std::string& l : feil) tekst += QStringLiteral("\n") + Q(l);
        Dialog().Melding(ArkivEier(), TBoksType::Feil, tekst);
        return;
    }
    // The former window was given WA_DeleteOnClose, so closing it also disposes of it before the
    // pointer is reused.
    if (ImportDialog) ImportDialog->close();
    ImportDialog = new TImportDialog(ArkivEier(), mappe, innhold, Materialer, Kjerner, ArkivSti(), Dialog(),
                                     [this] { return U(Naa().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); });
    ImportDialog->setAttribute(Qt::WA_DeleteOnClose);
    ImportDialog->setWindowModality(Qt::WindowModal);
    // The folder name is captured by value because the signal comes after this method has ended.
    connect(ImportDialog, &TImportDialog::Lagret, this, [this, valgt](int antall) {
        OppdaterArkivliste();
        VisStatus(QStringLiteral("%1 kjerner importert fra %2 til arkivet.")
                      .arg(antall)
                      .arg(QDir::toNativeSeparators(valgt)));
    });
    ImportDialog->show();
}
