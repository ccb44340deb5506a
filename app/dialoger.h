// Message boxes and file dialogs, behind one small interface owned by the
// window, so that the window's tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

enum class TBoksType { Feil, Advarsel, Informasjon };

// One file dialog's settings; the window keeps one per dialog, so that the
// starting folder lives as long as the window.
struct TFildialog {
    QString Tittel;
    QString Filter;        // "Beskrivelse (*.a;*.b)|*.a;*.b|…"
    QString Endelse;       // default extension without the dot, or empty
    QString Mappe;         // starting folder; empty = the dialog's default
    QString Filnavn;       // proposed file name (save dialogs)
    bool FlereFiler = false;
    bool MaaFinnes = false;         // the chosen file must exist
    bool SpoerOmOverskriving = false;
};

class TDialoger {
public:
    virtual ~TDialoger() = default;
    // A message with an OK button.
    virtual void Melding(QWidget* eier, TBoksType type, const QString& tekst) = 0;
    // A confirmation with OK and Cancel; true for OK.
    virtual bool Bekreft(QWidget* eier, const QString& tekst) = 0;
    // The chosen files; empty when cancelled.
    virtual QStringList Aapne(QWidget* eier, const TFildialog& dialog) = 0;
    // The chosen path; empty when cancelled.
    virtual QString Lagre(QWidget* eier, const TFildialog& dialog) = 0;
};

// The platform's own boxes and dialogs.
class TQtDialoger final : public TDialoger {
public:
    void Melding(QWidget* eier, TBoksType type, const QString& tekst) override;
    bool Bekreft(QWidget* eier, const QString& tekst) override;
    QStringList Aapne(QWidget* eier, const TFildialog& dialog) override;
    QString Lagre(QWidget* eier, const TFildialog& dialog) override;
};

// "A (*.a)|*.a|B (*.*)|*.*" as Qt's ";;"-separated name filters.
QString QtFilter(const QString& filter);
