// Runs the test class named by the first argument (all of them without
// one); the remaining arguments go to Qt Test.
#include "testregister.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <iostream>

std::vector<TTestklasse>& Testklasser()
{
    static std::vector<TTestklasse> klasser;
    return klasser;
}

int main(int argc, char* argv[])
{
    // Without a runtime folder Qt makes one under the temporary folder and
    // leaves it there; the tests give it one that goes with them.
    QTemporaryDir kjoretidsmappe(QDir::temp().filePath(QStringLiteral("kjernfin-kjoretid-XXXXXX")));
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && kjoretidsmappe.isValid()) {
        qputenv("XDG_RUNTIME_DIR", kjoretidsmappe.path().toUtf8());
    }
#ifdef _WIN32
    // Qt Test on Windows reports to the debugger, not to standard output,
    // when no console is attached (as under ctest).
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
#endif
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    std::string valgt;
    std::vector<char*> videre{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (valgt.empty() && argv[i][0] != '-') {
            valgt = argv[i];
        } else {
            videre.push_back(argv[i]);
        }
    }
    int feil = 0;
    bool funnet = false;
    for (const TTestklasse& k : Testklasser()) {
        if (!valgt.empty() && valgt != k.Navn) continue;
        funnet = true;
        std::unique_ptr<QObject> test = k.Lag();
        feil += QTest::qExec(test.get(), int(videre.size()), videre.data());
    }
    if (!funnet) {
        std::cerr << "Ukjent testklasse: " << valgt << "\n";
        return 2;
    }
    return feil == 0 ? 0 : 1;
}
