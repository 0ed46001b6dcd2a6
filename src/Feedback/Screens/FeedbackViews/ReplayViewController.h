#pragma once

#include "Controls/Editors/CusTextView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Feedback/Screens/FeedbackViews/FeedbackBottomBar.h"
#include "Feedback/Screens/FeedbackViews/FeedbackPicturesFooter.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

// The user's answer inside the feedback conversation: a text of up to 500 characters and up
// to six pictures. "提交" stores the reply at once, closes the screen and leaves the upload to
// the submission service, so the history shows the new reply with its state straight away.
class ReplayViewController : public platform::ViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTextTag = 1001;

    explicit ReplayViewController(QObject *parent = nullptr);
    ~ReplayViewController() override;

    // Called once the screen has popped itself after a submit.
    void setPopBackBlock(std::function<void()> block) { m_popBackBlock = std::move(block); }

    platform::TableView *tableView() const { return m_tableView; }
    CusTextView *textView() const { return m_textView; }
    FeedbackPicturesFooter *footerView() const { return m_footer; }
    QPushButton *submitButton() const { return m_submitButton; }

    void submitClick();
    void tableViewClick();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CusTextView *subView();

    QPointer<platform::TableView> m_tableView;
    QPointer<CusTextView> m_textView;
    QPointer<FeedbackPicturesFooter> m_footer;
    QPointer<FeedbackBottomBar> m_submitButton;
    std::function<void()> m_popBackBlock;
};
