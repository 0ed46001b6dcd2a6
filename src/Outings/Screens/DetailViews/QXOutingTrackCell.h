#pragma once

#include "Outings/Screens/Rows/QXOutingBaseCell.h"

class QLabel;

// One track of the outing: its name and "distance,duration,N标注点". The detail opens the
// track when the row is selected and hides the separator on the first track row.
class QXOutingTrackCell : public QXOutingBaseCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("outingTrackCell");

    explicit QXOutingTrackCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                               QWidget *parent = nullptr);

    // 60 for no name, else the name's height at (screenWidth − 45) plus 45.
    static double cellHeightForTrackTitle(const QString &title, double screenWidth);
    static double cellHeightForTrackTitle(const QString &title);
    // Empty for a distance that is not a number.
    static QString distanceStringForTrackInfo(const KRActivityTrackInfo &trackInfo);
    static QString durationStringForTrackInfo(const KRActivityTrackInfo &trackInfo);

    const KRActivityTrackInfoPtr &trackInfo() const { return m_trackInfo; }
    void setTrackInfo(const KRActivityTrackInfoPtr &trackInfo);

    QLabel *trackTitleLabel() const { return m_trackTitleLabel; }
    QLabel *trackDetailLabel() const { return m_trackDetailLabel; }
    QWidget *seperateline() const { return m_seperateline; }
    double titleLabelHeight() const { return m_titleLabelHeight; }

    // Fits the name label, then lays the row out.
    void layoutConstraints();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    KRActivityTrackInfoPtr m_trackInfo;
    QWidget *m_content = nullptr;
    QLabel *m_trackTitleLabel = nullptr;
    QLabel *m_trackDetailLabel = nullptr;
    QWidget *m_seperateline = nullptr;
    double m_titleLabelHeight = 20;
};
