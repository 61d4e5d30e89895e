/*
 * Asks for a file path, either through a QFileDialog or, while scripting is enabled, from a queue
 * of answers pushed beforehand. Each scripted dialog is recorded, together with its answer, so a
 * script can check what was asked. The queue and the record list are file-scope state shared by
 * GetFileName, the script functions and the reset. Answers are consumed in push order, one per
 * dialog.
 */
#include "platform/FileDialog.h"

#include "platform/UiScript.h"
#include "platform/UiScriptInternal.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

namespace plat {

namespace {

QQueue<QString> g_answers;
QList<ShownFileDialog> g_shown;

QString WithDefaultExt(const QString& path, const QString& ext)
{
    // The extension is added only when the path has no suffix: "out" with "log" becomes "out.log",
    // "out.txt" stays as it is, and an empty answer stays empty so it still cancels.
    if (path.isEmpty() || ext.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + ext;
}

} // namespace

QString ToQtFilter(const QString& strFilter)
{
    const QStringList parts = strFilter.split(u'|');
    QStringList filters;
    // Walks text/pattern pairs; an odd trailing part, or the first empty text, ends the list,
    // which is how the closing "||" stops it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        if (text.isEmpty())
            break;
        // The patterns given after the text are the ones that count.
        if (text.endsWith(u')')) {
            const qsizetype open = text.lastIndexOf(u'(');
            // "Log files (*.log)" becomes "Log files"; the patterns are then rebuilt from the
            // second part, so the whole example in the header gives "Log files (*.log);;All files
            // (*)".
            if (open > 0)
                text = text.left(open).trimmed();
        }
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
        }
        // Qt reads the patterns from the last parentheses of the text.
        filters << text + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

QString GetFileName(const FileDialogParams& p)
{
    if (script::IsEnabled()) {
        ShownFileDialog rec{p.bSave, p.strCaption, p.strFilter, p.strInitialPath, QString()};
        // With no answer queued, the dialog is still recorded, with an empty result, and reported;
        // the caller sees a cancel.
        if (g_answers.isEmpty()) {
            g_shown.append(rec);
            script::ReportUnscripted(QStringLiteral("Unscripted %1 file dialog \"%2\"")
                                         .arg(p.bSave ? QStringLiteral("save") : QStringLiteral("open"), p.strCaption));
            return QString();
        }
        rec.strResult = WithDefaultExt(g_answers.dequeue(), p.strDefaultExt);
        g_shown.append(rec);
        return rec.strResult;
    }
    // An open dialog accepts only existing files; a save dialog accepts any name and adds the
    // default suffix to a name typed without one.
    QFileDialog dlg(p.pParent, p.strCaption, p.strInitialPath, ToQtFilter(p.strFilter));
    dlg.setAcceptMode(p.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(p.bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(p.strDefaultExt); // applied before the replace question
    dlg.setOption(QFileDialog::DontConfirmOverwrite, p.bNoOverwritePrompt);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}

namespace script {

void PushFileDialogAnswer(const QString& strPath)
{
    g_answers.enqueue(strPath);
}

const QList<ShownFileDialog>& FileDialogs()
{
    return g_shown;
}

namespace detail {
void ResetFileDialogs()
{
    g_answers.clear();
    g_shown.clear();
}
int PendingFileDialogs()
{
    return int(g_answers.size());
}
} // namespace detail

} // namespace script

} // namespace plat
