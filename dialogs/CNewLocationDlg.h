#pragma once
// Asks for the name and, optionally, the picture of a new location.
#include "platform/CDialog.h"

class CLocationImage;

class CNewLocationDlg : public plat::CDialog
{
public:
    enum : int { IDD = 422, IDC_NAME = 2079, IDC_CHOOSE_PICTURE = 2661, IDC_PREVIEW = 2662 };

    explicit CNewLocationDlg(QWidget* pParent = nullptr);

    // After OK: the name, and the picture's copy in the data folder (empty for none).
    QString m_strName;
    QString m_strImagePath;

    bool OnInitDialog() override;
    void OnOK() override;

    CLocationImage* GetPreview() const { return m_pPreview; }

protected:
    const plat::MessageMap* GetMessageMap() const override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void OnChoosePicture();
    plat::LRESULT OnImageDropped();

    CLocationImage* m_pPreview;
};
