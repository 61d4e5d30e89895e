#pragma once
// A log window: navigation, clearing, a line limit, notes and disk logging
// above one trace list. A new window keeps at most 1000 lines.
#include <QDialog>
#include <memory>

class CTraceList;
class TraceEvent;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CTraceLogDlg : public QDialog
{
public:
    // Control ids (objectName of each control).
    enum : int {
        IDC_CLEAR = 1003,
        IDC_LIST = 1012,
        IDC_NOTE = 1143,
        IDC_DISK = 1144,
        IDC_LIMIT = 1145,
        IDC_MAX_ENTRIES = 1146,
        IDC_FIRST = 1147,
        IDC_PREV_ERROR = 1148,
        IDC_NEXT_ERROR = 1149,
        IDC_LAST = 1150,
        IDC_SET = 1151,
    };
    static constexpr int MAX_LIMIT = 90000;

    explicit CTraceLogDlg(QWidget* pParent = nullptr, int nDialogID = 148);
    ~CTraceLogDlg() override;

    CTraceList* GetList() const { return m_pList; }
    void AddEvent(std::unique_ptr<TraceEvent> pEvent);

    // The buttons' actions.
    void OnFirst();
    void OnPrevError();
    void OnNextError();
    void OnLast();
    void OnClear();
    void OnLimit();
    void OnSet();
    void OnNote();
    void OnDisk();

protected:
    // The row of buttons lies above the list; a derived window may add below.
    QVBoxLayout* GetLayout() const { return m_pLayout; }

private:
    QPushButton* AddButton(QLayout* pRow, int nID, const QString& strText, void (CTraceLogDlg::*pfn)());

    CTraceList* m_pList;
    QCheckBox* m_pLimit;
    QCheckBox* m_pDisk;
    QLineEdit* m_pMaxEntries;
    QVBoxLayout* m_pLayout;
};
