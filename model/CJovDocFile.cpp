// The document's file commands (new, open, save, close, ask to save), the
// refusal of serial-controller project files, the CSV import command and
// the project's names.
#include "model/CJovDoc.h"

#include <QFile>
#include <QFileInfo>

#include "model/CJovDocHost.h"
#include "model/CProjectFile.h"
#include "model/ElementTypes.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

namespace {

const QString kProjectExtension = QStringLiteral(".zantrelip");
const QString kProjectFilter = QStringLiteral("Project Files (*.zantrelip)|*.zantrelip|All Files (*.*)|*.*||");

// The project path a CSV file's import takes: its ".csv" (in any case)
// becomes ".zantrelip"; any other name gets ".zantrelip" added, so a save
// never writes over the CSV file itself.
QString ProjectPathForCsv(const QString& strCsvPath)
{
    QString strPath = strCsvPath;
    if (strPath.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        strPath.chop(4);
    return strPath + kProjectExtension;
}

// After a load or an import every IP thermostat has its standard pages, and
// the table shows the new set in order.
void CompletePovYilPages(const CJovDoc& doc, CJovDocHost* pHost)
{
    if (!pHost)
        return;
    std::vector<uint32_t> povyils;
    doc.GetElementsByType(ET_POVYIL, povyils);
    for (uint32_t dwID : povyils)
        pHost->CreateMissingPovYilPages(dwID);
    pHost->SortPovYilTable();
}

} // namespace

void CJovDoc::SetPathName(const QString& strPath)
{
    m_strPathName = strPath;
    if (!strPath.isEmpty())
        m_strTitle = QFileInfo(strPath).completeBaseName();
}

QString CJovDoc::GetProjectTitle() const
{
    return m_strPathName.isEmpty() ? QString() : QFileInfo(m_strPathName).completeBaseName();
}

QString CJovDoc::GetProjectFolder() const
{
    return m_strPathName.isEmpty() ? QString() : QFileInfo(m_strPathName).absolutePath() + QLatin1Char('/');
}

bool CJovDoc::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    m_strPathName.clear();
    m_strTitle.clear();
    m_nTemperatureScale = IDS_SCALE_FAHRENHEIT;
    m_bLoaded = true;
    return true;
}

bool CJovDoc::OnOpenDocument(const QString& strPath)
{
    if (!g_bReady) {
        // The frame opens it once start-up has finished.
        if (m_pHost)
            m_pHost->PostOpenDocument(strPath);
        return true;
    }
    if (!QFileInfo(strPath).isFile()) {
        // Nothing was touched: the document keeps its contents and its path.
        plat::AfxMessageBox(plat::Format(u"Unable to open file \"%s\"", strPath), plat::MB_ICONEXCLAMATION);
        return false;
    }
    SetPathName(strPath);
    SetModifiedFlag();
    DeleteContents();
    if (m_pHost)
        m_pHost->EmptyTree();
    const bool bRestored = RestoreProject(strPath);
    SetModifiedFlag(false);
    m_bLoaded = true;
    // An opened project shows temperatures as a new one does.
    if (m_nTemperatureScale == IDS_SCALE_UNKNOWN)
        m_nTemperatureScale = IDS_SCALE_FAHRENHEIT;
    if (!bRestored) {
        // The title still names the file, but no save may go to it.
        m_strPathName.clear();
        return false;
    }
    return true;
}

bool CJovDoc::RestoreProject(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        plat::AfxMessageBox(plat::Format(u"Unable to open file \"%s\"", strPath), plat::MB_OK);
        GetMaxElementID();
        return false;
    }
    const QByteArray head = file.read(2);
    file.close();
    if (head == QByteArray("\xFF\xFE", 2)) {
        plat::AfxMessageBox(QStringLiteral("KAZ projects are not supported by this release of Zantrel Corvane."));
        return false;
    }
    m_nProjectKind = 1;
    const bool bRead = CProjectFile::RestoreAll(strPath);
    if (!bRead)
        plat::AfxMessageBox(plat::Format(u"Unable to open file \"%s\"", strPath), plat::MB_ICONEXCLAMATION);
    CompletePovYilPages(*this, m_pHost);
    GetMaxElementID();
    return bRead;
}

bool CJovDoc::StoreProject(const QString& strPath)
{
    // An emptied project is written too, so a removal is never undone by the
    // old file.
    return CProjectFile::StoreAll(strPath);
}

bool CJovDoc::OnSaveDocument(const QString& strPath)
{
    if (m_pHost)
        m_pHost->UpdateActiveViewStructures();
    if (!StoreProject(strPath)) {
        plat::AfxMessageBox(plat::Format(u"Unable to save file \"%s\"", strPath), plat::MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CJovDoc::DoSave(const QString& strPath)
{
    QString strTarget = strPath;
    if (strTarget.isEmpty()) {
        plat::FileDialogParams params;
        params.bSave = true;
        params.strFilter = kProjectFilter;
        params.strDefaultExt = QStringLiteral("zantrelip");
        params.strInitialPath = m_strTitle.isEmpty() ? QString() : m_strTitle + kProjectExtension;
        strTarget = plat::GetFileName(params);
        if (strTarget.isEmpty())
            return false;
    }
    if (!OnSaveDocument(strTarget))
        return false;
    SetPathName(strTarget);
    if (m_pHost)
        m_pHost->AddToRecentFiles(strTarget);
    return true;
}

bool CJovDoc::DoFileSave()
{
    return DoSave(m_strPathName);
}

bool CJovDoc::SaveModified()
{
    if (!IsModified())
        return true;
    QString strName = GetProjectTitle();
    if (strName.isEmpty())
        strName = m_strTitle;
    if (strName.isEmpty())
        strName = QStringLiteral("Untitled");
    const int nAnswer = plat::AfxMessageBox(
        plat::Format(u"Changes to the project and/or tree positions have been made.\n\nSave changes %s?", strName),
        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (nAnswer == plat::IDCANCEL)
        return false;
    if (nAnswer == plat::IDYES)
        return DoFileSave();
    return true;
}

void CJovDoc::DeleteContents()
{
    FreeAllElementData();
    if (!g_bClosing && m_pHost)
        m_pHost->ClearContent();
    m_dwLastID = 0;
    m_dwNextFree = 1;
}

void CJovDoc::OnCloseDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
}

void CJovDoc::ImportCsv()
{
    plat::FileDialogParams params;
    params.bSave = false;
    params.strFilter = QStringLiteral("CSV Files: (*.csv)|*.csv||");
    params.strDefaultExt = QStringLiteral("*.*");
    const QString strCsvPath = plat::GetFileName(params);
    if (strCsvPath.isEmpty())
        return;
    if (CProjectFile::ImportCsv(strCsvPath) < 1)
        return;

    const QString strProject = ProjectPathForCsv(strCsvPath);
    if (QFileInfo::exists(strProject) && strProject != m_strPathName) {
        // Another project already has that name: the next save asks where to
        // write instead of replacing it.
        m_strPathName.clear();
        m_strTitle = QFileInfo(strProject).completeBaseName();
    } else {
        SetPathName(strProject);
    }
    SetModifiedFlag();
    CompletePovYilPages(*this, m_pHost);
}
