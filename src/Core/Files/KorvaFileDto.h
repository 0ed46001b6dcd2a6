#pragma once

#include "Core/Files/KorvaFileInfo.h"

// A file record as the server describes it: media size and duration, the file's own
// extension and, for a video, the id of its cover picture.
class KorvaFileDto : public KorvaFileInfo
{
public:
    static constexpr const char *kArchiveClassName = "KorvaFileDto";

    // The server's JSON object; numbers may come as numbers or numeric texts. The type code
    // is read whole, so codes past 127 (128, 129, 131) arrive intact.
    static std::shared_ptr<KorvaFileDto> initWithDict(const QVariantMap &dict);

    KorvaFileInfoPtr copy() const override;

    qint64 width() const { return m_width; }
    void setWidth(qint64 width) { m_width = width; }
    qint64 height() const { return m_height; }
    void setHeight(qint64 height) { m_height = height; }
    qint64 duration() const { return m_duration; }
    void setDuration(qint64 duration) { m_duration = duration; }
    QString extension() const { return m_extension; }
    void setExtension(const QString &extension) { m_extension = extension; }
    qint64 firstPicId() const { return m_firstPicId; }
    void setFirstPicId(qint64 id) { m_firstPicId = id; }

    QVariantMap getDictionary() const override;
    QVariantMap encode() const override;
    void decode(const QVariantMap &archive) override;

private:
    qint64 m_width = 0;
    qint64 m_height = 0;
    qint64 m_duration = 0;
    QString m_extension;
    qint64 m_firstPicId = 0;
};

using KorvaFileDtoPtr = std::shared_ptr<KorvaFileDto>;
