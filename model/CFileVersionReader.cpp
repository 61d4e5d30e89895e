/*
 * Answers version queries only for the running program's own executable, building the block from
 * the version numbers compiled into the program instead of reading the file. Open matches the path
 * against the program's path and then hands the block to Attach. QueryValue and
 * GetShortProductVersion read that block and return empty strings while none is attached.
 */
#include "model/CFileVersionReader.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// English (United States), Unicode: the translation every build declares.
constexpr std::uint32_t kTranslation = 0x040904B0;

// Canonical paths make different spellings of the same file match. A file that does not exist has
// an empty canonical path, so it is never taken for the program.
bool IsProgramFile(const QString& strPath)
{
    const QString strProgram = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString strFile = QFileInfo(strPath).canonicalFilePath();
    return !strFile.isEmpty() && strFile == strProgram;
}

} // namespace

CFileVersionReader::~CFileVersionReader()
{
    Close();
}

std::unique_ptr<CFileVersionReader::VersionBlock> CFileVersionReader::ProgramVersionBlock()
{
    auto pBlock = std::make_unique<VersionBlock>();
    const unsigned nMajor = CORVANE_VERSION_MAJOR;
    const unsigned nMinor = CORVANE_VERSION_MINOR;
    const unsigned nPatch = CORVANE_VERSION_PATCH;
    pBlock->strFileVersion = QStringLiteral("%1.%2.%3.0").arg(nMajor).arg(nMinor).arg(nPatch);
    pBlock->dwProductVersionMS = (nMajor << 16) | (nMinor & 0xFFFF);
    pBlock->dwProductVersionLS = nPatch << 16;
    pBlock->dwTranslation = kTranslation;
    return pBlock;
}

bool CFileVersionReader::Open(const QString& strPath)
{
    // Closing first means a failed Open leaves nothing attached.
    Close();
    if (!IsProgramFile(strPath))
        return false;
    Attach(ProgramVersionBlock());
    return true;
}

void CFileVersionReader::Attach(std::unique_ptr<VersionBlock> pBlock)
{
    m_pBlock = std::move(pBlock);
    m_dwTranslation = m_pBlock ? m_pBlock->dwTranslation : 0;
}

QString CFileVersionReader::QueryValue(const QString& strName) const
{
    if (!m_pBlock)
        return QString();
    if (strName == u"FileVersion")
        return m_pBlock->strFileVersion;
    return QString();
}

QString CFileVersionReader::GetShortProductVersion() const
{
    if (!m_pBlock)
        return QString();
    return QStringLiteral("%1.%2.%3")
        .arg(m_pBlock->dwProductVersionMS >> 16)
        .arg(m_pBlock->dwProductVersionMS & 0xFFFF)
        .arg(m_pBlock->dwProductVersionLS >> 16);
}

void CFileVersionReader::Close()
{
    m_pBlock.reset();
    m_dwTranslation = 0;
}
