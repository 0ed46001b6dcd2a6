#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace platform {
class ActivityIndicatorView;
class ScrollView;
class TableView;
}

// A pull control at one edge of a list: pulled past its height it offers "release", and let
// go it loads, holding the list open by its height until the owner stops it. The texts of the
// three states are the owner's; the time of the last finished load is kept in the user
// defaults under the owner's key and shown under the state. The owner forwards its list's
// drag start, scrolling and drag end.
class FeedbackPullView : public QWidget
{
    Q_OBJECT
public:
    enum class Edge { Top = 0, Bottom = 1 };
    enum class State { Idle = 0, Pulling = 1, Release = 2, Loading = 3 };
    static constexpr double kHeight = 60;

    FeedbackPullView(platform::TableView *table, Edge edge, const QString &dateKey, std::function<void()> triggered);

    Edge edge() const { return m_edge; }
    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    void setTexts(const QString &pulling, const QString &release, const QString &loading);
    QString stateText() const;
    QLabel *stateLabel() const { return m_stateLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }

    // A hidden control neither shows nor triggers.
    bool isPullHidden() const { return m_hidden; }
    void setPullHidden(bool hidden);

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView);
    void scrollViewDidScroll(platform::ScrollView *scrollView);
    void scrollViewDidEndDragging(platform::ScrollView *scrollView);

    // Starts loading as a released pull does: the list held open and the owner told.
    void trigger();
    // Ends the loading; the list closes and the time of this load is kept.
    void stopLoading();
    // Follows the end of the content (the bottom control) after the list changed.
    void relayout();

private:
    double pulledDistance() const;
    void setState(State state);
    void refreshDateLabel();

    QPointer<platform::TableView> m_table;
    Edge m_edge;
    QString m_dateKey;
    std::function<void()> m_triggered;
    State m_state = State::Idle;
    bool m_hidden = false;
    bool m_dragging = false;
    QMarginsF m_restingInset;
    QString m_pullingText, m_releaseText, m_loadingText;
    QLabel *m_stateLabel = nullptr;
    QLabel *m_dateLabel = nullptr;
    platform::ActivityIndicatorView *m_indicator = nullptr;
};
