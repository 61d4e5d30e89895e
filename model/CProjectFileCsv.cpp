// The CSV import of IP thermostats: location, name, IP, port, user name,
// password per line.
#include "model/CProjectFile.h"

#include <arpa/inet.h>
#include <QFile>
#include <QStringList>
#include <map>

#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/Elements.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/Wtoi.h"

using namespace Elements;

namespace {

constexpr int CSV_COLUMNS = 6;
// A CSV file larger than this is not read (a thousand lines are 100 kB).
constexpr qint64 MAX_CSV_FILE_SIZE = 64LL * 1024 * 1024;
const QString kMask = QStringLiteral("********");

// White space as the C runtime's isspace sees it.
QString Trimmed(const QString& strText)
{
    auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype nStart = 0;
    qsizetype nEnd = strText.size();
    while (nStart < nEnd && blank(strText[nStart]))
        ++nStart;
    while (nEnd > nStart && blank(strText[nEnd - 1]))
        --nEnd;
    return strText.mid(nStart, nEnd - nStart);
}

// The line as messages show it: the password never appears. It is the sixth
// column, or the last one of a line that lost a column, so those are masked.
QString ShownLine(const QStringList& raw)
{
    if (raw.size() < 2)
        return raw.join(QLatin1Char(','));
    QStringList shown = raw;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool bPasswordPlace = i >= CSV_COLUMNS - 1 || i == shown.size() - 1;
        if (bPasswordPlace && !Trimmed(shown[i]).isEmpty())
            shown[i] = kMask;
    }
    return shown.join(QLatin1Char(','));
}

void Show(const QString& strText)
{
    plat::AfxMessageBox(strText, plat::MB_OK);
}

// The lines as a text-mode read gives them: without their line end.
QList<QByteArray> ReadLines(QFile& file)
{
    QList<QByteArray> lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n')) {
            line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

int CProjectFile::ImportCsv(const QString& strPath)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    QFile file(strPath);
    if (!pDoc || !file.open(QIODevice::ReadOnly) || file.size() > MAX_CSV_FILE_SIZE) {
        Show(plat::Format(u"Unable to open file %s", strPath));
        return 0;
    }

    static const char16_t* const kEmptyColumn[CSV_COLUMNS] = {
        u"Line %d: \"%s\" is not formatted correctly.\nLocation column cannot be empty.",
        u"Line %d: \"%s\" is not formatted correctly.\nName column cannot be empty.",
        u"Line %d: \"%s\" is not formatted correctly.\nIP column cannot be empty.",
        u"Line %d: \"%s\" is not formatted correctly.\nPort column cannot be empty.",
        u"Line %d: \"%s\" is not formatted correctly.\nUsername column cannot be empty.",
        u"Line %d: \"%s\" is not formatted correctly.\nPassword column cannot be empty.",
    };

    std::map<QString, uint32_t> locations;   // location name (exact) -> location this import made
    int nImported = 0;
    int nLine = 0;
    for (const QByteArray& bytes : ReadLines(file)) {
        ++nLine;
        const QStringList raw = plat::FromCp1252(bytes).split(QLatin1Char(','));
        QStringList columns;
        for (const QString& column : raw)
            columns << Trimmed(column);

        if (columns.size() != CSV_COLUMNS) {
            Show(plat::Format(u"Line %d: \"%s\" is not formatted correctly.\nExpected 6 columns but found %d", nLine,
                              ShownLine(raw), static_cast<int>(columns.size())));
            continue;
        }
        // A title line ("Port") or a port of 0 on line 1 is no data.
        if (nLine == 1 && plat::_wtoi(columns[3]) == 0)
            continue;
        int nEmpty = -1;
        for (int i = 0; i < CSV_COLUMNS && nEmpty < 0; ++i)
            if (columns[i].isEmpty())
                nEmpty = i;
        if (nEmpty >= 0) {
            Show(plat::Format(kEmptyColumn[nEmpty], nLine, ShownLine(raw)));
            continue;
        }

        auto itLocation = locations.find(columns[0]);
        if (itLocation == locations.end()) {
            auto pLocation = std::make_unique<SLocationData>(pDoc->NewElementID());
            const uint32_t dwLocationID = pLocation->dwID;
            pLocation->strName = columns[0];
            if (!CElementFactory::AddLocation(std::move(pLocation)))
                continue;
            itLocation = locations.emplace(columns[0], dwLocationID).first;
        }

        auto pPovYil = std::make_unique<SPovYilData>(pDoc->NewElementID());
        pPovYil->strName = columns[1];
        pPovYil->dwParentID = itLocation->second;
        pPovYil->addr.sin_family = AF_INET;
        pPovYil->addr.sin_addr.s_addr = inet_addr(plat::ToCp1252(columns[2]).constData());
        pPovYil->addr.sin_port = static_cast<uint16_t>(plat::_wtoi(columns[3]));
        pPovYil->strUser = columns[4];
        pPovYil->strPassword = columns[5];
        if (CElementFactory::AddPovYil(std::move(pPovYil)))
            ++nImported;
    }
    Show(plat::Format(u"Imported %d thermostats", nImported));
    return nImported;
}
