#pragma once

#include "Account/Services/QuilboUserDto.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Outings/Services/Insurance/InsuranceRecords.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/Records/KRAppraiseInfo.h"
#include "Outings/Services/Records/KRActivitySubRecords.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// The outing side services on the maker's API: the partner community binding, leader
// certification and résumé, nickname checks, cost bills, the right to publish, ratings and
// insurance. Stateless; call on the main thread, callbacks come there once (a missing one is
// not called). A reply gives ("errCode", "errMsg", results); no reply gives (-10000, the
// failure text, empty results). Reads follow the shared read rule (OutingReads): the same
// question as a running read of its path joins it and hears its answer; another question
// replaces it, and a replaced or cancelled read gives (kCancelled, no text, empty results),
// after the call that cancelled it has returned: no failure to show, its screen asks again
// when it needs the answer. Calls that change something are never cancelled by another; one
// cancelled from outside reports the transport failure. The session code travels in a header,
// and the calls with personal data (phone and code, certification, résumé, insurance
// application) send their parameters in a POST body.
class OutingsHttpHelper
{
public:
    static constexpr qint32 kTransportFailure = -10000;
    static constexpr qint32 kCancelled = -10001;
    static constexpr qint32 kPhoneExists = 12003;
    static constexpr qint32 kQuilboLoginNeeded = 12002;
    static constexpr qint32 kQuilboLoginExpired = 13023;

    using ReplyBlock = std::function<void(qint32 code, const QString &message, const QVariantMap &reply)>;
    using ResultBlock = std::function<void(qint32 code, const QString &message)>;
    template <typename T>
    using RecordBlock = std::function<void(qint32 code, const QString &message, T record)>;
    using InsuranceApplyBlock = std::function<void(qint32 code, const QString &message, qint32 flag, qint32 left)>;
    using InsuranceConfigBlock = std::function<void(qint32 code, const QString &message, QXInsuranceBaseinfoPtr leader,
                                                    QXInsuranceBaseinfoPtr member)>;

    // Partner community binding; the reply's "result" 1 means the user's phone is bound there.
    static HttpOperationPtr outingReqIsQuilboMobileOauth(ReplyBlock block);
    static HttpOperationPtr outingReqGetVCodePhoneNumber(const QString &phone, ReplyBlock block);
    static HttpOperationPtr outingReqGetVCode(const QString &code, const QString &phone, ReplyBlock block);
    // The user id is not sent; an empty token is sent as null.
    static HttpOperationPtr outingReqQuilboUserInfo(const QString &token, qint64 userId, const QString &customerId,
                                                    RecordBlock<QuilboUserDtoPtr> block);

    // Leader certification and résumé; the parameters are the caller's dictionary.
    // With status 5 the certification carries the reply's "days".
    static HttpOperationPtr outingAuthenticationStatus(const QVariantMap &parameters,
                                                       RecordBlock<GuideAuthenticationPtr> block);
    static HttpOperationPtr outingGuideAuthentication(const QVariantMap &parameters, ResultBlock block);
    static HttpOperationPtr outingOutingResumeAdd(const QVariantMap &parameters, RecordBlock<OutingResumePtr> block);
    static HttpOperationPtr outingOutingResumeDelete(const QVariantMap &parameters, ResultBlock block);
    static HttpOperationPtr outingCheckNickname(const QVariantMap &parameters,
                                                std::function<void(qint32 code, const QString &message, bool isUsed)> block);
    static HttpOperationPtr outingAuthenticateGuideDetail(const QVariantMap &parameters,
                                                          RecordBlock<GuideAuthenticationSpaceDtoPtr> block);
    static HttpOperationPtr outingAuthenticateResumeEdit(const QVariantMap &parameters, ResultBlock block);
    static HttpOperationPtr outingRequestGuideInfo(qint64 userId, RecordBlock<GuideInfoPtr> block);

    // Cost bill, the right to publish, ratings.
    static HttpOperationPtr outingEditFeeDetailInfo(qint64 outingId, const QString &content, ResultBlock block);
    static HttpOperationPtr outingRequestFeeDetailInfoByOutingId(qint64 outingId, RecordBlock<KRActivityFeeInfoPtr> block);
    static HttpOperationPtr outingCheckCreateOutingQualification(ResultBlock block); // 0: may publish
    static HttpOperationPtr outingEditOutingAppraiseInfo(qint64 outingId, const KRAppraiseInfo &appraise,
                                                         RecordBlock<KRAppraiseBaseInfoPtr> block);
    static HttpOperationPtr outingRequestOutingAppraiseId(qint64 outingId, RecordBlock<KRAppraiseInfoPtr> block);

    // Insurance.
    static HttpOperationPtr outingCheckOutingCanInsurance(qint64 outingId, RecordBlock<QString> block);
    static HttpOperationPtr outingRequestInsuranceApplyHistory(qint64 outingId,
                                                               RecordBlock<KRActivityInsuranceApplyInfoPtr> block);
    static HttpOperationPtr outingApplyInsurance(const KRActivityInsuranceApplyInfo &applicant, InsuranceApplyBlock block);
    static HttpOperationPtr outingRequestInsuranceBaseInfo(InsuranceConfigBlock block);
};
