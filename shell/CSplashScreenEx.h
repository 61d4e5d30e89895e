#pragma once
// A borderless picture with two lines of text: the start-up splash and the
// About window. It deletes itself once hidden.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/MessageTarget.h"

class CSplashScreenEx : public QWidget, public plat::MessageTarget
{
public:
    // Style flags.
    static constexpr unsigned CSS_FADEIN = 0x0001;
    static constexpr unsigned CSS_FADEOUT = 0x0002;
    static constexpr unsigned CSS_SHADOW = 0x0004;
    static constexpr unsigned CSS_CENTERSCREEN = 0x0008;
    static constexpr unsigned CSS_CENTERAPP = 0x0010;
    static constexpr unsigned CSS_HIDEONCLICK = 0x0020;

    // Text formats (drawing flags).
    static constexpr unsigned DT_CENTER = 0x0001;
    static constexpr unsigned DT_RIGHT = 0x0002;
    static constexpr unsigned DT_VCENTER = 0x0004;
    static constexpr unsigned DT_WORDBREAK = 0x0010;
    static constexpr unsigned DT_EXPANDTABS = 0x0040;

    static constexpr unsigned FADE_IN_MS = 500;
    static constexpr unsigned FADE_OUT_MS = 200;

    CSplashScreenEx();
    ~CSplashScreenEx() override;

    // nTimeout 0: stays until closed.
    bool Create(QWidget* pParent, unsigned nTimeout, unsigned nStyle);
    bool SetBitmap(unsigned nID);
    void SetTextRect1(const QRect& rc);
    void SetTextRect2(const QRect& rc);
    void SetText1(const QString& strText);
    void SetText2(const QString& strText);
    void SetTextFormat1(unsigned nFormat);
    void SetTextFormat2(unsigned nFormat);
    void SetTextColor(const QColor& colour);
    void SetTextFont();
    void Show();
    void Hide();

    unsigned GetTimeout() const { return m_nTimeout; }
    unsigned GetStyle() const { return m_nStyle; }
    QString GetText1() const { return m_strText1; }
    QString GetText2() const { return m_strText2; }

    // The splashes alive now (tests, and the frame's close).
    static QList<CSplashScreenEx*> Instances();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // With the hide-on-click style, a key pressed in any window of the program
    // closes the splash: it is shown without taking the keyboard.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    void PositionWindow();
    static int AlignmentOf(unsigned nFormat);

    QWidget* m_pParentWnd = nullptr;
    QPixmap m_bitmap;
    QFont m_font;
    unsigned m_nStyle = 0;
    unsigned m_nTimeout = 2000;
    QString m_strText1;
    QString m_strText2;
    QRect m_rcText1;
    QRect m_rcText2;
    unsigned m_nFormat1 = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
    unsigned m_nFormat2 = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
    QColor m_textColor = Qt::black;
    QPoint m_ptPosition;
    bool m_bHiding = false;
};
