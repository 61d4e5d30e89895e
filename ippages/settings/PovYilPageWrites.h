#pragma once
// The writes one page object sent and still awaits. Every page object that
// names the same element hears a reply (a variant page, hidden, keeps the
// element it showed last), so only the object that sent a write reports its
// failure or follows it up.
//
// A write names the controls whose values it carries: once the thermostat
// took it, the user's edits of those that still show what was sent are over,
// and later replies show them again. A write refused, by the proxy when it is
// sent or by the thermostat in its reply, keeps them and is told, in the
// page's words. The writes one press of a button sends go together: their
// refusal is told once, and while any of them is refused the edits of all
// stay, so that nothing the user sees looks taken when part of it was not.
#include <QString>
#include <map>
#include <vector>

#include "platform/UserEdits.h"

class QWidget;
struct SCommandResult;

class CPovYilPageWrites
{
public:
    // While one lives, the writes sent belong to one press of a button;
    // outside one, each write is a press of its own.
    class Press
    {
    public:
        explicit Press(CPovYilPageWrites& writes);
        ~Press();
        Press(const Press&) = delete;
        Press& operator=(const Press&) = delete;

    private:
        CPovYilPageWrites& m_writes;
    };

    // Remembers a sent write of the values of those controls of a form (of
    // every control of the form when none are named; of none without a
    // form); 0 is a write the proxy refused. A refusal is told in the words
    // given (none: the page tells it itself). Returns nSeq.
    int Sent(int nSeq, QWidget* pForm, std::vector<int> carried, const QString& strRefused);
    // A write that carries no control's value.
    int Sent(int nSeq, const QString& strRefused);
    // True, once, for a write this object sent.
    bool Answered(const SCommandResult& result);

private:
    struct SPress
    {
        int nAwaited = 0;
        bool bRefused = false;
        // What the writes the thermostat took carried, until all are taken.
        std::vector<plat::ui::SentEdits> taken;
    };
    struct SWrite
    {
        plat::ui::SentEdits edits;
        QString strRefused;
        int nPress = 0;
    };
    int NewPress();
    void Refused(int nPress, const QString& strRefused);
    void Settle(int nPress);

    std::map<int, SWrite> m_seqs;
    std::map<int, SPress> m_presses;
    int m_nOpenPress = 0;   // the press of the Press alive, 0 none
    int m_nPresses = 0;
};
