#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Screens/Rating/ActivityImpressionTagList.h"
#include "Outings/Screens/Rating/ActivityRateStarView.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "Outings/Services/Records/KRAppraiseInfo.h"
#include "Outings/Screens/Rows/DiscoverActivityTableCell.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <memory>

class ActivityCommentHelper;

// "活动评价": a member rates an outing after taking part, with stars, impression tags about the
// leader and a comment. The rating goes over HTTP; the comment, when written, then goes over the
// message socket as an outing comment, and the screen closes only once the socket took it: a
// refused comment stays in the box, and the next submit sends only the comment again.
class ActivityRateViewController : public UIBaseTableViewController, public DiscoverActivityTableCellDelegate
{
    Q_OBJECT
public:
    using RateSuccessBlock = std::function<void(ActivityRateViewController *screen, const KRAppraiseBaseInfoPtr &rating)>;

    // The outing is known; its rating data is loaded at once.
    static ActivityRateViewController *initWithActivity(const KRActivityBaseInfoPtr &activity);
    // The outing is loaded first.
    static ActivityRateViewController *initWithActivityId(qint64 activityId, qint8 sourceType);
    ~ActivityRateViewController() override;

    const KRActivityBaseInfoPtr &activity() const { return m_activity; }
    qint64 activityId() const { return m_activityId; }
    qint8 sourceType() const { return m_sourceType; }
    const RateSuccessBlock &rateSuccessBlock() const { return m_rateSuccessBlock; }
    void setRateSuccessBlock(RateSuccessBlock block) { m_rateSuccessBlock = std::move(block); }

    KRAppraiseInfo &editingAppraiseInfo();
    const QList<KRImpressionPtr> &outingImpressions() const { return m_outingImpressions; }
    const QString &comment() const { return m_comment; }
    // The rating was accepted and only the comment is still to be sent.
    bool isCommentPending() const { return m_ratingAccepted; }

    void reqActivity();
    void setupDatas();
    void setupViews();
    void addBtnClick();
    void textLbTap();
    void submitBtnClick();
    // What the editors hand back.
    void addImpression(const QString &text);
    void setCommentText(const QString &text);
    void starFractionChanged(double fraction);

    // The form, once built.
    QWidget *formView() const { return m_form; }
    ActivityRateStarView *starView() const { return m_starView; }
    QLabel *starLb() const { return m_starLb; }
    ActivityImpressionTagList *tagList() const { return m_tagList; }
    QPushButton *addButton() const { return m_addButton; }
    QLabel *commentLabel() const { return m_commentLabel; }
    QPushButton *submitButton() const { return m_submitButton; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void userHeadClick(DiscoverActivityTableCell *cell, const KRActivityMemberBriefInfoPtr &user) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    explicit ActivityRateViewController(QObject *parent = nullptr);
    ActivityCommentHelper &activityCommentHelper();
    void layoutForm();
    void sendComment();
    void closeLater();
    void lockRating();

    KRActivityBaseInfoPtr m_activity;
    qint64 m_activityId = 0;
    qint8 m_sourceType = 0;
    KRAppraiseInfoPtr m_editingAppraiseInfo;
    QList<KRImpressionPtr> m_outingImpressions;
    QString m_comment;
    RateSuccessBlock m_rateSuccessBlock;
    std::unique_ptr<ActivityCommentHelper> m_activityCommentHelper;
    bool m_ownTagAdded = false;
    bool m_ratingAccepted = false;
    bool m_closing = false;
    bool m_loadReplaced = false; // a load another read replaced, asked again when shown again

    QPointer<QWidget> m_form;
    QPointer<ActivityRateStarView> m_starView;
    QPointer<QLabel> m_starLb;
    QPointer<QWidget> m_line;
    QPointer<QLabel> m_titleLb;
    QPointer<ActivityImpressionTagList> m_tagList;
    QPointer<QPushButton> m_addButton;
    QPointer<QWidget> m_commentBox;
    QPointer<QLabel> m_commentLabel;
    QPointer<QPushButton> m_submitButton;
};
