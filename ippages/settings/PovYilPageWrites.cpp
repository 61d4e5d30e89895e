/*
 * Tracks each sent write by its sequence number under a press, which is a group of writes from one
 * button press. Sent files a write and Answered matches its reply. A refusal marks the whole
 * press, tells its message only once and drops the edits already taken. Settle ends a press once
 * no Press object holds it and no replies are awaited, forgetting unchanged edits only if nothing
 * in the press was refused.
 */
#include "ippages/settings/PovYilPageWrites.h"

#include "ipstat/SCommandResult.h"
#include "platform/MessageBox.h"

CPovYilPageWrites::Press::Press(CPovYilPageWrites& writes) : m_writes(writes)
{
    // Writes sent while this object lives join the press opened here.
    m_writes.m_nOpenPress = m_writes.NewPress();
}

CPovYilPageWrites::Press::~Press()
{
    // The open press is cleared before Settle, because Settle skips the press that is still open.
    const int nPress = m_writes.m_nOpenPress;
    m_writes.m_nOpenPress = 0;
    m_writes.Settle(nPress);
}

int CPovYilPageWrites::NewPress()
{
    // Press numbers start at 1, so 0 can mean that no press is open.
    const int nPress = ++m_nPresses;
    m_presses[nPress] = SPress{};
    return nPress;
}

int CPovYilPageWrites::Sent(int nSeq, QWidget* pForm, std::vector<int> carried, const QString& strRefused)
{
    const bool bOwnPress = m_nOpenPress == 0;
    const int nPress = bOwnPress ? NewPress() : m_nOpenPress;
    // A sequence of 0 is a write the proxy refused; it is reported at once and is not awaited.
    if (nSeq == 0) {
        Refused(nPress, strRefused);
    } else {
        m_seqs[nSeq] = SWrite{pForm ? plat::ui::SentEdits(pForm, carried) : plat::ui::SentEdits(), strRefused, nPress};
        ++m_presses[nPress].nAwaited;
    }
    // A write outside any Press settles at once, so a press that was refused with nothing awaited
    // is removed right away.
    if (bOwnPress)
        Settle(nPress);
    return nSeq;
}

int CPovYilPageWrites::Sent(int nSeq, const QString& strRefused)
{
    return Sent(nSeq, nullptr, {}, strRefused);
}

bool CPovYilPageWrites::Answered(const SCommandResult& result)
{
    const auto it = m_seqs.find(result.nSeq);
    // An unknown sequence is another page object's write, or one already answered.
    if (it == m_seqs.end())
        return false;
    SWrite write = std::move(it->second);
    // The entry is erased before settling, so a reply counts only once.
    m_seqs.erase(it);
    SPress& press = m_presses[write.nPress];
    --press.nAwaited;
    if (result.nResult != 1)
        Refused(write.nPress, write.strRefused);
    else if (!press.bRefused)
        press.taken.push_back(std::move(write.edits));
    Settle(write.nPress);
    return true;
}

void CPovYilPageWrites::Refused(int nPress, const QString& strRefused)
{
    SPress& press = m_presses[nPress];
    // Later refusals in the same press are not told again.
    const bool bTell = !press.bRefused;
    press.bRefused = true;
    // Edits taken earlier in the press are dropped so none of them is forgotten.
    press.taken.clear();
    if (bTell && !strRefused.isEmpty())
        plat::AfxMessageBox(strRefused);
}

void CPovYilPageWrites::Settle(int nPress)
{
    const auto it = m_presses.find(nPress);
    // A press still sending, or still awaiting replies, is not over.
    if (it == m_presses.end() || nPress == m_nOpenPress || it->second.nAwaited > 0)
        return;
    for (const plat::ui::SentEdits& edits : it->second.taken)
        edits.ForgetUnchanged();
    m_presses.erase(it);
}
