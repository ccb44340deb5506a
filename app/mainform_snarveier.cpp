// The guide's table of shortcuts: every menu entry with a key of its own,
// read from the menus themselves, and the keys that belong to a control.
#include "mainform.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// The entries of a menu and its submenus that have a key, as "key – menu →
// entry" rows.
void Menyrader(const QMenu* meny, const QString& sti, QStringList& rader)
{
    for (const QAction* a : meny->actions()) {
        const QString tekst = QString(a->text()).remove(QLatin1Char('&'));
        if (a->menu()) {
            Menyrader(a->menu(), sti + tekst + QStringLiteral(" → "), rader);
        } else if (!a->shortcut().isEmpty()) {
            rader << QStringLiteral("<tr><td><b>") + a->shortcut().toString(QKeySequence::NativeText) +
                         QStringLiteral("</b></td><td>") + (sti + tekst).toHtmlEscaped() +
                         QStringLiteral("</td></tr>");
        }
    }
}

}  // namespace

QString TMainForm::SnarveierHtml() const
{
    QStringList rader;
    for (const QAction* a : menuBar()->actions()) {
        if (!a->menu()) continue;
        Menyrader(a->menu(), QString(a->text()).remove(QLatin1Char('&')) + QStringLiteral(" → "), rader);
    }
    const auto rad = [](const QKeySequence& tast, const QString& hva) {
        return QStringLiteral("<tr><td><b>") + tast.toString(QKeySequence::NativeText) +
               QStringLiteral("</b></td><td>") + hva + QStringLiteral("</td></tr>");
    };
    rader << rad(QKeySequence::Copy, QStringLiteral("kopier valgte rader i resultattabellen (med overskriften)"))
          << rad(QKeySequence::Paste, QStringLiteral("lim inn frekvens, R og X i tabellen på <i>Skriv inn</i>"))
          << QStringLiteral("<tr><td><b>Shift</b></td><td>hold inne når du slipper filer på vinduet: de "
                            "legges til målingen i stedet for å erstatte den</td></tr>")
          << QStringLiteral("<tr><td><b>Alt</b></td><td>med den understrekede bokstaven: menyene og "
                            "deres valg</td></tr>");
    return QStringLiteral("<h2>Snarveier</h2><table cellspacing=\"0\" cellpadding=\"3\">") + rader.join(QString()) +
           QStringLiteral("</table>");
}
