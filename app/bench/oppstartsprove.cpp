// Started by the start-up benchmark: "bar" shows a bare Qt main window,
// "vindu FIL" the program's main window with FIL on its command line. Both
// end as soon as their window has been painted once.
#include "mainform.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>

namespace {

// Quits the application after the first paint of the window it watches.
class TForstePaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TForstePaint vakt;
    std::unique_ptr<QMainWindow> vindu;
    if (argc >= 2 && std::strcmp(argv[1], "bar") == 0) {
        vindu = std::make_unique<QMainWindow>();
        vindu->resize(1400, 920);
    } else {
        TOppstart o;
        o.Programmappe = QApplication::applicationDirPath();
        o.Konfigmappe = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        o.Argumenter = QApplication::arguments().mid(2);
        vindu = std::make_unique<TMainForm>(std::move(o));
    }
    vindu->installEventFilter(&vakt);
    vindu->show();
    return QApplication::exec();
}
