#pragma once

#include "Controls/Containers/UISegmentButtonView.h"
#include "Controls/Editors/CusTextView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Feedback/Logic/Feedback/FeedBackFormLogic.h"
#include "Feedback/Screens/FeedbackViews/FeedbackBottomBar.h"
#include "Feedback/Screens/FeedbackViews/FeedbackPicturesFooter.h"

#include <QPointer>
#include <QPushButton>

// The feedback form: a kind, for errors the time frame, a text of at most 500 characters and
// up to six pictures. "提交" stores the record at once, writes its pictures, opens the history
// and leaves sending to the submission service, whose result the history shows. The history
// button in the bar carries a mark while a reply of customer service is unread.
class FeedBackViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kKindTag = 1001;
    static constexpr int kTimeFrameTag = 1002;
    static constexpr int kTextTag = 1003;

    explicit FeedBackViewController(QObject *parent = nullptr);
    ~FeedBackViewController() override;

    platform::TableView *tableView() const { return m_tableView; }
    CusTextView *textView() const { return m_textView; }
    UISegmentButtonView *segViewFir() const { return m_segViewFir; }
    UISegmentButtonView *segViewSec() const { return m_segViewSec; }
    FeedbackPicturesFooter *footerView() const { return m_footer; }
    QPushButton *submitButton() const { return m_submitButton; }
    // The history button now in the bar.
    QPushButton *historyButton() const { return m_historyBtn; }
    const FeedBackFormLogic &logic() const { return m_logic; }
    qint32 bugType() const { return m_logic.bugType(); }
    qint32 errorTime() const { return m_logic.errorTime(); }
    bool hiddenErrorTime() const { return m_logic.hiddenErrorTime(); }
    void setHiddenErrorTime(bool hidden);
    // The pictures now in the grid, at full size.

    // A new history button, marked while the reply flag is set.
    QPushButton *historyBtn();
    void didReceiveFeedBackMsg();
    // The mark follows the reply flag.
    void refreshHistoryBadge();
    void hidBadge();
    void gotoHistory();
    void submitClick();
    void clearData();
    void tableViewClick();
    // The footer changed its height: set again, so that the table lays it out anew.

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UISegmentButtonView *subView1();
    UISegmentButtonView *subView2();
    CusTextView *subView3();
    void installHistoryButton();

    FeedBackFormLogic m_logic;
    QPointer<platform::TableView> m_tableView;
    QPointer<CusTextView> m_textView;
    QPointer<UISegmentButtonView> m_segViewFir;
    QPointer<UISegmentButtonView> m_segViewSec;
    QPointer<FeedbackPicturesFooter> m_footer;
    QPointer<FeedbackBottomBar> m_submitButton;
    QPointer<QPushButton> m_historyBtn;
};
