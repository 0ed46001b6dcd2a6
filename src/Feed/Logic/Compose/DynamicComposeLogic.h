#pragma once

#include "Feed/Services/Model/DynamicInfo.h"
#include "Map/Services/Location/SiteInfo.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class KorvaFileInfo;
using KorvaFileInfoPtr = std::shared_ptr<KorvaFileInfo>;

// The rules of the compose screen and its media grid, without widgets: what kind of post is
// written, whether it may be sent, where its topic tag stands in the text, what post is built,
// and the grid's geometry and media limits.
class DynamicComposeLogic
{
public:
    // What the screen is decided to be when its view is built.
    enum class Kind {
        Plain,        // text with up to six pictures or one video
        FixedPicture, // the share sheet's picture, which cannot be changed
        Attachment,   // a track, outing, team, album or interest point is attached
    };
    static Kind kindOf(const DynamicInfo *prepared);

    // The send checks of a post: what stops it, as the screen tells it.
    enum class Check { Ok, NeedsTextOrMedia, NeedsText };
    static Check check(qint8 type, qint64 targetId, const QString &text, bool hasPictures, bool hasVideo);
    static QString checkMessage(Check check);

    // "#name# " of a tag, empty for none or an empty name.
    static QString tagFullString(const TagInfo *tag);
    // The text after the tag changed from `oldTag` to `newTag`: the old full string removed where
    // it occurs, the new one put in front.
    static QString textWithTag(const QString &text, const TagInfo *oldTag, const TagInfo *newTag);
    // What an edit inside the tag or a backspace onto it does: the tag goes, the edit itself is
    // refused and the typed text stands in front of what is left.
    struct TagEdit
    {
        QString text;
        int cursor = 0;
    };
    // None when the edit may go ahead as typed. `position` is where the edit starts, `inserted`
    // the typed text (empty for a deletion).
    static std::optional<TagEdit> editTouchingTag(const QString &text, const TagInfo *tag, int position,
                                                  const QString &inserted);
    // The text a post carries: what follows the tag's full string when the text has it.
    static QString postText(const QString &text, const TagInfo *tag);

    // 1 QQ Zone, 2 WeChat, 0 none; QQ Zone wins, though the toggles never stand on together.
    static qint64 shareType(bool qzone, bool wechat);

    // Everything the screen knows when it builds the post it hands to the queue.
    struct PostInput
    {
        QString text;
        TagInfoPtr tag;
        const DynamicInfo *prepared = nullptr;
        QList<KorvaFileInfoPtr> files;
        qint64 shareType = 0;
        std::optional<SiteInfo> site;
    };
    static DynamicInfoPtr newDynamicInfo(const PostInput &input);

    // The media grid: square items three to a row with 8 points between them.
    static constexpr int kSpacing = 8;
    static constexpr int kLimitCount = 6;
    static constexpr quint64 kMaxVideoBytes = 31457280;
    static constexpr int kMinVideoSeconds = 3;
    static constexpr int kMaxVideoSeconds = 60;
    static float itemSide(double width);
    static int cellCount(int pictures, bool hasVideo, int limitCount, bool hideAddButton);
    static bool showsAddCell(int pictures, bool hasVideo, int limitCount, bool hideAddButton);
    static double gridHeight(double width, int pictures, int limitCount);
    // "12.5M" for the video cell.
    static QString videoSizeText(quint64 bytes);
    // Why a converted video cannot be sent (too large, too short or too long); none when it can.
    static std::optional<QString> videoRefusal(quint64 bytes, qint64 seconds);

    // Each picture as a full-quality JPEG in a new generated file; none, with nothing left
    // behind, when any of them cannot be written.
    static std::optional<QList<KorvaFileInfoPtr>> writePictures(const QList<QImage> &pictures);
    // The video's record with the size of its first frame and its whole seconds.
    static KorvaFileInfoPtr videoRecord(const QString &path);
};
