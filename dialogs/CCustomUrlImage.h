#pragma once
// A preview of a custom web page's tree icon: one of the program's icons by
// picture id, or an imported 16 x 16 picture file. A press on it is a click.
#include <QAbstractButton>
#include <QImage>
#include <QString>

class CCustomUrlImage : public QAbstractButton
{
public:
    explicit CCustomUrlImage(int nPictureID, QWidget* pParent = nullptr);

    // 0 while an imported picture shows.
    int GetPictureID() const { return m_nPictureID; }
    // Loads a picture file in place of the icon; false when it cannot be
    // read or decoded (the preview then shows nothing).
    bool SetImportedPicture(const QString& strPath);
    bool HasImportedPicture() const { return !m_imported.isNull(); }
    QString GetImportedPath() const { return m_strImportedPath; }

    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nPictureID;
    QImage m_imported;
    QString m_strImportedPath;
};
