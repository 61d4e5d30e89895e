// Includes point down: platform -> model -> comm -> ipstat -> uicore ->
// dialogs -> views -> ippages -> shell. A lower folder reaches a higher one
// only through an interface it declares itself (the document's host, the
// frame's host), so this test keeps upward includes out of the tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace {

// Folders each folder may include from, besides itself.
const std::map<QString, QStringList>& AllowedPairs()
{
    static const std::map<QString, QStringList> pairs = [] {
        std::map<QString, QStringList> m;
        m["res"] = {};
        m["platform"] = {"res"};
        m["model"] = {"res", "platform"};
        m["comm"] = {"res", "platform", "model"};
        m["ipstat"] = {"res", "platform", "model", "comm"};
        m["uicore"] = m["ipstat"] + QStringList{"ipstat"};
        m["dialogs"] = m["uicore"] + QStringList{"uicore"};
        m["views"] = m["dialogs"] + QStringList{"dialogs"};
        m["ippages"] = m["views"] + QStringList{"views"};
        m["shell"] = m["ippages"] + QStringList{"ippages"};
        return m;
    }();
    return pairs;
}

// Files of the project folders that include the given header, other than the
// ones allowed to.
QStringList Includers(const QString& strRoot, const QString& strHeader, const QStringList& allowed)
{
    const QRegularExpression reInclude(QStringLiteral(R"(^\s*#\s*include\s+")") + QRegularExpression::escape(strHeader)
                                           + u'"',
                                       QRegularExpression::MultilineOption);
    QStringList found;
    for (const auto& [folder, unused] : AllowedPairs()) {
        QDirIterator it(strRoot + '/' + folder, {"*.h", "*.cpp", "*.inc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(strRoot).relativeFilePath(path);
            QFile file(path);
            if (!allowed.contains(relative) && file.open(QIODevice::ReadOnly)
                && reInclude.match(QString::fromUtf8(file.readAll())).hasMatch())
                found << relative;
        }
    }
    found.sort();
    return found;
}

// "file -> folder" for every include of a project folder that the table forbids.
QStringList UpwardIncludes(const QString& strRoot)
{
    static const QRegularExpression reInclude(QStringLiteral(R"(^\s*#\s*include\s+"([a-z]+)/)"),
                                              QRegularExpression::MultilineOption);
    QStringList violations;
    for (const auto& [folder, allowed] : AllowedPairs()) {
        QDirIterator it(strRoot + '/' + folder, {"*.h", "*.cpp", "*.inc"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = reInclude.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (target != folder && AllowedPairs().count(target) && !allowed.contains(target))
                    violations << QDir(strRoot).relativeFilePath(path) + " -> " + target;
            }
        }
    }
    return violations;
}

void WriteFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(IncludeGraph, ProjectIncludesPointDown)
{
    EXPECT_EQ(UpwardIncludes(QStringLiteral(CORVANE_SOURCE_DIR)), QStringList());
}

TEST(IncludeGraph, UpwardIncludeIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("model/Doc.cpp"), "#include \"platform/Format.h\"\n#include \"shell/CMainFrame.h\"\n");
    WriteFile(dir.filePath("comm/Line.h"), "  #  include \"ipstat/CPovYilAgent.h\"\n// #include \"views/x.h\" is text\n");
    WriteFile(dir.filePath("views/View.cpp"), "#include \"dialogs/CDlg.h\"\n#include \"comm/CProxy.h\"\n");
    WriteFile(dir.filePath("platform/Ui.cpp"), "#include \"res/StringIds.h\"\n#include <QString>\n");
    // Among the user-interface folders, too, only down.
    WriteFile(dir.filePath("uicore/Look.cpp"), "#include \"ipstat/CPovYilAgent.h\"\n#include \"dialogs/CDlg.h\"\n");
    WriteFile(dir.filePath("dialogs/Dlg.cpp"), "#include \"uicore/CFrameHost.h\"\n#include \"views/Rules.h\"\n");
    WriteFile(dir.filePath("views/Page.h"), "#include \"ippages/Page.h\"\n");
    WriteFile(dir.filePath("ippages/Page.cpp"), "#include \"views/CRightView.h\"\n#include \"shell/CMainFrame.h\"\n");
    WriteFile(dir.filePath("shell/Frame.cpp"), "#include \"ippages/Page.h\"\n#include \"uicore/CFrameHost.h\"\n");
    QStringList found = UpwardIncludes(dir.path());
    found.sort();
    EXPECT_EQ(found, (QStringList{"comm/Line.h -> ipstat", "dialogs/Dlg.cpp -> views", "ippages/Page.cpp -> shell",
                                  "model/Doc.cpp -> shell", "uicore/Look.cpp -> dialogs", "views/Page.h -> ippages"}));
}

// Every stored setting is a row of the settings table; only its module reads
// and writes the profile, so no caller carries a key and a default of its own.
TEST(IncludeGraph, OnlyTheSettingsModuleUsesTheProfile)
{
    const QStringList allowed = {"platform/CJovSettings.cpp", "platform/Profile.cpp"};
    EXPECT_EQ(Includers(QStringLiteral(CORVANE_SOURCE_DIR), "platform/Profile.h", allowed), QStringList());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("platform/CJovSettings.cpp"), "#include \"platform/Profile.h\"\n");
    WriteFile(dir.filePath("comm/Modem.cpp"), "#include \"platform/CJovSettings.h\"\n#include \"platform/Profile.h\"\n");
    WriteFile(dir.filePath("shell/Frame.cpp"), "// #include \"platform/Profile.h\" in a comment\n");
    EXPECT_EQ(Includers(dir.path(), "platform/Profile.h", allowed), QStringList{"comm/Modem.cpp"});
}
