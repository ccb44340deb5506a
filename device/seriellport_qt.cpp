#include "seriellport_qt.h"

#include "plattform.h"
#include "portfeil.h"

#include <QtCore/QCoreApplication>
#include <QtSerialPort/QSerialPort>
#include <QtSerialPort/QSerialPortInfo>

namespace {

constexpr int LeseventMs = 200;
constexpr int SkriveventMs = 1000;

// Fallback when the system left no code behind: the system's nearest code
// for Qt's own error class.
int KodeForQtFeil(QSerialPort::SerialPortError feil)
{
    switch (feil) {
    case QSerialPort::DeviceNotFoundError: return SystemkodeFor(TPortfeil::IkkeFunnet);
    case QSerialPort::PermissionError: return SystemkodeFor(TPortfeil::IngenTilgang);
    case QSerialPort::OpenError: return SystemkodeFor(TPortfeil::Opptatt);
    default: return SystemkodeFor(TPortfeil::Annen);
    }
}

class TQtSeriellPort final : public TSeriellPort {
public:
    bool Aapne(const std::string& sti) override
    {
        Lukk();
        Feil = 0;
        Port.setPortName(QString::fromStdString(sti));
        NullstillSystemfeil();
        if (Port.open(QIODevice::ReadWrite)) return true;
        Feil = SisteSystemfeil();
        // Qt's own class of the failure wins where it has one: the system's
        // code may be left over from a step before (a lock file looked
        // for), where Qt knows the port is held or missing.
        const auto qt = Port.error();
        const int qtKode = KodeForQtFeil(qt);
        if (Feil == 0 || (qt != QSerialPort::UnknownError && PortfeilFraKode(Feil) != PortfeilFraKode(qtKode))) {
            Feil = qtKode;
        }
        return false;
    }

    int SisteFeil() const override { return Feil; }

    bool ErAapen() const override { return Port.isOpen(); }

    void Konfigurer() override
    {
        // The results are not looked at: a pseudo-terminal, for one, refuses
        // DTR and RTS, and the link works all the same.
        Port.setReadBufferSize(65536);
        Port.setBaudRate(115200);
        Port.setDataBits(QSerialPort::Data8);
        Port.setParity(QSerialPort::NoParity);
        Port.setStopBits(QSerialPort::OneStop);
        Port.setFlowControl(QSerialPort::NoFlowControl);
        Port.setDataTerminalReady(true);
        Port.setRequestToSend(true);
        Port.clearError();
    }

    bool Skriv(const std::uint8_t* data, std::size_t antall, std::size_t& skrevet) override
    {
        skrevet = 0;
        if (!Port.isOpen()) return false;
        const qint64 n = Port.write(reinterpret_cast<const char*>(data), qint64(antall));
        if (n < 0) return false;
        const std::int64_t frist = Millisekunder() + SkriveventMs;
        while (Port.bytesToWrite() > 0) {
            const std::int64_t igjen = frist - Millisekunder();
            if (igjen <= 0 || !Port.waitForBytesWritten(int(igjen))) break;
        }
        const qint64 ventende = Port.bytesToWrite();
        skrevet = std::size_t(n - ventende);
        if (ventende > 0) {
            // What did not go out within the time-out is not sent later.
            Port.clear(QSerialPort::Output);
            return false;
        }
        return n == qint64(antall);
    }

    bool Les(std::uint8_t* buffer, std::size_t maks, std::size_t& lest) override
    {
        lest = 0;
        if (!Port.isOpen()) return false;
        if (Port.bytesAvailable() == 0 && !Port.waitForReadyRead(LeseventMs)) {
            // Nothing arrived: a plain time-out, unless the port broke.
            return !PortFeilet();
        }
        const qint64 n = Port.read(reinterpret_cast<char*>(buffer), qint64(maks));
        if (n < 0) return false;
        lest = std::size_t(n);
        return true;
    }

    void Toem(bool mottak, bool sending) override
    {
        if (!Port.isOpen()) return;
        if (mottak && sending) {
            Port.clear(QSerialPort::AllDirections);
        } else if (mottak) {
            Port.clear(QSerialPort::Input);
        } else if (sending) {
            Port.clear(QSerialPort::Output);
        }
    }

    void Lukk() override
    {
        if (Port.isOpen()) Port.close();
    }

    bool Finnes() override
    {
        // A look without waiting: what has arrived goes into the port's own
        // buffer for the next Les; a device that went away leaves the port
        // in error (a hang-up reads as a failed read).
        if (!Port.isOpen()) return false;
        if (Port.bytesAvailable() == 0) Port.waitForReadyRead(0);
        return !PortFeilet();
    }

private:
    bool PortFeilet()
    {
        const auto feil = Port.error();
        if (feil == QSerialPort::NoError || feil == QSerialPort::TimeoutError) {
            Port.clearError();
            return false;
        }
        return true;
    }

    QSerialPort Port;
    int Feil = 0;
};

}  // namespace

std::unique_ptr<TSeriellPort> LagQtSeriellPort()
{
    // QSerialPort is only used blocking (waitForReadyRead, waitForBytesWritten)
    // and works without an application object, but its socket notifiers warn
    // on a thread without an event dispatcher. A program without Qt of its
    // own (kjernfin-cli, the tests) gets a core application here, once.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char navn[] = "kjernfin";
        static char* argv[] = {navn, nullptr};
        static QCoreApplication app(argc, argv);
    }
    return std::make_unique<TQtSeriellPort>();
}

void ListComPorter(std::vector<std::string>& liste)
{
#ifdef _WIN32
    ListRegisterPorter(liste);
#else
    liste.clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString beskrivelse =
            info.description().isEmpty() ? info.systemLocation() : info.description();
        liste.push_back(info.portName().toStdString() + " (" + beskrivelse.toStdString() + ")");
    }
    SorterPortliste(liste);
#endif
}
