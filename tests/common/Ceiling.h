#pragma once
// The one rule for every wait in the tests: a case waits for the state it
// checks, and the time it is given is a ceiling against a hang, never what
// the case measures. On a busy machine a state comes late, not never.

namespace test {

// How long a wait for an expected state may take before the case calls it hung.
inline constexpr int kHangCeilingMs = 60000;

// Where a case checks that something cuts a wait short (a stop, a close, an
// abort), the wait must end before this bound, counted from the cut...
inline constexpr int kCutBoundMs = kHangCeilingMs;

// ...and the time-out handed to the code under test is twice as long, so that
// an end before the bound can only be the cut, however slow the machine, and a
// wait that ran its course fails the case clearly past the bound.
inline constexpr int kUncutWaitMs = 2 * kCutBoundMs;

// The reply time-out the code under test is given where a simulated device is
// expected to answer: a ceiling too, for the device's answer, kept below the
// one above so that silence a case did not plan for makes it slow, not hung.
// A case that waits out silence on purpose sets a short time-out of its own.
inline constexpr int kAnswerCeilingMs = 10000;

// Gives an atomic seam of the code under test another value for the life of
// a case, and puts the old one back.
template <typename Atomic>
class ScopedSeam
{
public:
    template <typename Value>
    ScopedSeam(Atomic& seam, Value value) : m_seam(seam), m_was(seam.exchange(value)) {}
    ~ScopedSeam() { m_seam = m_was; }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Atomic& m_seam;
    const typename Atomic::value_type m_was;
};

// Fails the running case when a wait for a state is given less than the
// ceiling. What must not happen is watched for a fixed window instead
// (PumpFor), and a speed is a benchmark's to measure.
void RequireCeiling(int nMilliseconds);

} // namespace test
