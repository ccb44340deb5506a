// The previous core: a file of another measurement, opened over one, finds
// the core's boxes as they were typed for the measurement before. Until the
// user changes them or confirms them, the boxes are marked and the summary
// starts by saying so.
#include "mainform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString ForrigeKjerneTekst = QStringLiteral("Kjernen er den forrige: sjekk mål og N");

}  // namespace

void TMainForm::ByggForrigeKjerne(QWidget* panel, QBoxLayout* rad)
{
    BekreftKjerneKnapp = new QPushButton(QStringLiteral("Kjernen stemmer"), panel);
    rad->addWidget(BekreftKjerneKnapp);
    connect(BekreftKjerneKnapp, &QPushButton::clicked, this, [this] {
        SettForrigeKjerne(false);
        Analyser();
    });
    BekreftKjerneKnapp->setToolTip(QStringLiteral(
        "Målene og N er skrevet for målingen før denne. Stemmer de for denne kjernen også, "
        "bekreft dem her; ellers skriv inn de riktige."));
    BekreftKjerneKnapp->hide();
    // A change by the user is an answer; the program's own filling of the
    // boxes (a standard core's dimensions, an archive entry) is not.
    for (QLineEdit* boks : {OdEdit, IdEdit, HEdit, NEdit}) {
        connect(boks, &QLineEdit::textEdited, this, [this] { SettForrigeKjerne(false); });
    }
    connect(KjerneListe, &QComboBox::activated, this, [this] { SettForrigeKjerne(false); });
}

void TMainForm::SettForrigeKjerne(bool forrige)
{
    if (ForrigeKjerne == forrige) return;
    ForrigeKjerne = forrige;
    BekreftKjerneKnapp->setVisible(forrige);
    for (QLineEdit* boks : {OdEdit, IdEdit, HEdit, NEdit}) {
        boks->setProperty("forrige", forrige);
        boks->setStyleSheet(Boksstil(boks));
        boks->setToolTip(forrige ? ForrigeKjerneTekst + QLatin1Char('.') : QString());
    }
    KjerneListe->setStyleSheet(forrige ? QStringLiteral("QComboBox { background: rgb(255, 236, 160); }")
                                       : QString());
    // The marks of unusable values come back with their reasons.
    if (!forrige) {
        for (QLineEdit* boks : {OdEdit, IdEdit, HEdit, NEdit}) boks->setProperty("ugyldig", false);
        MarkerInndata();
    }
}

bool TMainForm::BekreftForrigeKjerne()
{
    if (ForrigeKjerneLinje().isEmpty()) return true;
    if (!Dialog().Bekreft(this, ForrigeKjerneTekst + QStringLiteral(
                                    ".\r\n\r\nMålene og N er skrevet for målingen før denne. "
                                    "Stemmer de for denne kjernen også?"))) {
        return false;
    }
    SettForrigeKjerne(false);
    Analyser();
    return true;
}

QString TMainForm::Boksstil(const QLineEdit* boks)
{
    const bool ugyldig = boks->property("ugyldig").toBool();
    const bool forrige = boks->property("forrige").toBool();
    if (!ugyldig && !forrige) return {};
    return QStringLiteral("QLineEdit {") +
           (ugyldig ? QStringLiteral(" border: 2px solid rgb(210, 0, 0);") : QString()) +
           (forrige ? QStringLiteral(" background: rgb(255, 236, 160);") : QString()) + QStringLiteral(" }");
}

QString TMainForm::ForrigeKjerneLinje() const
{
    // With unknown dimensions the boxes are not used.
    if (!ForrigeKjerne || Punkter.empty() || UkjenteMaalBoks->isChecked()) return {};
    return ForrigeKjerneTekst;
}
