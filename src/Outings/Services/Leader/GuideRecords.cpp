/*
 * Converts the leader certification records to and from two map forms: the server's dictionaries
 * and the stored archive. The two differ in some keys, in how a birthday is held and in which zero
 * values are left out, so a map written for one side should not go to the other side's reader.
 * GuideAuthenticationSpaceDto nests the state, profile, dated entries and résumé texts and calls
 * their converters in turn, while GuideInfo nests the texts alone. Readers and writers share no
 * key constants, so a key changed in one must be changed in its partner.
 */
#include "Outings/Services/Leader/GuideRecords.h"

#include "Base/Extensions/VariantMapUtility.h"

#include <QTimeZone>

namespace {

// Whole seconds, the fraction dropped towards zero; 0 s leaves the date unset.
std::optional<QDateTime> optionalDateOfMilliseconds(qint64 milliseconds)
{
    // Integer division: 1999 ms gives 1 s and -1999 ms gives -1 s, while anything from -999 to 999
    // ms gives 0 and so no date.
    const qint64 seconds = milliseconds / 1000;
    if (seconds == 0)
        return std::nullopt;
    // Built in UTC so that the calendar day does not shift with the device's time zone.
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

// Counts from the 1970 epoch in UTC whatever zone the date carries. A date read by the helper
// above comes back as a multiple of 1000: 1999 ms is read as 1 s and written as 1000.
qint64 millisecondsOfDate(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

// Null and empty texts are both left out, so after a round trip through the archive an empty text
// comes back as null. Code that compares fields should use isEmpty, not isNull.
void insertText(QVariantMap &map, const QString &key, const QString &text)
{
    if (!text.isEmpty())
        map.insert(key, text);
}

// Accepts a stored string only. A missing key or a value of another type, such as a number, gives
// a null text instead of a converted one.
QString archivedText(const QVariantMap &archive, const QString &key)
{
    const QVariant value = archive.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// A missing key gives an empty map, which looks the same as a stored empty one. Callers for which
// the difference matters test contains first.
QVariantMap archivedMap(const QVariantMap &archive, const QString &key)
{
    return archive.value(key).toMap();
}

} // namespace

// ---- NewOutingResume

NewOutingResumePtr NewOutingResume::initWithDictionary(const QVariantMap &dictionary)
{
    auto resume = std::make_shared<NewOutingResume>();
    resume->outingFootprint = stringForKey(dictionary, QStringLiteral("outingFootprint"));
    resume->guideStyle = stringForKey(dictionary, QStringLiteral("guideStyle"));
    resume->otherDesc = stringForKey(dictionary, QStringLiteral("otherDesc"));
    return resume;
}

// Reads what encodeWithCoder wrote; a text left out there because it was empty is null here.
NewOutingResumePtr NewOutingResume::initWithCoder(const QVariantMap &archive)
{
    auto resume = std::make_shared<NewOutingResume>();
    resume->outingFootprint = archivedText(archive, QStringLiteral("outingFootprint"));
    resume->guideStyle = archivedText(archive, QStringLiteral("guideStyle"));
    resume->otherDesc = archivedText(archive, QStringLiteral("otherDesc"));
    return resume;
}

// With three empty texts the result is an empty map. The owning record still stores that map under
// its key, which is how an empty résumé stays distinct from none.
QVariantMap NewOutingResume::encodeWithCoder() const
{
    QVariantMap archive;
    insertText(archive, QStringLiteral("outingFootprint"), outingFootprint);
    insertText(archive, QStringLiteral("guideStyle"), guideStyle);
    insertText(archive, QStringLiteral("otherDesc"), otherDesc);
    return archive;
}

// An unknown kind gives a null text, so a caller may pass an unchecked number: 2 returns
// guideStyle, 4 returns nothing.
QString NewOutingResume::textOfKind(int kind) const
{
    switch (kind) {
    case OutingFootprint:
        return outingFootprint;
    case GuideStyle:
        return guideStyle;
    case OtherDesc:
        return otherDesc;
    default:
        return QString();
    }
}

// An unknown kind changes nothing and reports nothing. The cases must stay matched with
// textOfKind, or a text would be read back from a different field than it was written to.
void NewOutingResume::setTextOfKind(int kind, const QString &text)
{
    switch (kind) {
    case OutingFootprint:
        outingFootprint = text;
        break;
    case GuideStyle:
        guideStyle = text;
        break;
    case OtherDesc:
        otherDesc = text;
        break;
    default:
        break;
    }
}

// ---- OutingResume

OutingResumePtr OutingResume::initWithDictionary(const QVariantMap &dictionary)
{
    auto entry = std::make_shared<OutingResume>();
    entry->name = stringForKey(dictionary, QStringLiteral("name"));
    // A missing time reads as zero and so leaves the date unset; the same holds for a time under
    // one second from 1970.
    entry->time = optionalDateOfMilliseconds(longLongValueForKey(dictionary, QStringLiteral("time")));
    entry->address = stringForKey(dictionary, QStringLiteral("address"));
    entry->content = stringForKey(dictionary, QStringLiteral("content"));
    entry->certificate = longLongValueForKey(dictionary, QStringLiteral("certificate"));
    const QVariant data = dictionary.value(QStringLiteral("certificateData"));
    // The picture's file record is built only from a real map. With a null or missing value the
    // pointer stays null, though certificate may still hold a file id.
    if (data.typeId() == QMetaType::QVariantMap)
        entry->certificateData = KorvaFileDto::initWithDict(data.toMap());
    entry->resumeId = longLongValueForKey(dictionary, QStringLiteral("id"));
    return entry;
}

// Builds the form that is sent. Empty texts and an unset time are left out, but both ids are
// written even when 0, unlike in the archive.
QVariantMap OutingResume::getDictionary() const
{
    QVariantMap map;
    insertText(map, QStringLiteral("name"), name);
    if (time)
        map.insert(QStringLiteral("time"), millisecondsOfDate(*time));
    insertText(map, QStringLiteral("address"), address);
    insertText(map, QStringLiteral("content"), content);
    map.insert(QStringLiteral("certificate"), certificate);
    map.insert(QStringLiteral("id"), resumeId);
    return map;
}

OutingResumePtr OutingResume::initWithCoder(const QVariantMap &archive)
{
    auto entry = std::make_shared<OutingResume>();
    entry->name = archivedText(archive, QStringLiteral("name"));
    entry->address = archivedText(archive, QStringLiteral("address"));
    entry->content = archivedText(archive, QStringLiteral("content"));
    // Stored as milliseconds like the server's value, so the same helper reads it, and a missing
    // key becomes 0 and then no date.
    entry->time = optionalDateOfMilliseconds(archive.value(QStringLiteral("time")).toLongLong());
    entry->certificate = archive.value(QStringLiteral("certificate")).toLongLong();
    entry->resumeId = archive.value(QStringLiteral("id")).toLongLong();
    // fromArchive is not bound to return a KorvaFileDto, hence the checked cast: a file record of
    // another type leaves the pointer null.
    if (archive.contains(QStringLiteral("certificateData")))
        entry->certificateData
            = std::dynamic_pointer_cast<KorvaFileDto>(KorvaFileInfo::fromArchive(archive.value(QStringLiteral("certificateData"))));
    return entry;
}

QVariantMap OutingResume::encodeWithCoder() const
{
    QVariantMap archive;
    insertText(archive, QStringLiteral("name"), name);
    insertText(archive, QStringLiteral("address"), address);
    insertText(archive, QStringLiteral("content"), content);
    if (time)
        archive.insert(QStringLiteral("time"), millisecondsOfDate(*time));
    // Zero ids are left out, since initWithCoder reads a missing number as 0 and the round trip
    // gives the same record.
    if (certificate != 0)
        archive.insert(QStringLiteral("certificate"), certificate);
    if (resumeId != 0)
        archive.insert(QStringLiteral("id"), resumeId);
    if (certificateData)
        archive.insert(QStringLiteral("certificateData"), certificateData->encode());
    return archive;
}

// The copy constructor duplicates the values but would share the file record between both entries.
OutingResumePtr OutingResume::copy() const
{
    auto entry = std::make_shared<OutingResume>(*this);
    // Replaces the shared pointer with a copy of the file record, so the new entry has its own.
    // The cast returns it to the field's type and would give null for any other type.
    if (certificateData)
        entry->certificateData = std::dynamic_pointer_cast<KorvaFileDto>(certificateData->copy());
    return entry;
}

// ---- GuideInfo

GuideInfoPtr GuideInfo::initWithDict(const QVariantMap &dictionary)
{
    auto info = std::make_shared<GuideInfo>();
    info->nickname = stringForKey(dictionary, QStringLiteral("nickname"));
    info->gender = intValueForKey(dictionary, QStringLiteral("gender"));
    // The test is on the milliseconds: 999 ms is a birthday of 1970-01-01 00:00:00.
    const qint64 birthday = longLongValueForKey(dictionary, QStringLiteral("birthday"));
    if (birthday != 0)
        info->birthday = QDateTime::fromSecsSinceEpoch(birthday / 1000, QTimeZone::utc());
    info->name = stringForKey(dictionary, QStringLiteral("name"));
    info->mobile = stringForKey(dictionary, QStringLiteral("mobile"));
    // Narrowed to 8 bits, so only codes 0 to 255 survive; 256 would become 0.
    info->cardtype = quint8(intValueForKey(dictionary, QStringLiteral("cardtype")));
    info->cardcode = stringForKey(dictionary, QStringLiteral("cardcode"));
    info->picture_handler = longLongValueForKey(dictionary, QStringLiteral("picture_handler"));
    info->picture_front = longLongValueForKey(dictionary, QStringLiteral("picture_front"));
    info->picture_back = longLongValueForKey(dictionary, QStringLiteral("picture_back"));
    info->cityname = stringForKey(dictionary, QStringLiteral("cityname"));
    info->email = stringForKey(dictionary, QStringLiteral("email"));
    info->qq = stringForKey(dictionary, QStringLiteral("qq"));
    info->guideTimes = intValueForKey(dictionary, QStringLiteral("guideTimes"));
    // A missing résumé becomes an empty map here, which still makes an object. Callers can use
    // resume without a null test after this reader, but not after initWithCoder.
    info->resume = NewOutingResume::initWithDictionary(dictionary.value(QStringLiteral("resume")).toMap());
    return info;
}

QVariantMap GuideInfo::getDictionary() const
{
    QVariantMap map;
    insertText(map, QStringLiteral("nickname"), nickname);
    // Gender, card type and the three picture ids are written even when 0, so an unset choice is
    // sent as an explicit zero rather than a missing key.
    map.insert(QStringLiteral("gender"), quint32(gender));
    if (birthday)
        map.insert(QStringLiteral("birthday"), millisecondsOfDate(*birthday));
    insertText(map, QStringLiteral("name"), name);
    insertText(map, QStringLiteral("mobile"), mobile);
    // Widened from the 8-bit field so that the map carries an ordinary unsigned number.
    map.insert(QStringLiteral("cardtype"), uint(cardtype));
    insertText(map, QStringLiteral("cardcode"), cardcode);
    map.insert(QStringLiteral("picture_handler"), picture_handler);
    map.insert(QStringLiteral("picture_front"), picture_front);
    map.insert(QStringLiteral("picture_back"), picture_back);
    insertText(map, QStringLiteral("cityname"), cityname);
    insertText(map, QStringLiteral("email"), email);
    insertText(map, QStringLiteral("qq"), qq);
    // Unlike the numbers above, a count of 0 is left out, so the receiver sees no key at all.
    if (guideTimes != 0)
        map.insert(QStringLiteral("guideTimes"), guideTimes);
    return map;
}

GuideInfoPtr GuideInfo::initWithCoder(const QVariantMap &archive)
{
    auto info = std::make_shared<GuideInfo>();
    info->nickname = archivedText(archive, QStringLiteral("nickname"));
    info->name = archivedText(archive, QStringLiteral("name"));
    info->mobile = archivedText(archive, QStringLiteral("mobile"));
    info->cardcode = archivedText(archive, QStringLiteral("cardcode"));
    info->cityname = archivedText(archive, QStringLiteral("cityname"));
    info->email = archivedText(archive, QStringLiteral("email"));
    info->qq = archivedText(archive, QStringLiteral("qq"));
    info->gender = archive.value(QStringLiteral("gender")).toInt();
    info->cardtype = quint8(archive.value(QStringLiteral("cardtype")).toInt());
    info->guideTimes = archive.value(QStringLiteral("guideTimes")).toInt();
    // The draft holds the birthday as a date object, not as milliseconds as in the server form.
    // The type test turns away a bare number, and an invalid date leaves the birthday unset.
    const QVariant birthday = archive.value(QStringLiteral("birthday"));
    if (birthday.typeId() == QMetaType::QDateTime && birthday.toDateTime().isValid())
        info->birthday = birthday.toDateTime().toUTC();
    info->picture_handler = archive.value(QStringLiteral("picture_handler")).toLongLong();
    info->picture_front = archive.value(QStringLiteral("picture_front")).toLongLong();
    info->picture_back = archive.value(QStringLiteral("picture_back")).toLongLong();
    // A draft saved without a résumé keeps a null pointer here, whereas one saved with three empty
    // texts gets an object with null texts.
    if (archive.contains(QStringLiteral("resume")))
        info->resume = NewOutingResume::initWithCoder(archivedMap(archive, QStringLiteral("resume")));
    return info;
}

// Writes the draft. Zeros and empty texts are left out because initWithCoder gives the same
// defaults for missing keys, so a fresh record produces an empty map.
QVariantMap GuideInfo::encodeWithCoder() const
{
    QVariantMap archive;
    insertText(archive, QStringLiteral("nickname"), nickname);
    insertText(archive, QStringLiteral("name"), name);
    insertText(archive, QStringLiteral("mobile"), mobile);
    insertText(archive, QStringLiteral("cardcode"), cardcode);
    insertText(archive, QStringLiteral("cityname"), cityname);
    insertText(archive, QStringLiteral("email"), email);
    insertText(archive, QStringLiteral("qq"), qq);
    if (gender != 0)
        archive.insert(QStringLiteral("gender"), gender);
    if (cardtype != 0)
        archive.insert(QStringLiteral("cardtype"), qint32(cardtype));
    if (guideTimes != 0)
        archive.insert(QStringLiteral("guideTimes"), guideTimes);
    // Stored as the date itself; writing milliseconds here would make initWithCoder drop the
    // birthday, since it checks for a date type.
    if (birthday)
        archive.insert(QStringLiteral("birthday"), *birthday);
    if (picture_handler != 0)
        archive.insert(QStringLiteral("picture_handler"), picture_handler);
    if (picture_front != 0)
        archive.insert(QStringLiteral("picture_front"), picture_front);
    if (picture_back != 0)
        archive.insert(QStringLiteral("picture_back"), picture_back);
    // Tests the pointer, not hasText, so a résumé without any text is still stored and comes back
    // as an object.
    if (resume)
        archive.insert(QStringLiteral("resume"), resume->encodeWithCoder());
    return archive;
}

// ---- GuideAuthentication

GuideAuthenticationPtr GuideAuthentication::initWithDictionary(const QVariantMap &dictionary)
{
    // Days is not read from this dictionary and stays 0 until something else sets it; the archive
    // does carry it.
    auto state = std::make_shared<GuideAuthentication>();
    state->status = intValueForKey(dictionary, QStringLiteral("status"));
    state->score = floatValueForKey(dictionary, QStringLiteral("score"));
    state->level = intValueForKey(dictionary, QStringLiteral("level"));
    return state;
}

QVariantMap GuideAuthentication::getDictionary() const
{
    return {{QStringLiteral("status"), status}, {QStringLiteral("score"), score}, {QStringLiteral("level"), level}};
}

GuideAuthenticationPtr GuideAuthentication::initWithCoder(const QVariantMap &archive)
{
    auto state = std::make_shared<GuideAuthentication>();
    state->status = archive.value(QStringLiteral("status")).toInt();
    // The archive key differs from the server's "score". Reading a server dictionary with this
    // method would leave the score at 0.
    state->score = archive.value(QStringLiteral("scoreFloat")).toFloat();
    state->level = archive.value(QStringLiteral("level")).toInt();
    state->days = archive.value(QStringLiteral("days")).toLongLong();
    return state;
}

// Writes all four values, zeros included, and is the one of the two writers that keeps days.
QVariantMap GuideAuthentication::encodeWithCoder() const
{
    return {{QStringLiteral("status"), status},
            {QStringLiteral("scoreFloat"), score},
            {QStringLiteral("level"), level},
            {QStringLiteral("days"), days}};
}

// ---- GuideSimpleInfo

GuideSimpleInfoPtr GuideSimpleInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<GuideSimpleInfo>();
    info->picId = longLongValueForKey(dictionary, QStringLiteral("picId"));
    info->nickname = stringForKey(dictionary, QStringLiteral("nickname"));
    info->gender = longLongValueForKey(dictionary, QStringLiteral("gender"));
    info->guideTimes = intValueForKey(dictionary, QStringLiteral("guideTimes"));
    return info;
}

QVariantMap GuideSimpleInfo::getDictionary() const
{
    QVariantMap map{{QStringLiteral("picId"), picId},
                    {QStringLiteral("guideTimes"), guideTimes},
                    {QStringLiteral("gender"), gender}};
    // The nickname has three outcomes: a null one leaves the key out, an empty one is written as
    // an explicit null, and any other is written as text. The null test must therefore come before
    // the empty test, as isEmpty is true for both.
    if (!nickname.isNull())
        map.insert(QStringLiteral("nickname"), nickname.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(nickname));
    return map;
}

GuideSimpleInfoPtr GuideSimpleInfo::initWithCoder(const QVariantMap &archive)
{
    auto info = std::make_shared<GuideSimpleInfo>();
    info->picId = archive.value(QStringLiteral("picId")).toLongLong();
    info->nickname = archivedText(archive, QStringLiteral("nickname"));
    info->guideTimes = archive.value(QStringLiteral("guideTimes")).toInt();
    info->gender = archive.value(QStringLiteral("gender")).toInt();
    return info;
}

// An empty nickname is left out here rather than written as null, so the archive does not keep the
// null and empty cases apart.
QVariantMap GuideSimpleInfo::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("picId"), picId},
                        {QStringLiteral("guideTimes"), guideTimes},
                        {QStringLiteral("gender"), qint32(gender)}};
    insertText(archive, QStringLiteral("nickname"), nickname);
    return archive;
}

// ---- GuideAuthenticationSpaceDto

GuideAuthenticationSpaceDto::GuideAuthenticationSpaceDto()
    : authentication(std::make_shared<GuideAuthentication>())
    , guideSimpleInfo(std::make_shared<GuideSimpleInfo>())
{
}

// Replaces the constructor's state and profile with ones read from the reply. When a part is
// missing its reader gets an empty map, so both pointers stay non-null.
GuideAuthenticationSpaceDtoPtr GuideAuthenticationSpaceDto::initWithDictionary(const QVariantMap &dictionary)
{
    auto space = std::make_shared<GuideAuthenticationSpaceDto>();
    space->authentication = GuideAuthentication::initWithDictionary(dictionary.value(QStringLiteral("authentication")).toMap());
    const QVariant resumes = dictionary.value(QStringLiteral("resumes"));
    // A missing value, a value that is not a list and an empty list all leave resumes unset, so
    // screens have one case to test for no entries.
    if (resumes.typeId() == QMetaType::QVariantList && !resumes.toList().isEmpty()) {
        QList<OutingResumePtr> entries;
        for (const QVariant &entry : resumes.toList())
            entries.append(OutingResume::initWithDictionary(entry.toMap()));
        space->resumes = entries;
    }
    const QVariant resume = dictionary.value(QStringLiteral("resume"));
    // The texts are optional, unlike the state and profile: with a missing or null value the
    // pointer stays null instead of pointing to an empty résumé.
    if (resume.isValid() && !resume.isNull())
        space->resume = NewOutingResume::initWithDictionary(resume.toMap());
    space->guideSimpleInfo = GuideSimpleInfo::initWithDictionary(dictionary.value(QStringLiteral("guideSimpleInfo")).toMap());
    return space;
}

QVariantMap GuideAuthenticationSpaceDto::getDictionary() const
{
    QVariantMap map;
    if (authentication)
        map.insert(QStringLiteral("authentication"), authentication->getDictionary());
    // Leaves the key out for an unset list as well as for an empty one, which a record read from
    // an archive can hold. The loop dereferences its entries, so the list must not contain null
    // pointers.
    if (resumes && !resumes->isEmpty()) {
        QVariantList entries;
        for (const OutingResumePtr &entry : *resumes)
            entries.append(entry->getDictionary());
        map.insert(QStringLiteral("resumes"), entries);
    }
    if (guideSimpleInfo)
        map.insert(QStringLiteral("guideSimpleInfo"), guideSimpleInfo->getDictionary());
    return map;
}

GuideAuthenticationSpaceDtoPtr GuideAuthenticationSpaceDto::initWithCoder(const QVariantMap &archive)
{
    auto space = std::make_shared<GuideAuthenticationSpaceDto>();
    // The constructor has already made an empty state and profile, so a missing key has to reset
    // the pointer. Otherwise a record stored with null would come back with an empty object.
    space->authentication = archive.contains(QStringLiteral("authentication"))
                                ? GuideAuthentication::initWithCoder(archivedMap(archive, QStringLiteral("authentication")))
                                : nullptr;
    space->guideSimpleInfo = archive.contains(QStringLiteral("guideSimpleInfo"))
                                 ? GuideSimpleInfo::initWithCoder(archivedMap(archive, QStringLiteral("guideSimpleInfo")))
                                 : nullptr;
    if (archive.contains(QStringLiteral("resume")))
        space->resume = NewOutingResume::initWithCoder(archivedMap(archive, QStringLiteral("resume")));
    // Goes by the presence of the key, so a stored empty list comes back as an empty list and not
    // as unset. Order is kept.
    if (archive.contains(QStringLiteral("resumes"))) {
        QList<OutingResumePtr> entries;
        for (const QVariant &entry : archive.value(QStringLiteral("resumes")).toList())
            entries.append(OutingResume::initWithCoder(entry.toMap()));
        space->resumes = entries;
    }
    return space;
}

// Writes the parts that are set and leaves out the null ones, which lets initWithCoder restore the
// same pattern of set and unset parts. Unlike getDictionary, it includes the résumé texts.
QVariantMap GuideAuthenticationSpaceDto::encodeWithCoder() const
{
    QVariantMap archive;
    if (authentication)
        archive.insert(QStringLiteral("authentication"), authentication->encodeWithCoder());
    // Tests only whether the list is set, so an empty one is stored too. As in getDictionary, the
    // entries must not be null.
    if (resumes) {
        QVariantList entries;
        for (const OutingResumePtr &entry : *resumes)
            entries.append(entry->encodeWithCoder());
        archive.insert(QStringLiteral("resumes"), entries);
    }
    if (guideSimpleInfo)
        archive.insert(QStringLiteral("guideSimpleInfo"), guideSimpleInfo->encodeWithCoder());
    if (resume)
        archive.insert(QStringLiteral("resume"), resume->encodeWithCoder());
    return archive;
}
