#pragma once
// The writes one page object sent and still awaits. Every page object that
// names the same element hears a reply (a variant page, hidden, keeps the
// element it showed last), so only the object that sent a write reports its
// failure or follows it up. A write may name the controls whose values it
// carries: once it succeeds the thermostat holds them, the user's edits of
// them are over, and later replies show those controls again.
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

struct SCommandResult;

class CPovYilPageWrites
{
public:
    // Remembers a sent request; 0 (not sent) is not remembered. Returns nSeq.
    int Sent(int nSeq);
    // The same for a write of the values of those controls of a form (of
    // every control of the form when none are named).
    int Sent(int nSeq, QWidget* pForm, std::vector<int> carried = {});
    // True, once, for a request this object sent; its success ends the edits
    // of the controls it carried.
    bool Answered(const SCommandResult& result);

private:
    struct SCarried
    {
        QPointer<QWidget> pForm;
        std::vector<int> ids;
    };
    std::map<int, SCarried> m_seqs;
};
