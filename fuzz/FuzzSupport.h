#pragma once
// What every fuzz target shares: the process set-up it needs once, a reader
// that cuts the fuzzer's bytes into the pieces a target wants, and a record of
// every text the program logged or traced, for targets that check that no
// secret shows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace fuzz {

// At the start of each input. The first time: a Qt core application,
// settings and data folder in a temporary folder, no dialog waiting for a
// person, working offline, time-outs of a millisecond, and every log and trace
// text recorded. Every time: what the previous input recorded is forgotten,
// so an input leaves nothing behind.
void Init();

// The bytes of one input, taken in order. Past the end a taker answers 0 or
// empty.
class Input
{
public:
    Input(const uint8_t* pData, size_t nSize) : m_p(pData), m_n(nSize) {}
    uint8_t Byte();
    // Up to the next NUL, which is dropped, or to the end.
    QByteArray Chunk();
    QByteArray Rest();
    bool AtEnd() const { return m_n == 0; }

private:
    const uint8_t* m_p;
    size_t m_n;
};

// Of nCount names (nameOf gives each), the one equal to the text, or else one
// its bytes pick, so any text chooses one.
size_t PickName(const QByteArray& text, size_t nCount, const std::function<const char*(size_t)>& nameOf);

// A temporary file holding the bytes, for readers that take a path.
QString WriteTempFile(const QByteArray& bytes);

// Delivers what was posted to this thread (controller logs and traces).
void Pump();
// Every text logged (TraceLog and controller logs) or traced (console lines)
// during this input, after pumping.
const QStringList& Recorded();
void ClearRecorded();
// The window that controller logs and traces are posted to.
quintptr RecorderWindow();

// A finding: prints what and where, then aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* pszWhat, const QString& strDetail = QString());
// Fails when a recorded text holds one of the secrets (without regard to case).
void CheckNoSecretRecorded(const QStringList& secrets);

} // namespace fuzz
