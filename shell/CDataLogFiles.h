#pragma once
// The data logs being written, kept open between lines: every poll adds a
// line per thermostat, and opening and closing a file for each line cost
// more than the line. Each line goes to the system at once, so a crash or a
// close loses nothing already written.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class QFile;

class CDataLogFiles
{
public:
    // At most nMaxOpen files stay open (the least recently written is closed
    // first); 0 takes a share of the process's file limit.
    explicit CDataLogFiles(size_t nMaxOpen = 0);
    ~CDataLogFiles();
    CDataLogFiles(const CDataLogFiles&) = delete;
    CDataLogFiles& operator=(const CDataLogFiles&) = delete;

    // Appends the line to the thermostat's log at strPath, after the header
    // when the file is new; a file that cannot be opened is skipped. A log
    // whose path changed (a new month, a rename) or whose file went away is
    // opened anew.
    bool Append(uint32_t dwID, const QString& strPath, const std::function<QByteArray()>& header,
                const QByteArray& line);
    // Closes the thermostat's log, if open.
    void Close(uint32_t dwID);
    size_t OpenCount() const { return m_open.size(); }

private:
    struct SOpenLog
    {
        QString strPath;
        std::unique_ptr<QFile> pFile;
        uint64_t nLastUse = 0;
    };

    SOpenLog* Open(uint32_t dwID, const QString& strPath, const std::function<QByteArray()>& header);
    void CloseLeastRecent();

    std::unordered_map<uint32_t, SOpenLog> m_open;
    size_t m_nMaxOpen;
    uint64_t m_nUse = 0;
};
