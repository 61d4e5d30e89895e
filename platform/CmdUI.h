#pragma once
#include <QString>

// The state of one command (menu entry, toolbar button, control) that its
// update handler sets before the command is shown. What the handler leaves
// alone keeps its default: enabled, unchecked, its own text.
namespace plat {

class CCmdUI
{
public:
    explicit CCmdUI(unsigned nID)
        : m_nID(nID)
    {
    }

    void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bHandled = true;
    }
    // 0 unchecked, 1 checked.
    void SetCheck(int nCheck = 1)
    {
        m_nCheck = nCheck;
        m_bCheckSet = true;
        m_bHandled = true;
    }
    void SetRadio(bool bOn = true)
    {
        SetCheck(bOn ? 1 : 0);
        m_bRadio = true;
    }
    void SetText(const QString& strText)
    {
        m_strText = strText;
        m_bTextSet = true;
        m_bHandled = true;
    }

    unsigned m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bCheckSet = false;
    bool m_bRadio = false;
    QString m_strText;
    bool m_bTextSet = false;
    // Some handler touched the state.
    bool m_bHandled = false;
};

} // namespace plat
