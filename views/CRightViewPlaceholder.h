#pragma once
// A view whose own controls are not built yet: it shows the name of its
// element and holds no edits.
#include <QString>
#include <cstdint>

#include "views/CRightView.h"

class QLabel;

// The name label of such a view; pszClass names the view in log lines.
class CElementNameLabel
{
public:
    static constexpr int IDC_ELEMENT_NAME = 1000;

    CElementNameLabel(const char* pszClass, CRightView& view);

    void Clear();
    // The element's name; a missing element is logged and the text kept.
    void Show(uint32_t dwID);
    QString GetText() const;

private:
    const char* m_pszClass;
    QLabel* m_pName;
};

class CRightViewPlaceholder : public CRightView
{
public:
    CRightViewPlaceholder(const char* pszClass, unsigned nIDTemplate, QWidget* pParent = nullptr);

    void ClearView() override { m_name.Clear(); }
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override { return false; }

private:
    CElementNameLabel m_name;
};
