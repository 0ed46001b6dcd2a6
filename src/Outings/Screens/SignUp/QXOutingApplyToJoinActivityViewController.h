#pragma once

#include "Platform/UI/NavigationController.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QList>

#include <functional>
#include <memory>

class QXProductInfo;

// The presented stack of one sign-up: the form, then the insurance step pushed onto it. It
// carries the outing, the application being built and what to do once the server took it.
class QXOutingApplyToJoinActivityViewController : public platform::NavigationController
{
    Q_OBJECT
public:
    using JoinFinished = std::function<void(const QList<std::shared_ptr<QXProductInfo>> &products)>;

    explicit QXOutingApplyToJoinActivityViewController(const KRActivityInfoPtr &activityInfo);

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    const KRActivityApplyInfoPtr &applyInfo() const { return m_applyInfo; }
    void setApplyInfo(const KRActivityApplyInfoPtr &applyInfo) { m_applyInfo = applyInfo; }
    const JoinFinished &joinActivityFinished() const { return m_joinActivityFinished; }
    void setJoinActivityFinished(JoinFinished finished) { m_joinActivityFinished = std::move(finished); }

    // The join flow `screen` sits in, or null.
    static QXOutingApplyToJoinActivityViewController *flowOf(platform::ViewController *screen);
    // The outing and the application of the flow `screen` sits in; null outside a flow.
    static KRActivityInfoPtr activityInfoOf(const platform::ViewController *screen);
    static KRActivityApplyInfoPtr applyInfoOf(const platform::ViewController *screen);

private:
    KRActivityInfoPtr m_activityInfo;
    KRActivityApplyInfoPtr m_applyInfo;
    JoinFinished m_joinActivityFinished;
};
