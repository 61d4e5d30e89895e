#pragma once
// The list of a log window: one coloured line per trace event, newest last,
// optionally trimmed to a maximum and mirrored to a log file on disk.
// User-interface thread only.
#include <QListView>
#include <QString>
#include <climits>
#include <deque>
#include <memory>

class TraceEvent;
class CTraceListModel;

class CTraceList : public QListView
{
public:
    explicit CTraceList(QWidget* pParent = nullptr);
    ~CTraceList() override;

    // Appends an event, which the list owns from then on; returns its index.
    int AddEvent(std::unique_ptr<TraceEvent> pEvent);
    void Clear();
    // The maximum becomes the larger of n and 20 (and at least the trim
    // index); trimming is switched on.
    void SetMaxEntries(int n);
    void SetLimit(bool bOn);
    // Switching on asks for a log file; false when logging is not on after
    // the call (cancelled, failed, or off while off).
    bool SetDiskLogging(bool bOn);
    void GoToFirst();
    void GoToLast();
    bool GoToNextError();
    bool GoToPrevError();

    int GetCount() const;
    const TraceEvent* GetEvent(int nIndex) const;
    int GetMaxEntries() const { return m_nMaxEntries; }
    bool IsLimitOn() const { return m_bLimit; }
    bool IsDiskLogging() const { return m_bDiskLogging; }
    bool IsModified() const { return m_bModified; }
    QString GetLogFile() const { return m_strLogFile; }
    void SetTrimIndex(int nIndex) { m_nTrimIndex = nIndex; }
    int GetTrimIndex() const { return m_nTrimIndex; }
    void SetDefaultLogFileName(const QString& strName) { m_strDefaultLogName = strName; }
    QString GetDefaultLogFileName() const { return m_strDefaultLogName; }

    // The first entry shown at the top, and scrolling to put one there.
    int GetTopIndex() const;
    void SetTopIndex(int nIndex);
    // The entry with the caret; -1 when none.
    int GetCaretIndex() const;
    QList<int> GetSelectedIndexes() const;
    int GetHorizontalExtent() const { return m_nHorizontalExtent; }

    // Column geometry for the painter.
    int GetLineHeight() const;
    int GetTimeColumnWidth() const;
    int GetSourceColumnWidth() const;

protected:
    bool StartLogFile();

private:
    void RemoveAt(int nIndex);
    void SelectOnly(int nIndex);
    bool IsRowTopVisible(int nIndex) const;
    bool IsRowBottomVisible(int nIndex) const;

    CTraceListModel* m_pModel;
    mutable int m_nLineHeight = 0;
    mutable int m_nTimeWidth = 0;
    mutable int m_nSourceWidth = 0;
    int m_nMaxEntries = INT_MAX;
    int m_nTrimIndex = 0;
    int m_nHorizontalExtent = 0;
    bool m_bDiskLogging = false;
    bool m_bModified = false;
    bool m_bLimit = false;
    QString m_strLogFile;
    QString m_strDefaultLogName;
};

// Appends an event's line form to a log file as 8-bit text ending in CR LF;
// false when the file could not be opened or written.
bool AppendTraceLine(const QString& strPath, const TraceEvent& event);
