/*
 * Sends the outing section's requests to the server and hands the outcome to the caller's block as
 * a code, a message and often a parsed record. A method gathers its parameters, picks a Kind and
 * goes through call or callResult, or straight to send when its block has another shape. send
 * routes reads to OutingReads and changes to the HTTP engine, and reduces either outcome to an
 * Ending. The block then gets the server's errCode, kTransportFailure or kCancelled, so a caller
 * has to look at the code before it uses the record.
 */
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Outings/Services/Business/OutingReads.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

#include <optional>

namespace {

// How a call travels: a read is a GET that stands for the running read of its path (the
// same question joins it, another replaces it); a change is never cancelled; personal data
// goes in a POST body.
enum class Kind { Read, Change, PersonalChange };

// The failure text of a call without a reply.
enum class FailureText { Binding, Network, None };

// How a call ended: a reply, no reply, or cancelled (a read replaced or stopped).
struct Ending
{
    // Empty for a failure and for a cancelled call alike, so cancelled has to be looked at first
    // to tell the two apart.
    std::optional<QVariantMap> reply;
    bool cancelled = false;
};
using Done = std::function<void(const Ending &ending)>;

Ending replyOf(bool success, const QVariant &reply)
{
    // A successful call whose body is not a map, a list for instance, counts as no reply and is
    // reported as a transport failure.
    if (success && reply.typeId() == QMetaType::QVariantMap)
        return {reply.toMap(), false};
    return {};
}

HttpOperationPtr send(const QString &path, const QVariantMap &parameters, Kind kind, Done done)
{
    if (kind == Kind::Read) {
        // While a fee request for outing 5 runs, a second one for 5 joins it, but one for 6 on the
        // same path replaces it, and the first caller's block then gets kCancelled.
        return OutingReads::read(path, parameters, [done = std::move(done)](OutingReads::End end, const QVariant &reply) {
            if (end == OutingReads::End::Cancelled)
                done({std::nullopt, true});
            else
                done(replyOf(end == OutingReads::End::Answered, reply));
        });
    }
    const QByteArray method = kind == Kind::PersonalChange ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
    // Whoever ends the call answers its caller, once.
    auto pending = std::make_shared<Done>(std::move(done));
    HttpOperationPtr operation = HttpClientEngine::shareClientEngine().sessionRequest(
        method, path, parameters, false, [pending](const QVariant &, const QVariant &reply, bool success) {
            // The exchange empties the shared slot before the answer runs, so a second ending,
            // even one set off from inside the answer, finds nothing left to call.
            if (Done answer = std::exchange(*pending, {}))
                answer(replyOf(success, reply));
        });
    // The engine tells a cancelled call nothing (a logout); its caller still hears the failure,
    // since the change may or may not have reached the server.
    const auto failLater = [pending] {
        // Posted and not called directly, so that for a caller on the main thread the block runs
        // after send has returned the operation.
        platform::Dispatch::asyncOnMain([pending] {
            // The request callback may have answered between the posting and this moment, so the
            // slot is tested again here.
            if (Done answer = std::exchange(*pending, {}))
                answer({});
        });
    };
    // Without an operation there is no finished signal to wait for, so the failure is posted at
    // once. The caller gets a null operation back and still hears through its block.
    if (!operation) {
        failLater();
        return operation;
    }
    // A raw pointer, because a shared one captured in a connection of the operation itself would
    // form a cycle and keep it alive. With op as the context object, the connection ends together
    // with the operation.
    HQHTTPRequestOperation *op = operation.get();
    QObject::connect(op, &HQHTTPRequestOperation::finished, op, [op, failLater] {
        // An operation that finished without being cancelled is left to the request callback
        // above.
        if (op->isCancelled())
            failLater();
    });
    return operation;
}

QString failureText(FailureText text)
{
    switch (text) {
    case FailureText::Binding:
        return KRLocalizedString(QStringLiteral("网络连接失败，请检查网络"));
    case FailureText::Network:
        return KRLocalizedString(QStringLiteral("网络异常"));
    case FailureText::None:
        break;
    }
    // FailureText::None ends here with a null text, so the block of such a call has just the code
    // to go by.
    return QString();
}

qint32 codeOf(const QVariantMap &reply)
{
    // The result functions that test the code take 0 as success and build no record for another
    // value.
    return intValueForKey(reply, QStringLiteral("errCode"));
}

QString messageOf(const QVariantMap &reply)
{
    return stringForKey(reply, QStringLiteral("errMsg"));
}

// Calls block with the reply's code and message and what result makes of the reply, or with
// -10000, the failure text and an empty result.
template <typename T>
HttpOperationPtr call(const QString &path, const QVariantMap &parameters, Kind kind, FailureText text,
                      std::function<void(qint32, const QString &, T)> block,
                      std::function<T(const QVariantMap &reply)> result)
{
    // result runs for a reply with an error code too, so a result function that must not parse an
    // error reply has to test codeOf itself.
    return send(path, parameters, kind, [block = std::move(block), result = std::move(result), text](const Ending &ending) {
        // Without a block the outcome is dropped, though the request has gone out all the same.
        if (!block)
            return;
        // Tested before the reply, since a cancelled call has none either and would pass for a
        // transport failure. T() is a null pointer for a record, false for a bool, and empty for a
        // map or a text.
        if (ending.cancelled)
            block(OutingsHttpHelper::kCancelled, QString(), T());
        else if (!ending.reply)
            block(OutingsHttpHelper::kTransportFailure, failureText(text), T());
        else
            block(codeOf(*ending.reply), messageOf(*ending.reply), result(*ending.reply));
    });
}

HttpOperationPtr callResult(const QString &path, const QVariantMap &parameters, Kind kind,
                            OutingsHttpHelper::ResultBlock block)
{
    // Serves the requests whose whole answer is a code and a message. They share the Network
    // failure text, so there is no FailureText to choose.
    return send(path, parameters, kind, [block = std::move(block)](const Ending &ending) {
        if (!block)
            return;
        if (ending.cancelled)
            block(OutingsHttpHelper::kCancelled, QString());
        else if (!ending.reply)
            block(OutingsHttpHelper::kTransportFailure, failureText(FailureText::Network));
        else
            block(codeOf(*ending.reply), messageOf(*ending.reply));
    });
}

QVariantMap mapOf(const QVariantMap &reply, const QString &key)
{
    // A missing key gives an empty map, so a record's initializer still runs on it. Callers that
    // must notice the absence ask hasMap first.
    return reply.value(key).toMap();
}

bool hasMap(const QVariantMap &reply, const QString &key)
{
    return reply.value(key).typeId() == QMetaType::QVariantMap;
}

QVariantMap withOuting(QVariantMap parameters, qint64 outingId)
{
    // The map came in by value, so the caller's own stays as it was. An outingId already in it is
    // replaced.
    parameters.insert(QStringLiteral("outingId"), outingId);
    return parameters;
}

} // namespace

// ---- partner community binding

HttpOperationPtr OutingsHttpHelper::outingReqIsQuilboMobileOauth(ReplyBlock block)
{
    // The type in call<QVariantMap> has to be written out, because T cannot be deduced from a
    // lambda passed as a std::function. The block gets the whole reply here, error replies
    // included.
    return call<QVariantMap>(QStringLiteral("outing/reqIsQuilboMobileOauth"), NSParameterHelper::baseParameter(),
                             Kind::Read, FailureText::Binding, std::move(block),
                             [](const QVariantMap &reply) { return reply; });
}

HttpOperationPtr OutingsHttpHelper::outingReqGetVCodePhoneNumber(const QString &phone, ReplyBlock block)
{
    QVariantMap p = NSParameterHelper::baseParameter();
    NSParameterHelper::zuzSetObject(p, phone, QStringLiteral("mobile"));
    return call<QVariantMap>(QStringLiteral("outing/reqGetVCode"), p, Kind::PersonalChange, FailureText::Binding,
                             std::move(block), [](const QVariantMap &reply) { return reply; });
}

// Submits a code together with the phone to outing/reqOauthQuilbo. The request that sends the
// phone alone, to outing/reqGetVCode, is outingReqGetVCodePhoneNumber.
HttpOperationPtr OutingsHttpHelper::outingReqGetVCode(const QString &code, const QString &phone, ReplyBlock block)
{
    QVariantMap p = NSParameterHelper::baseParameter();
    NSParameterHelper::zuzSetObject(p, phone, QStringLiteral("mobile"));
    NSParameterHelper::zuzSetObject(p, code, QStringLiteral("vCode"));
    return call<QVariantMap>(QStringLiteral("outing/reqOauthQuilbo"), p, Kind::PersonalChange, FailureText::Binding,
                             std::move(block), [](const QVariantMap &reply) { return reply; });
}

HttpOperationPtr OutingsHttpHelper::outingReqQuilboUserInfo(const QString &token, qint64, const QString &customerId,
                                                            RecordBlock<QuilboUserDtoPtr> block)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    NSParameterHelper::zuzSetObject(p, token, QStringLiteral("openApiToken"));
    // Identifiers go as numbers; a partner id that is not one goes as it came.
    bool numeric = false;
    // The text 12345 goes out as the number 12345, while ab12, an empty text or digits too large
    // for 64 bits leave numeric false and go out as text.
    const qint64 partnerId = customerId.toLongLong(&numeric);
    NSParameterHelper::zuzSetObject(p, numeric ? QVariant(partnerId) : QVariant(customerId), QStringLiteral("customerId"));
    return call<QuilboUserDtoPtr>(QStringLiteral("outing/reqQuilboUserInfo"), p, Kind::Read, FailureText::None,
                                  std::move(block), [](const QVariantMap &reply) -> QuilboUserDtoPtr {
                                      // An error reply gives null. With code 0 there is a record
                                      // even when quilboUserDto is missing, made from an empty
                                      // map.
                                      if (codeOf(reply) != 0)
                                          return nullptr;
                                      return std::make_shared<QuilboUserDto>(mapOf(reply, QStringLiteral("quilboUserDto")));
                                  });
}

// ---- leader certification and résumé

HttpOperationPtr OutingsHttpHelper::outingAuthenticationStatus(const QVariantMap &parameters,
                                                               RecordBlock<GuideAuthenticationPtr> block)
{
    return call<GuideAuthenticationPtr>(
        QStringLiteral("authenticationStatus"), parameters, Kind::Read, FailureText::Network, std::move(block),
        [](const QVariantMap &reply) -> GuideAuthenticationPtr {
            if (codeOf(reply) != 0)
                return nullptr;
            auto state = GuideAuthentication::initWithDictionary(mapOf(reply, QStringLiteral("guideAuthentication")));
            // days stands at the top level of the reply, beside guideAuthentication, so the
            // initializer above does not get to see it. It is copied for a revoked state only;
            // otherwise the record keeps what the initializer gave it.
            if (state->status == GuideAuthentication::StatusRevoked)
                state->days = intValueForKey(reply, QStringLiteral("days"));
            return state;
        });
}

HttpOperationPtr OutingsHttpHelper::outingGuideAuthentication(const QVariantMap &parameters, ResultBlock block)
{
    // Nothing is added to the parameters here, unlike in the methods that start from
    // NSParameterHelper, so the caller has to supply the complete set.
    return callResult(QStringLiteral("outing/guideAuthentication"), parameters, Kind::PersonalChange, std::move(block));
}

HttpOperationPtr OutingsHttpHelper::outingOutingResumeAdd(const QVariantMap &parameters, RecordBlock<OutingResumePtr> block)
{
    return call<OutingResumePtr>(QStringLiteral("outing/outingResume/add"), parameters, Kind::PersonalChange,
                                 FailureText::Network, std::move(block), [](const QVariantMap &reply) -> OutingResumePtr {
                                     // The presence of the map decides and not the code: a reply
                                     // without a resume gives null even when its code is 0.
                                     if (!hasMap(reply, QStringLiteral("resume")))
                                         return nullptr;
                                     return OutingResume::initWithDictionary(mapOf(reply, QStringLiteral("resume")));
                                 });
}

HttpOperationPtr OutingsHttpHelper::outingOutingResumeDelete(const QVariantMap &parameters, ResultBlock block)
{
    // As a Change, two deletes in quick succession both run. Sent as reads on this one path, the
    // second would replace the first.
    return callResult(QStringLiteral("outing/outingResume/delete"), parameters, Kind::Change, std::move(block));
}

HttpOperationPtr OutingsHttpHelper::outingCheckNickname(const QVariantMap &parameters,
                                                        std::function<void(qint32, const QString &, bool)> block)
{
    // true means the nickname is taken. A failed or cancelled check also yields false, the same
    // value as for a free name, so the block must test the code before it trusts the flag.
    return call<bool>(QStringLiteral("checkNickname"), parameters, Kind::Read, FailureText::Network, std::move(block),
                      [](const QVariantMap &reply) { return longLongValueForKey(reply, QStringLiteral("isUsed")) != 0; });
}

HttpOperationPtr OutingsHttpHelper::outingAuthenticateGuideDetail(const QVariantMap &parameters,
                                                                  RecordBlock<GuideAuthenticationSpaceDtoPtr> block)
{
    // The initializer runs whatever the code is, on an empty map if the detail is missing, so the
    // code and not the record tells whether the request succeeded.
    return call<GuideAuthenticationSpaceDtoPtr>(
        QStringLiteral("authenticateGuideDetail"), parameters, Kind::Read, FailureText::None, std::move(block),
        [](const QVariantMap &reply) {
            return GuideAuthenticationSpaceDto::initWithDictionary(mapOf(reply, QStringLiteral("authenticateGuideDetail")));
        });
}

HttpOperationPtr OutingsHttpHelper::outingAuthenticateResumeEdit(const QVariantMap &parameters, ResultBlock block)
{
    // Just a code and a message come back, so a caller that shows the edited résumé has to keep
    // its own data or load it again.
    return callResult(QStringLiteral("editOutingResume"), parameters, Kind::PersonalChange, std::move(block));
}

HttpOperationPtr OutingsHttpHelper::outingRequestGuideInfo(qint64 userId, RecordBlock<GuideInfoPtr> block)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    // The user's id travels under customerId, the key that outingReqQuilboUserInfo uses for the
    // partner's id, so the two values must not be mixed up.
    p.insert(QStringLiteral("customerId"), userId);
    return call<GuideInfoPtr>(QStringLiteral("reqGuideInfo"), p, Kind::Read, FailureText::Network, std::move(block),
                              [](const QVariantMap &reply) {
                                  return GuideInfo::initWithDict(mapOf(reply, QStringLiteral("guideInfo")));
                              });
}

// ---- cost bill, the right to publish, ratings

HttpOperationPtr OutingsHttpHelper::outingEditFeeDetailInfo(qint64 outingId, const QString &content, ResultBlock block)
{
    QVariantMap p = withOuting(NSParameterHelper::basicParameterWithAuthInfo(true), outingId);
    NSParameterHelper::zuzSetObject(p, content, QStringLiteral("content"));
    // No bill comes back from the edit. A caller that needs the stored editor and time asks for
    // them with outingRequestFeeDetailInfoByOutingId.
    return callResult(QStringLiteral("outing/editFeeDetail"), p, Kind::Change, std::move(block));
}

HttpOperationPtr OutingsHttpHelper::outingRequestFeeDetailInfoByOutingId(qint64 outingId,
                                                                         RecordBlock<KRActivityFeeInfoPtr> block)
{
    const QVariantMap p = withOuting(NSParameterHelper::basicParameterDependencyLoginStatus(), outingId);
    // The code is not tested in the result function, so an error reply reaches the fee record's
    // initializer as well.
    return call<KRActivityFeeInfoPtr>(QStringLiteral("outing/reqFeeDetail"), p, Kind::Read, FailureText::Network,
                                      std::move(block), [](const QVariantMap &reply) {
                                          return KRActivityFeeInfo::initWithDictionary(mapOf(reply, QStringLiteral("feeInfo")));
                                      });
}

HttpOperationPtr OutingsHttpHelper::outingCheckCreateOutingQualification(ResultBlock block)
{
    // The answer lies in the code and the message alone, which is why this read goes through
    // callResult.
    return callResult(QStringLiteral("outing/checkCreateOutingQualification"),
                      NSParameterHelper::basicParameterDependencyLoginStatus(), Kind::Read, std::move(block));
}

HttpOperationPtr OutingsHttpHelper::outingEditOutingAppraiseInfo(qint64 outingId, const KRAppraiseInfo &appraise,
                                                                 RecordBlock<KRAppraiseBaseInfoPtr> block)
{
    // The rating travels as one JSON text in the appraiseInfo parameter, with the summary nested
    // inside it as KRAppraiseInfo::getDictionaryWithSelf builds it.
    QVariantMap p = withOuting(NSParameterHelper::basicParameterDependencyLoginStatus(), outingId);
    // A rating that cannot be written as JSON is sent as null; the server answers it.
    NSParameterHelper::zuzSetObject(p, jsonString(appraise.getDictionaryWithSelf()), QStringLiteral("appraiseInfo"));
    return call<KRAppraiseBaseInfoPtr>(
        QStringLiteral("outing/editOutingAppraise"), p, Kind::Change, FailureText::Network, std::move(block),
        [](const QVariantMap &reply) -> KRAppraiseBaseInfoPtr {
            // The summary is read from the top level of this reply, while
            // outingRequestOutingAppraiseId finds it one level deeper, inside appraiseInfo. The
            // tags are not read here, so the block gets the base record.
            if (!hasMap(reply, QStringLiteral("appraiseBaseInfo")))
                return nullptr;
            return KRAppraiseBaseInfo::initWithDictionary(mapOf(reply, QStringLiteral("appraiseBaseInfo")));
        });
}

HttpOperationPtr OutingsHttpHelper::outingRequestOutingAppraiseId(qint64 outingId, RecordBlock<KRAppraiseInfoPtr> block)
{
    const QVariantMap p = withOuting(NSParameterHelper::basicParameterWithAuthInfo(true), outingId);
    // A reply without appraiseInfo still gives a record, with score 0, count 0 and
    // outingImpressions unset. That looks the same as an outing without ratings, so an error shows
    // in the code only.
    return call<KRAppraiseInfoPtr>(QStringLiteral("outing/reqOutingAppraise"), p, Kind::Read, FailureText::Network,
                                   std::move(block), [](const QVariantMap &reply) {
                                       return KRAppraiseInfo::initWithDictionary(mapOf(reply, QStringLiteral("appraiseInfo")));
                                   });
}

// ---- insurance

HttpOperationPtr OutingsHttpHelper::outingCheckOutingCanInsurance(qint64 outingId, RecordBlock<QString> block)
{
    const QVariantMap p = withOuting(NSParameterHelper::basicParameterWithAuthInfo(true), outingId);
    // The block gets the text of insuranceUrl as it came. Without a reply the text is empty, and
    // the code says why.
    return call<QString>(QStringLiteral("outing/checkOutingCanInsurance"), p, Kind::Read, FailureText::Network,
                         std::move(block),
                         [](const QVariantMap &reply) { return stringForKey(reply, QStringLiteral("insuranceUrl")); });
}

HttpOperationPtr OutingsHttpHelper::outingRequestInsuranceApplyHistory(qint64 outingId,
                                                                       RecordBlock<KRActivityInsuranceApplyInfoPtr> block)
{
    const QVariantMap p = withOuting(NSParameterHelper::basicParameterWithAuthInfo(true), outingId);
    return call<KRActivityInsuranceApplyInfoPtr>(
        QStringLiteral("outing/insuranceHistory"), p, Kind::Read, FailureText::Network, std::move(block),
        [](const QVariantMap &reply) -> KRActivityInsuranceApplyInfoPtr {
            // Both conditions are needed for a record, so null can mean an error or, with code 0,
            // a reply that held no application.
            if (codeOf(reply) != 0 || !hasMap(reply, QStringLiteral("insurance")))
                return nullptr;
            return KRActivityInsuranceApplyInfo::initWithDictionary(mapOf(reply, QStringLiteral("insurance")));
        });
}

HttpOperationPtr OutingsHttpHelper::outingApplyInsurance(const KRActivityInsuranceApplyInfo &applicant,
                                                         InsuranceApplyBlock block)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    NSParameterHelper::zuzSetObject(p, jsonString(applicant.getDictionaryWithSelf()), QStringLiteral("insurance"));
    // Goes to send directly, because the block takes two numbers beside code and message, while
    // call can hand over a single result.
    return send(QStringLiteral("outing/commitInsurance"), p, Kind::PersonalChange,
                [block = std::move(block)](const Ending &ending) {
                    if (!block)
                        return;
                    const std::optional<QVariantMap> &reply = ending.reply;
                    // No test for cancelled is needed, since send sets it for reads alone and this
                    // is a change. An application cancelled on its way arrives here without a
                    // reply and is reported as kTransportFailure.
                    if (!reply) {
                        block(kTransportFailure, failureText(FailureText::Network), 0, 0);
                        return;
                    }
                    const qint32 code = codeOf(*reply);
                    // flag and left are read from a reply with code 0; otherwise both are passed
                    // as 0. A successful reply can hold 0 as well, so the block has to go by the
                    // code.
                    const bool ok = code == 0;
                    block(code, messageOf(*reply), ok ? intValueForKey(*reply, QStringLiteral("flag")) : 0,
                          ok ? intValueForKey(*reply, QStringLiteral("left")) : 0);
                });
}

HttpOperationPtr OutingsHttpHelper::outingRequestInsuranceBaseInfo(InsuranceConfigBlock block)
{
    // One reply carries two products, one for the leader and one for members, so this too bypasses
    // call and its single result.
    return send(QStringLiteral("outing/insuranceConfig"), NSParameterHelper::basicParameterWithAuthInfo(true), Kind::Read,
                [block = std::move(block)](const Ending &ending) {
                    if (!block)
                        return;
                    // Being a read, this call can be replaced or stopped, unlike
                    // outingApplyInsurance, so the cancelled case is reported on its own.
                    if (ending.cancelled) {
                        block(kCancelled, QString(), nullptr, nullptr);
                        return;
                    }
                    const std::optional<QVariantMap> &reply = ending.reply;
                    if (!reply) {
                        block(kTransportFailure, failureText(FailureText::Network), nullptr, nullptr);
                        return;
                    }
                    const qint32 code = codeOf(*reply);
                    // Capturing by reference holds because the lambda is used before this handler
                    // returns. Each product is judged by itself: with leaderInsure present and
                    // memberInsure missing, the block gets one record and one null.
                    const auto product = [&](const QString &key) -> QXInsuranceBaseinfoPtr {
                        if (code != 0 || !hasMap(*reply, key))
                            return nullptr;
                        return QXInsuranceBaseinfo::initWithDic(mapOf(*reply, key));
                    };
                    block(code, messageOf(*reply), product(QStringLiteral("leaderInsure")),
                          product(QStringLiteral("memberInsure")));
                });
}
