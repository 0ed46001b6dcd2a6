#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the outing publish form decides without widgets: the six rows and whether the outing
// may go out, the fee and member-limit rules, the create and update requests and their
// replies, the socket notices and the signed-in user's draft.
class HttpClientEngine;

class PublishActivityLogic
{
public:
    static constexpr quint16 kChangeNoticeCommand = 12623;
    static constexpr quint16 kCancelCommand = 10575;
    static constexpr qint32 kRemovedOutingCode = 11001;
    static constexpr qint32 kCertifiedLeaderStatus = 3;
    static constexpr int kMaxTypeCount = 3;

    // One row of the form.
    struct Row
    {
        QString cellTitle;
        QString cellSubTitle;
        bool hasWriteFinished = false;
    };
    enum RowIndex { BasicRow = 0, TypeRow, FeeRow, MemberLimitRow, TrackRow, DescriptionRow, RowCount };

    static const QString &trackRowTitle();
    // The rows in order (sections: the first four, then tracks and description).
    // descriptionComplete is the caller's verdict on the description (it knows the example).
    static QList<Row> buildRows(const KRActivityInfo *outing, bool descriptionComplete);
    static bool makeSureCanPublish(const QList<Row> &rows);
    // Anything entered: the tracks row by its value, the other rows by their mark.
    static bool makeSureActivityNotEmpty(const QList<Row> &rows);
    static bool makeSureActivityBasicMessageHasWrite(const KRActivityInfo &outing);
    // The type names without the 0 entries, joined by ","; none when nothing remains.
    static std::optional<QString> setupActivityType(const std::optional<QList<int>> &types);
    // The type codes of chosen names, in order.
    static QList<int> typeCodesOfNames(const QStringList &names);

    // The fee sheet's buttons after "取消": a certified leader gets no "商业".
    static QStringList feeSheetButtons(qint64 guideStatus);
    // The refusal text of a typed amount, empty when accepted; an empty or non-numeric text is 0.
    static QString feeAmountRefusal(const QString &typed, qint64 *amount);
    static QString memberLimitRefusal(const QString &typed, qint64 *limit);
    static bool memberLimitLocked(const KRActivityInfo &outing);

    // The outing as the requests carry it: pretty JSON, percent-encoded.
    static QString outingText(const KRActivityInfo &outing);
    static QByteArray createBody(qint64 uid, const KRActivityInfo &outing);
    static QByteArray updateBody(const KRActivityInfo &outing);
    static QVariantMap createParameters();
    static QVariantMap updateParameters(qint64 outingId);

    struct PublishResult
    {
        bool success = false;
        QString message;        // shown when not empty
        qint64 outingId = 0;    // the create's new id; 0 when the reply names none
        bool insuranceMode = false;
        QString insuranceUrl;
    };
    // A create answered with "errCode" 0 succeeded, with or without "outingId".
    static PublishResult publishResult(bool transportSuccess, const QVariantMap &reply, bool create);
    using PublishDone = std::function<void(const PublishResult &result)>;
    // POSTs through engine with the session code in a header; done on the main thread.
    static HttpOperationPtr sendPublish(HttpClientEngine &engine, const KRActivityInfo &outing, bool create,
                                        PublishDone done);

    static QByteArray changeNoticePayload(qint64 outingId, const QString &changeText);
    static QByteArray cancelPayload(qint64 outingId);
    static bool canCancelInState(qint8 state);

    // A new outing of the signed-in user as publisher.
    static KRActivityInfoPtr createKRActivityInfo();
    // A new outing (id 0, no dates) from a template, draft or earlier outing.
    static KRActivityInfoPtr importedActivity(const KRActivityInfo &item);
};
