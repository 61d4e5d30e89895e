#pragma once
// The writes one page object sent and still awaits. Every page object that
// names the same element hears a reply (a variant page, hidden, keeps the
// element it showed last), so only the object that sent a write reports its
// failure or follows it up.
#include <set>

class CPovYilPageWrites
{
public:
    // Remembers a sent request; 0 (not sent) is not remembered. Returns nSeq.
    int Sent(int nSeq)
    {
        if (nSeq != 0)
            m_seqs.insert(nSeq);
        return nSeq;
    }
    // True, once, for a request this object sent.
    bool Answered(int nSeq) { return m_seqs.erase(nSeq) != 0; }

private:
    std::set<int> m_seqs;
};
