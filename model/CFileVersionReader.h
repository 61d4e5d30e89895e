#pragma once
#include <QString>
#include <cstdint>
#include <memory>

// Version information of a file. Only the program's own file carries one; it
// is answered from the version the program was built with.
class CFileVersionReader
{
public:
    struct VersionBlock
    {
        QString strFileVersion;          // "major.minor.patch.build"
        std::uint32_t dwProductVersionMS = 0; // major << 16 | minor
        std::uint32_t dwProductVersionLS = 0; // patch << 16 | build
        std::uint32_t dwTranslation = 0;      // language << 16 | code page
    };

    CFileVersionReader() = default;
    ~CFileVersionReader();
    CFileVersionReader(const CFileVersionReader&) = delete;
    CFileVersionReader& operator=(const CFileVersionReader&) = delete;

    // True when the file has version information.
    bool Open(const QString& strPath);
    // A string of the version information ("FileVersion"); empty when nothing
    // is open or the string is missing.
    QString QueryValue(const QString& strName = QStringLiteral("FileVersion")) const;
    // "major.minor.patch" of the product version; empty when nothing is open.
    QString GetShortProductVersion() const;
    void Close();

    // Takes a block as Open would have read it (tests of the formatting).
    void Attach(std::unique_ptr<VersionBlock> pBlock);
    // The block of the program's own file.
    static std::unique_ptr<VersionBlock> ProgramVersionBlock();

private:
    std::unique_ptr<VersionBlock> m_pBlock;
    std::uint32_t m_dwTranslation = 0;
};
