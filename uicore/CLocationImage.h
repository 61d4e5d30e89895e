#pragma once
// A location's picture: an image file, or the default picture. A picture
// file dropped on it is copied into the data folder and shown; the form that
// holds it then gets WMU_LOCATION_IMAGE_CHANGED.
#include <QImage>
#include <QStringList>
#include <QWidget>

class QDragEnterEvent;
class QDropEvent;

class CLocationImage : public QWidget
{
public:
    explicit CLocationImage(QWidget* pParent = nullptr);

    void SetImageFile(const QString& strPath);
    QString GetImageFile() const { return m_strPath; }
    // While set only the background is painted.
    void SetHide(bool bHide);
    bool IsHidden() const { return m_bHide; }
    bool HasImage() const { return !m_image.isNull(); }

    // Paints the control into the rectangle; the target rectangle of the
    // picture is where it went (empty when none was drawn).
    void DrawItem(QPainter& painter, const QRect& rcItem, QRect* pTarget = nullptr) const;
    // Files dropped on the control (the first one counts).
    void OnDropFiles(const QStringList& paths);
    // What a drag carries that the control takes: local files.
    static bool CarriesFiles(const QDragEnterEvent& event);
    static QStringList DroppedFiles(const QDropEvent& event);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    bool m_bHide = false;
    QImage m_image;
    QString m_strPath;
};
