#pragma once
// The pictures of the wizards and pickers: picture controls of the program's
// bitmaps. They take no clicks themselves: the form they sit on sees the
// button release and asks which picture lay under it.
#include <vector>

#include "platform/UiLayout.h"

class CTransparentStatic;
class QMouseEvent;
class QWidget;

namespace plat::ui {
class CControlHost;
}

// A picture control showing the bitmap (0 none), of a fixed size.
plat::ui::Node WizardPicture(int nID, unsigned nBitmap, int nWidth, int nHeight);
// The picture control of that id; null when the form has none.
CTransparentStatic* WizardPictureAt(const plat::ui::CControlHost& host, int nID);

// The id of the picture among ids under a left-button release on pForm (an
// ancestor of the pictures); 0 for another button or when none lies there.
int PictureUnderRelease(const plat::ui::CControlHost& host, const QWidget* pForm, const QMouseEvent* pEvent,
                        const std::vector<int>& ids);
