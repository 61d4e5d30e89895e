#pragma once
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// A serial line on termios. Reads never block; writes wait up to a time-out.
// A listener thread watches the line and reports comm events to a handler,
// which in the program posts them to the thread that opened the port.
namespace plat {

// Comm events, numbered as the serial event message carries them.
constexpr std::uint32_t EV_RXCHAR = 0x0001;  // bytes arrived
constexpr std::uint32_t EV_CTS = 0x0008;     // clear-to-send changed
constexpr std::uint32_t EV_DSR = 0x0010;     // data-set-ready changed
constexpr std::uint32_t EV_RLSD = 0x0020;    // carrier detect changed
constexpr std::uint32_t EV_BREAK = 0x0040;
constexpr std::uint32_t EV_ERR = 0x0080;     // a line-status error (see CE_)
constexpr std::uint32_t EV_RING = 0x0100;

// Comm errors, read and cleared with each report.
constexpr std::uint32_t CE_RXOVER = 0x0001;
constexpr std::uint32_t CE_OVERRUN = 0x0002;
constexpr std::uint32_t CE_RXPARITY = 0x0004;
constexpr std::uint32_t CE_FRAME = 0x0008;
constexpr std::uint32_t CE_BREAK = 0x0010;

class SerialPort
{
public:
    enum EParity { EParNone, EParOdd, EParEven, EParMark, EParSpace };
    enum EStopBits { EStop1, EStop1_5, EStop2 };
    enum EHandshake { EHandshakeOff, EHandshakeHardware, EHandshakeSoftware };

    // The events reported unless SetMask chose others.
    static constexpr std::uint32_t kDefaultMask = EV_RXCHAR | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR | EV_RING;

    // Called on the listener thread with the events that occurred (masked)
    // and the comm errors since the last report.
    using EventHandler = std::function<void(std::uint32_t events, std::uint32_t errors)>;

    SerialPort();
    virtual ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // "COM<n>" opens the device of COM port n (ComPortDevicePath); any other
    // name is taken as a device path. Raw mode, 9600 8-N-1, no handshaking.
    // Returns 0 or the system error (errno).
    int Open(const QString& strName);
    void Close();
    bool IsOpen() const;
    QString DevicePath() const;

    // 0 or the system error.
    int Setup(int nBaudrate = 9600, int nDataBits = 8, EParity eParity = EParNone, EStopBits eStopBits = EStop1);
    int SetupHandshaking(EHandshake eHandshake);

    // Up to nLength bytes that are waiting; 0 or the system error. Reading
    // re-arms the receive report of the listener.
    int Read(void* pData, std::size_t nLength, std::size_t* pRead);
    // Writes all bytes unless nTimeoutMs passes first; 0 or the system error
    // (ETIMEDOUT when time ran out); *pWritten tells how many went out.
    int Write(const void* pData, std::size_t nLength, std::size_t* pWritten, int nTimeoutMs);

    // Modem lines; false when unknown (a pseudo-terminal has none).
    bool GetCTS() const;
    bool GetDSR() const;
    bool GetRLSD() const;

    // The events the listener reports.
    int SetMask(std::uint32_t dwMask);
    std::uint32_t GetMask() const;

    // Starts the listener once; false when the port is not open or it runs
    // already. A receive is reported once, then again only after a Read.
    bool StartListener(EventHandler handler);
    // Ends the listener and waits for it; it wakes at once, so the wait is short.
    void StopListener();
    bool IsListening() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plat
