#pragma once

#include "Outings/Logic/EventSignIn/SignNodeModel.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ActivitSignMainView;
class ActivitySignTableView;
class KRButton;
class QLabel;

class ActivitSignMainViewDelegate
{
public:
    virtual ~ActivitSignMainViewDelegate() = default;
    // The card's share button: a picture of its content.
    virtual void willShareWithImage(ActivitSignMainView *mainView, const QImage &image) = 0;
};

// The sign-in progress card: the event's title and group over the list of route nodes, with
// close, save and share buttons. Shown inside a QXPopupView by ActivitySignController.
class ActivitSignMainView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kNodeRowHeight = 44;

    explicit ActivitSignMainView(const QRect &frame, QWidget *parent = nullptr);
    ~ActivitSignMainView() override;

    // The card's height for a node count and title: up to 3 rows on a 480-point screen, 4 on
    // 568, else 5, plus the title, plus the fixed parts (20 less with a network).
    static double heightForItemCount(int count, const QString &title);

    // Builds the card's views with the pictures of that bundle.
    void setBundleResourceName(const QString &name);
    QString bundleResourceName() const { return m_bundleName; }
    void setSignNodes(const QList<SignNodeModelPtr> &nodes);
    QList<SignNodeModelPtr> signNodes() const { return m_signNodes; }
    void setCurrentIndex(quint64 index);
    quint64 currentIndex() const { return m_currentIndex; }
    void setActivityTitle(const QString &title);
    QString activityTitle() const { return m_activityTitle; }
    void setActivityGroupName(const QString &name);
    QString activityGroupName() const { return m_activityGroupName; }
    void setDelegate(ActivitSignMainViewDelegate *delegate) { m_delegate = delegate; }

    // Hides the save and share buttons and, inside a popup, hides that popup, then runs the block.
    void hideView(bool animated, std::function<void()> completionBlock);

    // The picture of the card's content (what save and share hand on).
    QImage contentImage();

    KRButton *closeButton() const { return m_closeButton; }
    KRButton *saveButton() const { return m_saveButton; }
    KRButton *shareButton() const { return m_shareButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *groupLabel() const { return m_groupLabel; }
    ActivitySignTableView *tableView() const { return m_tableView; }

    // Writes the card's picture to the photo album; the result shows on the card.
    void saveButtonClick();
    void shareButtonClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildViews();
    void layoutViews();

    QString m_bundleName;
    QList<SignNodeModelPtr> m_signNodes;
    quint64 m_currentIndex = quint64(-1);
    QString m_activityTitle;
    QString m_activityGroupName;
    ActivitSignMainViewDelegate *m_delegate = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_groupLabel = nullptr;
    ActivitySignTableView *m_tableView = nullptr;
    KRButton *m_closeButton = nullptr;
    KRButton *m_saveButton = nullptr;
    KRButton *m_shareButton = nullptr;
};
