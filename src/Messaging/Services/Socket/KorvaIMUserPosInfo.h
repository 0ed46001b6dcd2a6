#pragma once

#include "Messaging/Services/Socket/KorvaIMPosInfo.h"

// A position with whose it is: the 8-byte user id, then the position's 30 bytes.
class KorvaIMUserPosInfo : public KorvaIMPosInfo
{
public:
    static constexpr int kBinaryLength = 38;

    KorvaIMUserPosInfo() = default;
    static KorvaIMUserPosInfo initWithPositonInfo(const KorvaIMPosInfo &position, qint64 userId);
    static KorvaIMUserPosInfo initWithDictionary(const QVariantMap &dictionary);
    static KorvaIMUserPosInfo initByExtractingDataFromData(KorvaneIMPackageData &data);

    QByteArray makeData() const override;

    qint64 userID = 0;
    QString nickName;
    QByteArray historyData; // 48-byte point records, oldest first; in no binary form
};
