#pragma once
// Name, web address and tree icon of a custom web page, new or edited. The
// icon is one of nine built-in pictures or a picture file imported into the
// data folder.
#include "platform/CDialog.h"
#include "res/Bitmaps.h"

class CCustomUrlImage;

class CCustomUrlDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 500,
        IDC_NAME = 3015,
        IDC_URL = 3016,
        IDC_ICON_FIRST = 3019,      // radio buttons 3019 to 3028, one per icon
        IDC_ICON_IMPORTED = 3028,
        IDC_PREVIEW_FIRST = 3032,   // previews 3032 to 3041 beside them
        IDC_PREVIEW_IMPORTED = 3041,
        IDC_IMPORT = 3042,
    };
    static constexpr int ICON_COUNT = 10;
    // Pictures of the previews: the named icons from IDB_BULLHORN, whose ids
    // are also those of their names in the string table, then IDB_IMPORT.
    static constexpr int IDB_ICON_FIRST = int(IDB_BULLHORN);

    explicit CCustomUrlDlg(QWidget* pParent = nullptr);

    // Set before the run (empty for a new element); after OK the entered
    // values. The icon is an icon name or the imported picture's path; the
    // flag tells the latter.
    QString m_strName;
    QString m_strUrl;
    QString m_strIcon;
    bool m_bImported = false;

    bool OnInitDialog() override;
    void OnOK() override;

    CCustomUrlImage* GetPreview(int nIndex) const;
    // The name of built-in icon 0 to 8 ("Bullhorn" ... "Sprinkler").
    static QString IconName(int nIndex);

private:
    void OnImport();

    CCustomUrlImage* m_pPreviews[ICON_COUNT] = {};
};
