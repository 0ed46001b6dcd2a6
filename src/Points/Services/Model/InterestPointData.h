#pragma once

#include "Core/Files/KorvaFileInfo.h"
#include "Tracks/Services/Model/BasicPointData.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class InterestPointData;
class TrackPointData;
class KorvaTrackData;
using InterestPointDataPtr = std::shared_ptr<InterestPointData>;
using InterestPointList = QList<InterestPointDataPtr>;

// The position of the point with that server id in the list, -1 when it holds none.
qsizetype indexOfUploadId(const InterestPointList &points, qint64 serverId);

inline const QString kPointTypeInfoName = QStringLiteral("kPointTypeInfoName");
inline const QString kPointTypeInfoIcon = QStringLiteral("kPointTypeInfoIcon");

// A place the user keeps: name, type (0 to 12), WGS-84 position, address, telephone,
// description, record time, photos, at most one voice clip and one video. Its three external
// forms are the server's JSON, the binary form (the body of chat messages of type 2) and the
// keyed archive. Stored points are shared: the store hands out one object per row.
class InterestPointData : public BasicPointData, public std::enable_shared_from_this<InterestPointData>
{
public:
    static constexpr const char *kArchiveClassName = "InterestPointData";
    static constexpr qint64 kAllPointTypes = -1;
    // The limits of the binary form's counts.
    static constexpr int kMaxBinaryStringBytes = 0xFFFF;
    static constexpr int kMaxBinaryAttachments = 0x7FFF;

    // Told the name of a property that changed ("locationInfo", "isChecked", "showType",
    // "isSynced").
    using Observer = std::function<void(const QString &property)>;
    // Removes a point from the common annotations of every map by its local id; installed by
    // the map engine.
    using MapRemoval = std::function<void(qint64 localId)>;

    InterestPointData() = default;
    ~InterestPointData() override;

    static InterestPointDataPtr create() { return std::make_shared<InterestPointData>(); }
    static InterestPointDataPtr initWithDictionary(const QVariantMap &dict);
    static InterestPointDataPtr initWithTrackPoint(const TrackPointData &mark, const KorvaTrackData *track);
    static InterestPointDataPtr initByExtractingDataFromData(QByteArray &data);
    static InterestPointDataPtr fromArchive(const QVariantMap &archive);

    InterestPointDataPtr copy() const;
    void copyPropertiesFromInstance(const InterestPointData &other);
    // The same object, or a stored point (local id not 0) with the same local id.
    bool isEqual(const InterestPointData *other) const;

    // ---- fields
    bool isSynced() const { return m_isSynced; }
    // Being backed up ends any keep-local mark.
    void setIsSynced(bool synced);
    // The user deleted the point from the cloud and the copy stays on the device on purpose:
    // automatic backup leaves it alone; only the user's own upload sends it again.
    bool isKeptLocal() const { return m_isKeptLocal; }
    void setIsKeptLocal(bool keptLocal) { m_isKeptLocal = keptLocal; }
    bool isChecked() const { return m_isChecked; }
    void setIsChecked(bool checked);
    bool isForbidSelect() const { return m_isForbidSelect; }
    void setIsForbidSelect(bool forbid) { m_isForbidSelect = forbid; }
    qint32 showType() const { return m_showType; }
    void setShowType(qint32 type);
    qint32 poTag() const { return m_poTag; }
    void setPoTag(qint32 tag) { m_poTag = tag; }
    qint64 pointType() const { return m_pointType; }
    void setPointType(qint64 type) { m_pointType = type; }
    qint64 interestPointID() const { return m_interestPointID; }
    void setInterestPointID(qint64 id) { m_interestPointID = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString descriptionStr() const { return m_descriptionStr; }
    void setDescriptionStr(const QString &text) { m_descriptionStr = text; }
    QDateTime recordTime() const { return m_recordTime; }
    void setRecordTime(const QDateTime &time) { m_recordTime = time; }
    QString phoneNum() const { return m_phoneNum; }
    void setPhoneNum(const QString &phone) { m_phoneNum = phone; }
    QString locationInfo() const { return m_locationInfo; }
    void setLocationInfo(const QString &address);
    KorvaFileInfoPtr voiceFileInfo() const { return m_voiceFileInfo; }
    void setVoiceFileInfo(const KorvaFileInfoPtr &file) { m_voiceFileInfo = file; }
    // Absent (none) rather than empty when the point has no photo.
    std::optional<QList<KorvaFileInfoPtr>> pictureFileInfoArray() const { return m_pictureFileInfoArray; }
    void setPictureFileInfoArray(const std::optional<QList<KorvaFileInfoPtr>> &pictures) { m_pictureFileInfoArray = pictures; }
    QList<KorvaFileInfoPtr> pictures() const { return m_pictureFileInfoArray.value_or(QList<KorvaFileInfoPtr>()); }
    KorvaFileInfoPtr vedioFileInfo() const { return m_vedioFileInfo; }
    void setVedioFileInfo(const KorvaFileInfoPtr &file) { m_vedioFileInfo = file; }
    qint64 upLoadId() const { return m_upLoadId; }
    void setUpLoadId(qint64 id) { m_upLoadId = id; }
    // The server id of someone else's shared point this one was kept from (0: none), so the
    // shared point is known to be local; the point's own backup has an upLoadId of its own.
    qint64 sharedPointId() const { return m_sharedPointId; }
    void setSharedPointId(qint64 id) { m_sharedPointId = id; }
    QString folderId() const { return m_folderId; }
    void setFolderId(const QString &folder) { m_folderId = folder; }
    // The user who made the point on this device (0: nobody was logged in); kept by the store.
    qint64 createrId() const { return m_createrId; }
    void setCreaterId(qint64 userId) { m_createrId = userId; }
    QString dataBaseStoreUrl() const { return m_dataBaseStoreUrl; }
    void setDataBaseStoreUrl(const QString &url) { m_dataBaseStoreUrl = url; }

    // Photos in order, then the voice file, then the video file.
    QList<KorvaFileInfoPtr> allAttachments() const;
    bool hasAttachments() const { return !allAttachments().isEmpty(); }

    QString typeName() const;
    QString title() const { return m_name; }

    // The address when it is known; otherwise asks the address queue for it (the point is
    // updated, and its row, when the answer comes) and returns nothing.
    std::optional<QString> getLocationString();

    // ---- forms
    // The point as the upload request sends it.
    QVariantMap serverDictionary() const;
    // The attachment list sent once the point has its server id, as compact JSON text.
    QVariantList attachmentList() const;
    QString attachmentListJson() const;
    // The binary form; none when a text is longer than the form can count or there are more
    // attachments than it can carry (a wrong count would corrupt everything after it).
    std::optional<QByteArray> makeData() const;
    QVariantMap encode() const override;
    void decode(const QVariantMap &archive) override;

    // ---- observation of locationInfo, isChecked, showType and isSynced
    quint64 addObserver(Observer observer);
    void removeObserver(quint64 token);

    // ---- timed removal from the maps
    std::optional<QDateTime> expireDate() const { return m_expireDate; }
    void setExpireDate(const std::optional<QDateTime> &date);
    void timelinessTrackPolylineTimeout();
    static void setMapRemoval(MapRemoval removal);

    // ---- the type table
    static const std::map<qint64, QVariantMap> &pointTypeInfoDictionary();
    static std::optional<QString> nameOfPointType(qint64 type);
    static std::optional<QString> getKeyWithInterestPointType(const QString &type);

private:
    void notify(const QString &property);
    void setAttachmentsSorted(const QList<KorvaFileInfoPtr> &files);

    bool m_isSynced = false;
    bool m_isKeptLocal = false;
    bool m_isChecked = false;
    bool m_isForbidSelect = false;
    qint32 m_showType = 0;
    qint32 m_poTag = 0;
    qint64 m_pointType = 0;
    qint64 m_interestPointID = 0;
    QString m_name;
    QString m_descriptionStr;
    QDateTime m_recordTime;
    QString m_phoneNum;
    QString m_locationInfo;
    KorvaFileInfoPtr m_voiceFileInfo;
    std::optional<QList<KorvaFileInfoPtr>> m_pictureFileInfoArray;
    KorvaFileInfoPtr m_vedioFileInfo;
    qint64 m_upLoadId = 0;
    qint64 m_sharedPointId = 0;
    QString m_folderId;
    QString m_dataBaseStoreUrl;
    qint64 m_createrId = 0;

    std::optional<QDateTime> m_expireDate;
    quint64 m_expirePerform = 0;
    QMap<quint64, Observer> m_observers;
    quint64 m_nextObserver = 1;
};
