#pragma once
// An indicator lamp: a round light that is lit, dark, or not drawn while its
// state is unknown.
#include <QWidget>

class CStaticLED : public QWidget
{
public:
    enum State { Off = 0, On = 1, NoReading = 2 };

    explicit CStaticLED(QWidget* pParent = nullptr);

    void SetState(int nState);
    int GetState() const { return m_nState; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    QSize sizeHint() const override { return QSize(16, 16); }

private:
    int m_nState = Off;
};
