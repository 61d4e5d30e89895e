#pragma once
// A view whose own controls are not built yet: it shows the name of its
// element and holds no edits.
#include <QString>

#include "views/CRightView.h"

class QLabel;

class CRightViewPlaceholder : public CRightView
{
public:
    // strClass names the view in log lines.
    CRightViewPlaceholder(const char* pszClass, unsigned nIDTemplate, QWidget* pParent = nullptr);

    void ClearView() override;
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override { return false; }

    QString GetShownName() const;

private:
    const char* m_pszClass;
    QLabel* m_pName;
};
