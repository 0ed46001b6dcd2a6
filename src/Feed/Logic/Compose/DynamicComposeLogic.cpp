/*
 * Holds the rules for composing a post: what may be sent, how the topic tag sits in the text, how
 * large the picture grid is and how chosen media become file records. The tag lives as plain text
 * at the front of the input: textWithTag puts it there, editTouchingTag removes it whole, and
 * postText cuts it off when newDynamicInfo builds the post. Picture and video records are made
 * beforehand, since newDynamicInfo only takes over the files it is given.
 */
#include "Feed/Logic/Compose/DynamicComposeLogic.h"

#include "Base/Helpers/Helper.h"
#include "Base/Text/StringValidators.h"
#include "Base/Images/VideoPreview.h"
#include "Core/Files/KorvaFileDto.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QFile>

#include <cmath>

namespace {

using platform::keytext::text;

// A Dto for a local file: the record form carries the path, so the Dto reads it from there.
KorvaFileDtoPtr composeLogicDtoForPath(const QString &path, qint32 type, QSize size)
{
    auto dto = std::make_shared<KorvaFileDto>();
    dto->decode(KorvaFileInfo::initWithFileAtPath(path, type)->encode());
    // Set after decode, so the caller's size stands whatever the record held.
    dto->setWidth(size.width());
    dto->setHeight(size.height());
    return dto;
}

} // namespace

// The type is tested first, so a prepared post of another type is an Attachment even when its
// imageType is 1.
DynamicComposeLogic::Kind DynamicComposeLogic::kindOf(const DynamicInfo *prepared)
{
    if (!prepared)
        return Kind::Plain;
    if (prepared->type != DynamicTypeNormal)
        return Kind::Attachment;
    return prepared->imageType == 1 ? Kind::FixedPicture : Kind::Plain;
}

DynamicComposeLogic::Check DynamicComposeLogic::check(qint8 type, qint64 targetId, const QString &text, bool hasPictures,
                                                      bool hasVideo)
{
    if (type == DynamicTypeNormal)
        return hasPictures || hasVideo || StringValidators::isValidString(text) ? Check::Ok : Check::NeedsTextOrMedia;
    // A target is enough without text here, and pictures or a video do not count.
    return targetId != 0 || !text.isEmpty() ? Check::Ok : Check::NeedsText;
}

QString DynamicComposeLogic::checkMessage(Check check)
{
    switch (check) {
    case Check::NeedsTextOrMedia: return text("请输入文字或者选择图片视频");
    case Check::NeedsText: return text("请输入文字");
    case Check::Ok: break;
    }
    return QString();
}

// A null tag and a tag without a full string both come out empty, which the callers treat as no
// tag.
QString DynamicComposeLogic::tagFullString(const TagInfo *tag)
{
    return tag ? tag->tagFullString().value_or(QString()) : QString();
}

// Only the first occurrence of the old tag goes. Changing "#a#" to "#b#" turns "#a#hi" into
// "#b#hi"; a null newTag just strips the old one.
QString DynamicComposeLogic::textWithTag(const QString &text, const TagInfo *oldTag, const TagInfo *newTag)
{
    QString result = text;
    const QString oldFull = tagFullString(oldTag);
    if (!oldFull.isEmpty()) {
        const qsizetype at = result.indexOf(oldFull);
        if (at >= 0)
            result.remove(at, oldFull.size());
    }
    const QString newFull = tagFullString(newTag);
    return newFull.isEmpty() ? result : newFull + result;
}

// Returns nullopt when the edit leaves the tag alone and can go ahead as usual. With the tag "#a#"
// in "#a#hi", inserting "x" at 1 gives "xhi" with 1 as the second value, while inserting at 3 is
// an ordinary edit. An empty inserted means a deletion: at 3 it gives "hi" and 0, at 4 it is
// ordinary.
std::optional<DynamicComposeLogic::TagEdit> DynamicComposeLogic::editTouchingTag(const QString &text, const TagInfo *tag,
                                                                                 int position, const QString &inserted)
{
    const QString full = tagFullString(tag);
    if (full.isEmpty() || !text.startsWith(full))
        return std::nullopt;
    const QString rest = textWithTag(text, tag, nullptr);
    if (!inserted.isEmpty()) {
        if (position >= full.size())
            return std::nullopt;
        return TagEdit{inserted + rest, int(inserted.size())};
    }
    // A backspace right after the tag takes the whole tag, never half of it.
    if (position > full.size())
        return std::nullopt;
    return TagEdit{rest, 0};
}

QString DynamicComposeLogic::postText(const QString &text, const TagInfo *tag)
{
    const QString full = tagFullString(tag);
    if (full.isEmpty())
        return text;
    const qsizetype at = text.indexOf(full);
    return at < 0 ? text : text.mid(at + full.size());
}

// When both are chosen, qzone wins.
qint64 DynamicComposeLogic::shareType(bool qzone, bool wechat)
{
    return qzone ? 1 : (wechat ? 2 : 0);
}

DynamicInfoPtr DynamicComposeLogic::newDynamicInfo(const PostInput &input)
{
    auto post = std::make_shared<DynamicInfo>();
    // A tag without a name is ignored: the text then stays whole and no tagInfo is set.
    const bool tagged = input.tag && !input.tag->tagName.isEmpty();
    post->text = tagged ? postText(input.text, input.tag.get()) : input.text;
    post->files = input.files;
    if (input.prepared) {
        post->type = input.prepared->type;
        post->targetId = input.prepared->targetId;
        post->extInfo = input.prepared->extInfo;
    }
    post->issueTime = platform::Clock::now();
    post->source = true;
    // A copy, so that the post does not share the input's tag object.
    if (tagged)
        post->tagInfo = input.tag->copy();
    post->shareType = input.shareType;
    post->site = input.site;
    return post;
}

// A width of 319 gives (319 - 16) / 3 - 1 = 100.
float DynamicComposeLogic::itemSide(double width)
{
    return (float(width) - 16.0f) / 3.0f - 1.0f;
}

bool DynamicComposeLogic::showsAddCell(int pictures, bool hasVideo, int limitCount, bool hideAddButton)
{
    if (hasVideo)
        return false;
    // With no pictures the add cell shows even if hideAddButton is set.
    return pictures == 0 || (pictures < limitCount && !hideAddButton);
}

int DynamicComposeLogic::cellCount(int pictures, bool hasVideo, int limitCount, bool hideAddButton)
{
    if (hasVideo)
        return 1;
    return pictures + (showsAddCell(pictures, hasVideo, limitCount, hideAddButton) ? 1 : 0);
}

double DynamicComposeLogic::gridHeight(double width, int pictures, int limitCount)
{
    // The 1 is the add cell and the 2 rounds up: 3 pictures make 6 / 3 = 2 rows. At a limit of 9,
    // 9 pictures give 4, and the row holding just the add cell is taken off again.
    int rows = std::max(1, (pictures + 1 + 2) / 3);
    if (pictures == limitCount && pictures % 3 == 0 && pictures > 0)
        --rows;
    return (double(itemSide(width)) + kSpacing) * rows;
}

QString DynamicComposeLogic::videoSizeText(quint64 bytes)
{
    return QString::asprintf("%.1fM", double(bytes) / 1024 / 1024);
}

// The size is tested first, so a video failing both tests gets the size message. Values equal to a
// limit pass.
std::optional<QString> DynamicComposeLogic::videoRefusal(quint64 bytes, qint64 seconds)
{
    if (bytes > kMaxVideoBytes)
        return text("你选择的视频文件过大，无法发送！");
    if (seconds < kMinVideoSeconds || seconds > kMaxVideoSeconds)
        return text("视频时长需在3秒到60秒之间");
    return std::nullopt;
}

// All or nothing: one picture that fails to encode or save removes the files written before it. An
// empty list gives an empty result, not nullopt.
std::optional<QList<KorvaFileInfoPtr>> DynamicComposeLogic::writePictures(const QList<QImage> &pictures)
{
    QList<KorvaFileInfoPtr> records;
    QStringList written;
    for (const QImage &picture : pictures) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        const bool encoded = !picture.isNull() && picture.save(&buffer, "JPEG", 100);
        const QString path = encoded ? LocalFileManager::saveLocalGeneratedData(jpeg, LocalFileManager::Picture) : QString();
        if (path.isEmpty()) {
            // A post without one of the chosen pictures is not what the user wrote.
            for (const QString &file : written)
                QFile::remove(file);
            return std::nullopt;
        }
        written.append(path);
        records.append(composeLogicDtoForPath(path, LocalFileManager::Picture, picture.size()));
    }
    return records;
}

KorvaFileInfoPtr DynamicComposeLogic::videoRecord(const QString &path)
{
    // The frame only supplies the width and height; a null image leaves both at 0.
    const QImage frame = VideoPreview::imageFromLocalVideoPath(path);
    KorvaFileDtoPtr dto = composeLogicDtoForPath(path, LocalFileManager::Video, frame.size());
    dto->setDuration(Helper::durationWithVideoPath(path));
    return dto;
}
