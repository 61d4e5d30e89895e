#include "shell/CDataLogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/resource.h>

namespace {

// A quarter of the descriptors: the connections need theirs too.
size_t DefaultMaxOpen()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return std::clamp<size_t>(size_t(limit.rlim_cur / 4), 16, 4096);
}

} // namespace

CDataLogFiles::CDataLogFiles(size_t nMaxOpen) : m_nMaxOpen(nMaxOpen ? nMaxOpen : DefaultMaxOpen()) {}

CDataLogFiles::~CDataLogFiles() = default;

bool CDataLogFiles::Append(uint32_t dwID, const QString& strPath, const std::function<QByteArray()>& header,
                           const QByteArray& line)
{
    auto it = m_open.find(dwID);
    // Moved away or deleted while open: the next line starts a new file, as
    // it would had the file not been kept open.
    if (it != m_open.end() && (it->second.strPath != strPath || !QFile::exists(strPath))) {
        m_open.erase(it);
        it = m_open.end();
    }
    SOpenLog* pLog = it != m_open.end() ? &it->second : Open(dwID, strPath, header);
    if (!pLog)
        return false;
    pLog->nLastUse = ++m_nUse;
    if (pLog->pFile->write(line) != line.size()) {
        Close(dwID); // tried again from scratch with the next line
        return false;
    }
    return true;
}

CDataLogFiles::SOpenLog* CDataLogFiles::Open(uint32_t dwID, const QString& strPath,
                                             const std::function<QByteArray()>& header)
{
    if (!QDir().mkpath(QFileInfo(strPath).absolutePath()))
        return nullptr;
    auto pFile = std::make_unique<QFile>(strPath);
    const bool bNew = !pFile->exists();
    // Unbuffered: every write reaches the system at once.
    if (!pFile->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return nullptr;
    if (bNew) {
        const QByteArray bytes = header();
        if (pFile->write(bytes) != bytes.size())
            return nullptr;
    }
    if (m_open.size() >= m_nMaxOpen)
        CloseLeastRecent();
    SOpenLog& log = m_open[dwID];
    log.strPath = strPath;
    log.pFile = std::move(pFile);
    return &log;
}

void CDataLogFiles::CloseLeastRecent()
{
    auto oldest = std::min_element(m_open.begin(), m_open.end(),
                                   [](const auto& a, const auto& b) { return a.second.nLastUse < b.second.nLastUse; });
    if (oldest != m_open.end())
        m_open.erase(oldest);
}

void CDataLogFiles::Close(uint32_t dwID)
{
    m_open.erase(dwID);
}
