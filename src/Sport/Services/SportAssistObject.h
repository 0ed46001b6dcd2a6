#pragma once

#include "Core/Network/NetworkAssistObject.h"

#include <QList>
#include <QVariant>

#include <memory>

class SportAssistObject;

// The delegate of the sport requests; a QObject implementing this, held weakly. Every call
// comes on the main thread, with the error in the response on failure.
class SportAssistObjectDelegate : public NetworkAssistObjectDelegate
{
public:
    virtual void deleteSportRecord(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &) {}
    virtual void querySportIdList(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &) {}
    virtual void uploadSportMarkReturnId(SportAssistObject &, qint64 markId, const NetworkAssistResponse &) {}
    virtual void deleteSportMarkResponse(SportAssistObject &, const NetworkAssistResponse &) {}
};

// The sport record calls of the maker's API other than the upload: deleting records on the
// server, the ids of a user's records, and uploading or deleting sport marks. Calls to one
// path run side by side.
class SportAssistObject : public NetworkAssistObject
{
public:
    SportAssistObject();
    explicit SportAssistObject(QObject *delegate);
    ~SportAssistObject() override;

    void deleteSportRecordWithIds(const QList<qint64> &sportIds);
    void querySportIdListWithUserId(qint64 userId);
    // Only the sport id goes: the server's form of a mark's content is not known.
    void uploadSportMarkWithSportId(qint64 sportId, const QVariant &markInfo);
    void deleteSportMarkWithMarkIds(const QList<qint64> &markIds);

private:
    using Handler = std::function<void(SportAssistObjectDelegate &, const QVariant &reply,
                                       const NetworkAssistResponse &response)>;
    void send(const QString &path, QVariantMap parameters, Handler handler);
    static QString jsonList(const QList<qint64> &ids);

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
