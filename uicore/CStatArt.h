#pragma once
// A thermostat's picture with the text of another control (its buddy, found
// in the parent by control id) written into the picture's display window.
#include "uicore/CTransparentStatic.h"

class CStatArt : public CTransparentStatic
{
public:
    explicit CStatArt(int nBuddyID, QWidget* pParent = nullptr);

    int GetBuddyID() const { return m_nBuddyID; }
    // The buddy's text without degree signs.
    QString GetOverlayText() const;
    // Where that text goes within the item's rectangle.
    static QRect GetOverlayRect(const QRect& rcItem);
    const QFont& GetOverlayFont() const { return m_font; }

protected:
    void DrawOverlay(QPainter& painter, const QRect& rcItem) override;

private:
    int m_nBuddyID;
    QFont m_font;
};
