#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
namespace platform { class ActivityIndicatorView; }

// The card of one result on the map: position and name, type, distance and time, and the
// download, collect and navigate buttons; a spinner while the points load, retry when that
// failed. A tap on the card calls its action.
class TrackMapSeachItemView : public QWidget
{
    Q_OBJECT
public:
    static TrackMapSeachItemView *createViewFromNib();
    explicit TrackMapSeachItemView(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *trackTypeLabel() const { return m_trackTypeLabel; }
    QPushButton *distanceLabel() const { return m_distanceLabel; }
    QPushButton *timeLabel() const { return m_timeLabel; }
    QPushButton *downloadButton() const { return m_downloadButton; }
    QPushButton *favButton() const { return m_favButton; }
    QPushButton *navButton() const { return m_navButton; }
    platform::ActivityIndicatorView *loadingView() const { return m_loadingView; }
    QPushButton *retryButton() const { return m_retryButton; }
    void setAction(std::function<void(TrackMapSeachItemView *)> action) { m_action = std::move(action); }
    void viewTapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QLabel *m_titleLabel = nullptr;
    QPushButton *m_trackTypeLabel = nullptr;
    QPushButton *m_distanceLabel = nullptr;
    QPushButton *m_timeLabel = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QPushButton *m_favButton = nullptr;
    QPushButton *m_navButton = nullptr;
    platform::ActivityIndicatorView *m_loadingView = nullptr;
    QPushButton *m_retryButton = nullptr;
    QWidget *m_separator = nullptr;
    std::function<void(TrackMapSeachItemView *)> m_action;
};
