#pragma once

#include "Controls/Editors/SettingTextViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Outings/Services/Records/KRActivitySubRecords.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

// "编辑活动费用明细": the cost details of an ended shared-cost outing. Loads the server's text,
// saves the edit there and mirrors it into the local copy of the outing; whether the user may
// save is the server's decision.
class QXEditeActivityCostBillViewController : public SettingTextViewController
{
    Q_OBJECT
public:
    // The two requests; by default OutingsHttpHelper's. Tests swap them.
    struct Requests
    {
        std::function<HttpOperationPtr(qint64 outingId,
                                       std::function<void(qint32 code, const QString &message, KRActivityFeeInfoPtr info)>)>
            load;
        std::function<HttpOperationPtr(qint64 outingId, const QString &content,
                                       std::function<void(qint32 code, const QString &message)>)>
            edit;
        static Requests standard();
    };

    explicit QXEditeActivityCostBillViewController(qint64 activityId, QObject *parent = nullptr);
    // The hint of an empty text: the editor's own, and the one the sign-up list opens it with.
    static QString defaultPlaceholder();
    static QString signUpListPlaceholder();
    ~QXEditeActivityCostBillViewController() override;

    void setRequests(Requests requests) { m_requests = std::move(requests); }

    qint64 activityId() const { return m_activityId; }
    KRActivityFeeInfoPtr feeInfo() const { return m_feeInfo; }
    QLabel *footerLabel() const { return m_footerLabel; }
    // True while a load or save runs; the save button is disabled meanwhile.
    bool isRequesting() const { return m_request != nullptr; }

    void save();
    // Leaves, asking first when the text holds an unsaved change worth keeping.
    void gobackView();
    // The swipe back asks as the back button does.
    bool navigationControllerShouldPopBack() override;
    void showFeeInfo(const KRActivityFeeInfoPtr &info);
    KRActivityFeeInfoPtr getActivityFee() const;
    void saveActivityFeeWith(const KRActivityFeeInfoPtr &info) const;
    void setEditText(const QString &text);
    QString editText() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadFeeInfo();
    void setRequestRunning(const HttpOperationPtr &request);
    bool hasChangeToAskAbout() const;

    qint64 m_activityId = 0;
    KRActivityFeeInfoPtr m_feeInfo;
    QPointer<QLabel> m_footerLabel;
    Requests m_requests;
    HttpOperationPtr m_request;
    bool m_loadReplaced = false; // the bill's load was replaced by another read: asked again when shown
};
