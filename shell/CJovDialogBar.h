#pragma once
// The shortcut bar: large icon buttons for the most used commands. A press
// sends the button's command id to the frame, whose update handlers set the
// check states.
#include <QToolBar>
#include <functional>

class QToolButton;

class CJovDialogBar : public QToolBar
{
public:
    static constexpr int IDD = 451;
    static constexpr int BAR_ID = 0xE805;
    explicit CJovDialogBar(QWidget* pParent = nullptr);

    // Where pressed buttons send their command ids.
    void SetCommandHandler(std::function<void(unsigned)> fnCommand) { m_fnCommand = std::move(fnCommand); }

    void SetOffline(bool bOffline);
    void SetControllerTableTip(bool bShown);
    void SetRelayTableTip(bool bShown);
    void SetStatTableTip(bool bShown);
    void SetPovYilTableTip(bool bShown);

    QToolButton* GetButton(unsigned nID) const;

private:
    QToolButton* AddButton(unsigned nID, int nImage, const QString& strTip, bool bCheckBox);

    std::function<void(unsigned)> m_fnCommand;
    QPixmap m_images;
    bool m_bOffline = true;
};
