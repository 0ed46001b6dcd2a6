#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/Location.h"

#include <QList>
#include <QVariantMap>

class QLabel;
class QLineEdit;

// The last step of a terrain area download: how many contour tiles or road-network blocks
// the drawn area meets and how much that is, a name, the network and storage checks, then the
// task goes to its queue and the presented stack closes.
class ConfirmDownloadContourVc : public KorvaViewController
{
    Q_OBJECT
public:
    using Coordinate = platform::LocationCoordinate2D;
    static constexpr int kMaxNameLength = 12;
    // Converted contour files take up to this many times the download.
    static constexpr qint64 kContourExpansion = 56;

    explicit ConfirmDownloadContourVc(QObject *parent = nullptr);

    // False contours, true road network.
    bool contourOrRoad() const { return m_contourOrRoad; }
    void setContourOrRoad(bool road) { m_contourOrRoad = road; }
    QList<qint64> fileIDs() const { return m_fileIDs; }
    void setFileIDs(const QList<qint64> &ids) { m_fileIDs = ids; }
    QVariantMap maxMinCoordinate() const { return m_maxMinCoordinate; }
    void setMaxMinCoordinate(const QVariantMap &box) { m_maxMinCoordinate = box; }
    // The drawn corners in WGS-84.
    QList<Coordinate> pointArray() const { return m_pointArray; }
    void setPointArray(const QList<Coordinate> &points) { m_pointArray = points; }
    qint64 totalSize();
    void getAllAreaBlockRange();

    QLineEdit *nameField() const { return m_nameField; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    QLabel *hintLabel() const { return m_hintLabel; }

    void okClicked();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QString kindWord() const;
    void tell(const QString &message);

    bool m_contourOrRoad = false;
    QList<qint64> m_fileIDs;
    QVariantMap m_maxMinCoordinate;
    QList<Coordinate> m_pointArray;
    qint64 m_totalSize = 0;
    double m_minLat = 0, m_maxLat = 0, m_minLon = 0, m_maxLon = 0;
    QWidget *m_nameRow = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QWidget *m_line = nullptr;
    QLabel *m_hintLabel = nullptr;
};
