#pragma once
// Asks for one raw command line to send to a device, and whether its console
// should open first.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

class CInjectCommandDlg : public QDialog
{
public:
    enum : int { IDD = 403, IDC_OPEN_CONSOLE = 1711, IDC_COMMAND = 1712, IDC_PROMPT = 1425 };

    explicit CInjectCommandDlg(QWidget* pParent = nullptr);

    // Before the run: the device's display name for the prompt.
    void SetControllerName(const QString& strName);
    // After OK.
    QString GetCommand() const { return m_strCommand; }
    bool GetOpenConsole() const { return m_bOpenConsole; }

    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QLabel* m_pPrompt;
    QLineEdit* m_pCommand;
    QCheckBox* m_pOpenConsole;
    QString m_strControllerName;
    QString m_strCommand;
    bool m_bOpenConsole = true;
};
