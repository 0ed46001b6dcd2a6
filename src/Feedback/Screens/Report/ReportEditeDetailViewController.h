#pragma once

#include "Controls/Editors/EditableTextView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Platform/UI/BarItems.h"
#include "Feedback/Logic/Report/ReportLogic.h"

#include <QPointer>
#include <QPushButton>

// The second step of a report: the required description, sent as "reportUser" with the
// reason chosen on the list. A successful report closes the whole flow.
class ReportEditeDetailViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit ReportEditeDetailViewController(QObject *parent = nullptr);
    ~ReportEditeDetailViewController() override;

    qint64 reportTargetID() const { return m_reportTargetID; }
    void setReportTargetID(qint64 id) { m_reportTargetID = id; }
    qint64 reportUserID() const { return m_reportUserID; }
    void setReportUserID(qint64 id) { m_reportUserID = id; }
    qint64 messagetime() const { return m_messagetime; }
    void setMessagetime(qint64 milliseconds) { m_messagetime = milliseconds; }
    quint64 reportTargetType() const { return m_reportTargetType; }
    void setReportTargetType(quint64 type) { m_reportTargetType = type; }
    qint64 reportReasonType() const { return m_reportReasonType; }
    void setReportReasonType(qint64 type) { m_reportReasonType = type; }

    // Whether the text view holds the user's text rather than the hint.
    bool hasEdited() const { return m_hasEdited; }
    EditableTextView *textView() const { return m_textView; }
    QPushButton *bottomButton() const { return m_bottomButton; }
    // "提交", disabled while a report is under way.
    platform::BarButtonItem *submitItem() const { return m_submitItem; }

    void rightBarButtonClick();
    void tapBottomButton();
    // Hides the keyboard.
    void tapView();
    void textViewDidBeginEditing();
    void textViewDidEndEditing();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHint();
    void didFinishReport(const ReportLogic::Result &result);
    void alertViewClickedButtonAtIndex(int buttonIndex);

    qint64 m_reportTargetID = 0;
    qint64 m_reportUserID = 0;
    qint64 m_messagetime = 0;
    quint64 m_reportTargetType = 0;
    qint64 m_reportReasonType = 0;
    bool m_hasEdited = false;
    QPointer<EditableTextView> m_textView;
    QPointer<QPushButton> m_bottomButton;
    QPointer<platform::BarButtonItem> m_submitItem;
    HttpOperationPtr m_request;
};
