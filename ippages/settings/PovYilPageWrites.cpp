#include "ippages/settings/PovYilPageWrites.h"

#include "ipstat/SCommandResult.h"
#include "platform/ControlMap.h"
#include "platform/UserEdits.h"

int CPovYilPageWrites::Sent(int nSeq)
{
    return Sent(nSeq, nullptr);
}

int CPovYilPageWrites::Sent(int nSeq, QWidget* pForm, std::vector<int> carried)
{
    if (nSeq != 0)
        m_seqs[nSeq] = SCarried{pForm, std::move(carried)};
    return nSeq;
}

bool CPovYilPageWrites::Answered(const SCommandResult& result)
{
    const auto it = m_seqs.find(result.nSeq);
    if (it == m_seqs.end())
        return false;
    const SCarried carried = std::move(it->second);
    m_seqs.erase(it);
    if (result.nResult == 1 && carried.pForm) {
        if (carried.ids.empty())
            plat::ui::ForgetUserEdits(carried.pForm);
        else
            plat::ui::ForgetUserEdits(carried.pForm, plat::ui::IdSet(carried.ids));
    }
    return true;
}
