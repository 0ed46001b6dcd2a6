#pragma once

#include "Core/Files/KorvaFileDto.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class NewOutingResume;
using NewOutingResumePtr = std::shared_ptr<NewOutingResume>;
class OutingResume;
using OutingResumePtr = std::shared_ptr<OutingResume>;
class GuideInfo;
using GuideInfoPtr = std::shared_ptr<GuideInfo>;
class GuideAuthentication;
using GuideAuthenticationPtr = std::shared_ptr<GuideAuthentication>;
class GuideSimpleInfo;
using GuideSimpleInfoPtr = std::shared_ptr<GuideSimpleInfo>;
class GuideAuthenticationSpaceDto;
using GuideAuthenticationSpaceDtoPtr = std::shared_ptr<GuideAuthenticationSpaceDto>;

// The leader certification records. Dictionary keys are the server's JSON keys; the archive
// keys are a stored format (the application draft, the saved user) and never change. Dates
// travel as milliseconds since 1970 and are kept in whole seconds.

// A leader's three résumé texts, addressed everywhere by their kind: 1 outdoor footprint,
// 2 leading style, 3 other remarks.
class NewOutingResume
{
public:
    enum Kind { OutingFootprint = 1, GuideStyle = 2, OtherDesc = 3 };

    static NewOutingResumePtr initWithDictionary(const QVariantMap &dictionary);
    static NewOutingResumePtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    NewOutingResumePtr copy() const { return std::make_shared<NewOutingResume>(*this); }

    QString textOfKind(int kind) const;
    void setTextOfKind(int kind, const QString &text);
    bool hasText() const { return !outingFootprint.isEmpty() || !guideStyle.isEmpty() || !otherDesc.isEmpty(); }

    QString outingFootprint;
    QString guideStyle;
    QString otherDesc;
};

// One dated entry of the outdoor résumé.
class OutingResume
{
public:
    static OutingResumePtr initWithDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionary() const; // "certificateData" is never sent
    static OutingResumePtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    OutingResumePtr copy() const;

    QString name;
    std::optional<QDateTime> time;
    QString address;
    QString content;
    qint64 certificate = 0; // file id of the certificate picture; 0 none
    KorvaFileDtoPtr certificateData;
    qint64 resumeId = 0;
};

// The leader certification application; its archive is the form's draft.
class GuideInfo
{
public:
    enum Gender { GenderUnset = 0, GenderMale = 1, GenderFemale = 2 };
    static constexpr quint8 kCardTypeIdCard = 1;

    // A missing dictionary gives empty fields and a résumé with three empty texts.
    static GuideInfoPtr initWithDict(const QVariantMap &dictionary);
    // The application without the résumé texts, which travel by their own request.
    QVariantMap getDictionary() const;
    static GuideInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    QString nickname;
    qint32 gender = GenderUnset;
    std::optional<QDateTime> birthday;
    QString name;
    QString mobile;
    quint8 cardtype = 0;
    QString cardcode;
    qint64 picture_handler = 0;
    qint64 picture_front = 0;
    qint64 picture_back = 0;
    QString cityname;
    QString email;
    QString qq;
    qint32 guideTimes = 0;
    NewOutingResumePtr resume; // none in a fresh record; always there once read from a reply
};

// A user's certification state.
class GuideAuthentication
{
public:
    enum Status {
        StatusNotQualified = 0,
        StatusReviewing = 2,
        StatusCertified = 3,
        StatusRevoked = 5,
    };

    static GuideAuthenticationPtr initWithDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionary() const; // "days" is not part of it
    static GuideAuthenticationPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    GuideAuthenticationPtr copy() const { return std::make_shared<GuideAuthentication>(*this); }

    bool isCertified() const { return status == StatusCertified; }

    qint32 status = StatusNotQualified;
    float score = 0; // average rating, 0 to 5
    qint32 level = 0;
    qint64 days = 0; // with status 5: days before a new application is accepted
};

// A leader's short profile for the résumé header.
class GuideSimpleInfo
{
public:
    static GuideSimpleInfoPtr initWithDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionary() const;
    static GuideSimpleInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const; // gender in 32 bits

    qint64 picId = 0;
    QString nickname;
    qint64 gender = 0; // the server's code, passed to the avatar view
    qint32 guideTimes = 0;
};

// Everything the résumé screens show about one user.
class GuideAuthenticationSpaceDto
{
public:
    GuideAuthenticationSpaceDto();
    // The state and the profile are always there (empty when the reply lacks them).
    static GuideAuthenticationSpaceDtoPtr initWithDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionary() const; // the résumé texts are not written
    static GuideAuthenticationSpaceDtoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    GuideAuthenticationPtr authentication;
    std::optional<QList<OutingResumePtr>> resumes; // none, never empty
    NewOutingResumePtr resume;
    GuideSimpleInfoPtr guideSimpleInfo;
};
