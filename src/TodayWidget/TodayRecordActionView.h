#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;

// The bottom row of the widget's live panel: the add-mark button, what is being recorded and
// whether it is paused, and the pause/resume button whose picture follows the state. The row
// only shows; the controller owns the buttons' actions.
class TodayRecordActionView : public QWidget
{
    Q_OBJECT
public:
    explicit TodayRecordActionView(QWidget *parent = nullptr);

    void reloadData();
    static std::optional<QString> titleForTrackType(qint64 trackType);
    // The pause word while paused, else the sport's name from the widget's sport table.
    static std::optional<QString> titleForSportType(qint64 sportType);

    QAbstractButton *addMarkButton() const { return m_addMarkButton; }
    QAbstractButton *pauseButton() const { return m_pauseButton; }
    QLabel *stateLabel() const { return m_stateLabel; }
    // The picture the pause button shows now ("icon_today_pause" or "icon_today_stop").
    QString pauseImageName() const { return m_pauseImageName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void setPauseImage(const QString &name);

    QAbstractButton *m_addMarkButton = nullptr;
    QAbstractButton *m_pauseButton = nullptr;
    QLabel *m_stateLabel = nullptr;
    QString m_pauseImageName;
};
