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

// The two measurements of one core wound with two numbers of turns, from
// which the leads' inductance is found.
struct TToViklinger {
    QString Fil1;
    QString Fil2;
    int N1 = 1;
    int N2 = 2;
    QString Mappe;  // where the file choosers start
};

class TDialoger {
public:
    virtual ~TDialoger() = default;
    // A message with an OK button.
    virtual void Melding(QWidget* eier, TBoksType type, const QString& tekst) = 0;
    // A confirmation with OK and Cancel; true for OK.
    virtual bool Bekreft(QWidget* eier, const QString& tekst) = 0;
    // A question with the given buttons, the first the default; the index
    // of the button chosen, -1 when the box was closed without a choice.
    virtual int Velg(QWidget* eier, const QString& tekst, const QStringList& knapper) = 0;
    // The chosen files; empty when cancelled.
    virtual QStringList Aapne(QWidget* eier, const TFildialog& dialog) = 0;
    // The chosen path; empty when cancelled. `filter`, when given, gets the
    // index of the file type chosen (0 for the first of the filter).
    virtual QString Lagre(QWidget* eier, const TFildialog& dialog, int* filter = nullptr) = 0;
    // The chosen folder (the dialog's title and starting folder); empty
    // when cancelled.
    virtual QString VelgMappe(QWidget* eier, const TFildialog& dialog) = 0;
    // A line of text asked for; empty when cancelled.
    virtual QString Tekst(QWidget* eier, const QString& tittel, const QString& ledetekst,
                          const QString& standard) = 0;
    // The two windings' files and turns; false when cancelled.
    virtual bool ToViklinger(QWidget* eier, TToViklinger& valg) = 0;
    // A window of formatted text (the guide, the About box) with a close
    // button.
    virtual void Vis(QWidget* eier, const QString& tittel, const QString& html) = 0;
};

// The platform's own boxes and dialogs.
class TQtDialoger final : public TDialoger {
public:
    void Melding(QWidget* eier, TBoksType type, const QString& tekst) override;
    bool Bekreft(QWidget* eier, const QString& tekst) override;
    int Velg(QWidget* eier, const QString& tekst, const QStringList& knapper) override;
    QStringList Aapne(QWidget* eier, const TFildialog& dialog) override;
    QString Lagre(QWidget* eier, const TFildialog& dialog, int* filter = nullptr) override;
    QString VelgMappe(QWidget* eier, const TFildialog& dialog) override;
    QString Tekst(QWidget* eier, const QString& tittel, const QString& ledetekst,
                  const QString& standard) override;
    bool ToViklinger(QWidget* eier, TToViklinger& valg) override;
    void Vis(QWidget* eier, const QString& tittel, const QString& html) override;
};

// The window Vis shows: the text in a scrolling browser (links open
// outside), a close button, sized for the text.
class QDialog;
QDialog* LagTekstvindu(QWidget* eier, const QString& tittel, const QString& html);

// "A (*.a)|*.a|B (*.*)|*.*" as Qt's ";;"-separated name filters.
QString QtFilter(const QString& filter);
