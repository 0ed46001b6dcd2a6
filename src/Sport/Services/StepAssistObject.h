#pragma once

#include "Core/Network/NetworkAssistObject.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Why a step request gave no payload: the domain names the step synchronisation, the code
// the request that failed (a transport failure and a refused reply share it).
struct StepAssistError
{
    QString domain;
    qint64 code = 0;

    bool operator==(const StepAssistError &other) const = default;
};

// The step requests of the maker's API: the server ids of a time range, the upload of pieces
// in their upload form, and the pieces of a list of ids. Its own engine lets
// cancelAllRequest stop exactly these; replies that arrive after the object is gone are
// dropped.
class StepAssistObject : public NetworkAssistObject
{
public:
    static const QString kErrorDomain;
    static constexpr qint64 kUploadStepsErrorCode = 101;
    static constexpr qint64 kStepPiecesErrorCode = 102;
    static constexpr qint64 kStepIdsErrorCode = 103;

    // The payload is the promised list on success, else the raw reply (nothing after a
    // transport failure).
    using Completion = std::function<void(StepAssistObject &requester, const QVariant &payload,
                                          const std::optional<StepAssistError> &error)>;

    StepAssistObject();
    ~StepAssistObject() override;

    // begin and end are decimal texts of milliseconds since 1970, sent as given; the user is
    // the one the authentication names, so userId is not sent. A newer call cancels a running one.
    void queryStepIdByUserid(qint64 userId, const QString &begin, const QString &end, Completion completion);
    // One upload form per piece; the reply's "ids" follow the order sent. An empty list sends
    // nothing and never completes.
    void uploadStepData(const QVariantList &pieces, Completion completion);
    // A newer call cancels a running one.
    void downloadStepDataByStepId(const QList<qint64> &ids, Completion completion);

private:
    // Reads one reply: the payload under payloadKey when "errCode" is 0, else an error of code.
    void finish(const QVariant &reply, bool success, const QString &payloadKey, qint64 code,
                const Completion &completion);
    static QVariantMap stepParameters();

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
