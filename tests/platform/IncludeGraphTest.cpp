// Includes point down: platform -> model -> comm -> ipstat -> the user-interface
// folders. A lower folder reaches a higher one only through an interface it
// declares itself, so this test keeps upward includes out of the tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace {

const QStringList kUiFolders = {"shell", "views", "ippages", "dialogs"};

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
        for (const QString& ui : kUiFolders)
            m[ui] = QStringList{"res", "platform", "model", "comm", "ipstat"} + kUiFolders;
        return m;
    }();
    return pairs;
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
    QStringList found = UpwardIncludes(dir.path());
    found.sort();
    EXPECT_EQ(found, (QStringList{"comm/Line.h -> ipstat", "model/Doc.cpp -> shell"}));
}
