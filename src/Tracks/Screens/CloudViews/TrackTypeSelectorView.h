#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class TrackTypeSelectorView;

class TrackTypeSelectorViewDelegate
{
public:
    virtual ~TrackTypeSelectorViewDelegate() = default;
    virtual void trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *view, qint8 trackType) = 0;
};

// A pop-over of track type buttons over a dimmed backdrop; each button's tag is a track type
// code (0: every type). It reports a tap and stays until its host closes it.
class TrackTypeSelectorView : public QWidget
{
    Q_OBJECT
public:
    // The codes offered, in order.
    static QList<qint8> trackTypeCodes();

    static TrackTypeSelectorView *createViewFromNib();
    explicit TrackTypeSelectorView(QWidget *parent = nullptr);

    void setDelegate(TrackTypeSelectorViewDelegate *delegate) { m_delegate = delegate; }
    qint8 selectedTrackType() const { return m_selectedTrackType; }
    void setSelectedTrackType(qint8 type);
    const QList<QPushButton *> &trackTypeButtons() const { return m_trackTypeButtons; }
    QWidget *backgroundView() const { return m_backgroundView; }
    QWidget *trackItemView() const { return m_trackItemView; }

    void showInView(QWidget *view);
    void showInRect(const QRect &rect, QWidget *view);
    void close();
    void trackTypeButtonTapped(QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TrackTypeSelectorViewDelegate *m_delegate = nullptr;
    qint8 m_selectedTrackType = 0;
    QWidget *m_backgroundView = nullptr;
    QWidget *m_trackItemView = nullptr;
    QList<QPushButton *> m_trackTypeButtons;
};
