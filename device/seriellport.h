// The serial-port service the LiteVNA link needs, as a small interface so
// that the protocol code stays plain C++. `litevna_qt` implements it with
// QSerialPort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TSeriellPort {
public:
    virtual ~TSeriellPort() = default;

    // Opens the device path for reading and writing, exclusively. On failure
    // the port stays closed and SisteFeil gives the system's error code.
    virtual bool Aapne(const std::string& sti) = 0;
    // The system's numeric error code after a failed Aapne.
    virtual int SisteFeil() const = 0;
    virtual bool ErAapen() const = 0;
    // Driver buffers (65536 in, 4096 out), 115200 8N1, DTR and RTS on, no
    // flow control, read time-out 200 ms for the first byte, write time-out
    // 1000 ms. What the platform refuses is ignored.
    virtual void Konfigurer() = 0;
    // One write of the whole sequence, at most 1000 ms; `skrevet` is the
    // number of bytes that went out.
    virtual bool Skriv(const std::uint8_t* data, std::size_t antall, std::size_t& skrevet) = 0;
    // Returns at once with what is waiting (at most `maks` bytes); when
    // nothing is waiting, waits at most 200 ms for the first byte. `lest` may
    // be 0. False only when the port itself fails.
    virtual bool Les(std::uint8_t* buffer, std::size_t maks, std::size_t& lest) = 0;
    // Discards the receive buffer, the send buffer or both.
    virtual void Toem(bool mottak, bool sending) = 0;
    virtual void Lukk() = 0;
    // Whether an open port is still there, looked at without waiting and
    // without taking anything from the receive buffer: false once the
    // device has gone (the cable pulled, the analyser switched off).
    virtual bool Finnes() { return ErAapen(); }
};
