#include "platform/Profile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <memory>
#include <mutex>

namespace plat {

namespace {

std::mutex g_mutex;
QString g_file; // empty: the default location

QString DefaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Zantrel-IP/Corvane.conf");
}

QString CurrentFile()
{
    return g_file.isEmpty() ? DefaultFile() : g_file;
}

// One short-lived QSettings per call, which is how Qt shares a file across
// threads safely. Called with g_mutex held.
std::unique_ptr<QSettings> OpenSettings()
{
    auto pSettings = std::make_unique<QSettings>(CurrentFile(), QSettings::IniFormat);
    if (pSettings->status() != QSettings::FormatError)
        return pSettings;
    // An unreadable file yields the defaults; it is kept aside, not lost,
    // and the next write starts a clean one.
    const QString path = pSettings->fileName();
    const QString aside = path + QStringLiteral(".bad");
    pSettings.reset();
    QFile::remove(aside);
    const bool moved = QFile::rename(path, aside);
    const QString kept = moved ? QStringLiteral(" (kept as %1)").arg(QFileInfo(aside).fileName()) : QString();
    qWarning("Settings file %s cannot be parsed; using default settings%s", qUtf8Printable(path),
             qUtf8Printable(kept));
    pSettings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (pSettings->status() == QSettings::FormatError)
        pSettings->clear(); // could not move it: ignore its contents
    return pSettings;
}

// While a batch is open, every call shares its QSettings (guarded by
// g_mutex) and the file is written once, when the outermost batch ends.
std::unique_ptr<QSettings> g_pBatch;
int g_nBatchDepth = 0;

// Called with g_mutex held.
class Store
{
public:
    Store()
    {
        if (g_pBatch) {
            m_pSettings = g_pBatch.get();
        } else {
            m_pOwn = OpenSettings();
            m_pSettings = m_pOwn.get();
        }
    }
    ~Store()
    {
        // The batch's settings outlive this call: leave no group open.
        if (!m_pOwn)
            while (!m_pSettings->group().isEmpty())
                m_pSettings->endGroup();
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    QSettings& operator*() { return *m_pSettings; }
    QSettings* operator->() { return m_pSettings; }

    // In a batch the file is written when the batch ends.
    bool Commit()
    {
        if (m_pOwn)
            m_pSettings->sync();
        return m_pSettings->status() == QSettings::NoError;
    }

private:
    std::unique_ptr<QSettings> m_pOwn;
    QSettings* m_pSettings = nullptr;
};

// QSettings writes the values outside any group under "[General]" and a group
// named "General" as "[%General]"; keeping that section's values outside any
// group makes the file show, and hand edits use, the section's real name.
bool IsRootSection(QStringView section)
{
    return section.compare(u"General", Qt::CaseInsensitive) == 0;
}

QString Group(QStringView section)
{
    return IsRootSection(section) ? QString() : section.toString();
}

QString Key(QStringView section, QStringView entry)
{
    return IsRootSection(section) ? entry.toString() : section.toString() + u'/' + entry.toString();
}

} // namespace

namespace {

int IntValue(const QVariant& v, int def)
{
    if (!v.isValid())
        return def;
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    // A value that is not a whole number in range reads as absent, as a
    // value of the wrong type does.
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok, 10);
    return ok ? n : def;
}

} // namespace

int GetProfileInt(QStringView section, QStringView entry, int def)
{
    std::lock_guard lock(g_mutex);
    Store store;
    return IntValue(store->value(Key(section, entry)), def);
}

std::map<QString, int> GetProfileSectionInts(QStringView section)
{
    std::lock_guard lock(g_mutex);
    Store store;
    store->beginGroup(Group(section));
    std::map<QString, int> values;
    const QStringList keys = store->childKeys();
    for (const QString& key : keys) {
        const QVariant v = store->value(key);
        bool ok = v.typeId() == QMetaType::Int;
        if (!ok)
            v.toString().trimmed().toInt(&ok, 10);
        if (ok)
            values[key] = IntValue(v, 0);
    }
    return values;
}

QString GetProfileString(QStringView section, QStringView entry, const QString& def)
{
    std::lock_guard lock(g_mutex);
    Store store;
    const QVariant v = store->value(Key(section, entry));
    if (!v.isValid())
        return def;
    // An unquoted value with commas reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

QByteArray GetProfileBinary(QStringView section, QStringView entry)
{
    std::lock_guard lock(g_mutex);
    Store store;
    const QVariant v = store->value(Key(section, entry));
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

bool WriteProfileInt(QStringView section, QStringView entry, int value)
{
    std::lock_guard lock(g_mutex);
    Store store;
    store->setValue(Key(section, entry), value);
    return store.Commit();
}

bool WriteProfileInts(QStringView section, const std::vector<std::pair<QString, int>>& values)
{
    std::lock_guard lock(g_mutex);
    Store store;
    for (const auto& [entry, value] : values)
        store->setValue(Key(section, entry), value);
    return store.Commit();
}

bool WriteProfileString(QStringView section, QStringView entry, const QString& value)
{
    std::lock_guard lock(g_mutex);
    Store store;
    store->setValue(Key(section, entry), value);
    return store.Commit();
}

bool WriteProfileBinary(QStringView section, QStringView entry, const QByteArray& value)
{
    std::lock_guard lock(g_mutex);
    Store store;
    store->setValue(Key(section, entry), value);
    return store.Commit();
}

bool RemoveProfileEntry(QStringView section, QStringView entry)
{
    if (entry.isEmpty())
        return false; // would remove the whole section
    std::lock_guard lock(g_mutex);
    Store store;
    store->remove(Key(section, entry));
    return store.Commit();
}

QStringList GetProfileEntries(QStringView section)
{
    std::lock_guard lock(g_mutex);
    Store store;
    store->beginGroup(Group(section));
    return store->childKeys();
}

bool RemoveProfileSection(QStringView section)
{
    if (section.isEmpty())
        return false; // would remove every section
    std::lock_guard lock(g_mutex);
    Store store;
    if (IsRootSection(section)) {
        // Removing the empty group would remove every section.
        const QStringList keys = store->childKeys();
        for (const QString& key : keys)
            store->remove(key);
    } else {
        store->remove(section.toString());
    }
    return store.Commit();
}

void BeginProfileBatch()
{
    std::lock_guard lock(g_mutex);
    if (g_nBatchDepth++ == 0)
        g_pBatch = OpenSettings();
}

bool EndProfileBatch()
{
    std::lock_guard lock(g_mutex);
    if (g_nBatchDepth == 0)
        return true;
    if (--g_nBatchDepth > 0)
        return g_pBatch->status() == QSettings::NoError;
    g_pBatch->sync();
    const bool bOk = g_pBatch->status() == QSettings::NoError;
    g_pBatch.reset();
    return bOk;
}

void SetProfileFile(const QString& path)
{
    std::lock_guard lock(g_mutex);
    g_file = path;
}

QString GetProfileFile()
{
    std::lock_guard lock(g_mutex);
    return CurrentFile();
}

} // namespace plat
