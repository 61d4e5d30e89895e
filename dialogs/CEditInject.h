#pragma once
// The command entry of a console window: what is typed is sent, on Enter, to
// the main window as WMU_INJECT_COMMAND for the connection's element. Until it
// first gets the focus it shows the prompt "Inject Command" in a light italic.
#include <QLineEdit>
#include <cstdint>

class CEditInject : public QLineEdit
{
public:
    explicit CEditInject(QWidget* pParent = nullptr);

    // 0: typing does nothing.
    void SetElementID(uint32_t dwID) { m_dwID = dwID; }
    uint32_t GetElementID() const { return m_dwID; }
    // Shows the prompt in the prompt style until the focus comes.
    void SetPrompt(const QString& strPrompt);
    bool IsPromptShown() const { return m_bPrompt; }

protected:
    void focusInEvent(QFocusEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void SetPromptStyle(bool bPrompt);

    uint32_t m_dwID = 0;
    bool m_bPrompt = false;
};
