#pragma once
// One half of a DIP switch in the switch block picture: white while that
// side is not set; black with a white arrow pointing to its side when it is
// (1 points left, to OFF; 2 right, to ON); nothing for any other state.
#include <QWidget>

class CDipSwitchArt : public QWidget
{
public:
    enum : int { Clear = 0, Left = 1, Right = 2 };

    explicit CDipSwitchArt(QWidget* pParent = nullptr);

    void SetState(int nState);
    int GetState() const { return m_nState; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nState = Clear;
};
