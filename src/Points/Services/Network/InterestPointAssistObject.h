#pragma once

#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/NetworkAssistObject.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class InterestPointAssistObject;

// What the interest point requests report; every callback is optional.
class InterestPointAssistObjectDelegate : public NetworkAssistObjectDelegate
{
public:
    virtual void uploadInterestPointDataReturnId(InterestPointAssistObject &, qint64 serverId,
                                                 const NetworkAssistResponse &) { Q_UNUSED(serverId); }
    virtual void deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &, const NetworkAssistResponse &) {}
    virtual void searchMyInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &,
                                        const NetworkAssistResponse &) {}
    virtual void searchInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &,
                                      const NetworkAssistResponse &) {}
    virtual void getInterestPointDetailWithIdsFinished(InterestPointAssistObject &, const std::optional<InterestPointList> &,
                                                       const NetworkAssistResponse &) {}
    virtual void addFileInfoWithPointIdFinished(InterestPointAssistObject &, const NetworkAssistResponse &) {}
    virtual void deleteFileWithPointIdFinished(InterestPointAssistObject &, const NetworkAssistResponse &) {}
};

// The interest point requests of the maker's API. Each instance has its own engine, so
// releasing it stops only its requests and a reply that arrives later is dropped. Replies
// count as successes only with the body they promise (an "id", an "ipoints" list).
class InterestPointAssistObject : public NetworkAssistObject
{
public:
    InterestPointAssistObject();
    explicit InterestPointAssistObject(QObject *delegate);
    ~InterestPointAssistObject() override;

    void uploadInterestPointData(const InterestPointDataPtr &point);
    void deleteMyInterestPointFromCloud(const QList<qint64> &serverIds);
    void searchMyInterestPoints(qint64 pointType, const QString &keyWord, const PageInfo &pageInfo);
    void searchInterestPoints(qint64 pointType, const QString &keyWord, const PageInfo &pageInfo);
    void getInterestPointDetailWithIds(const QList<qint64> &serverIds);
    void addFileInfoWithPointId(qint64 serverId, const QString &pointFileInfoJson);
    void deleteFileWithPointId(qint64 pointId, qint64 fileId);
    // Cancels the running deletions.
    void cancelHttps();

    quint64 currentPage() const { return m_currentPage; }
    void setCurrentPage(quint64 page) { m_currentPage = page; }

    // "json=" and the point's server form, URL-encoded: the upload request's body.
    static QByteArray uploadBody(const InterestPointData &point);

private:
    enum class ListKind { Mine, Search, Detail };
    void requestList(const QString &path, ListKind kind, const QVariantMap &parameters, const PageInfo &pageInfo);
    std::optional<InterestPointList> readList(const NetworkAssistResponse &response, ListKind kind);
    template <class Fn>
    void withDelegate(Fn &&fn);

    quint64 m_currentPage = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
