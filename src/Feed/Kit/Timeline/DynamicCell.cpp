/*
 * Shows one post as a timeline row: a day column, the text, up to two pictures or an attached
 * card, and an icon for the publishing state. setLayout stores a DynamicLayout, then setupViews
 * chooses and fills the parts and setupFrames puts them at the rectangles the layout holds. A
 * change of publishing state runs setupStatusButton alone, without filling the rest again. Taps go
 * either to the delegate or straight to FeedRoutes, and the post they concern is read from the
 * current layout at the time of the tap.
 */
#include "Feed/Kit/Timeline/DynamicCell.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Buttons/TouchButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Base/Images/VideoPreview.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileDto.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Layouts/DynamicRowParts.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Feed/FeedRoutes.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

constexpr int kDynamicCellVideoFileType = 2;
constexpr int kDynamicCellStateIconSide = 20;

QString dynamicCellDayHtml(const DynamicDayText &day)
{
    // One colour fills both spans, since %3 occurs twice. dayLength splits the text: "05Mar" with
    // length 2 gives "05" in the day size and "Mar" in the month size. Colour and texts go into a
    // single arg call so that a percent sign in the text is not taken for a placeholder.
    const QString colour = Palette::color(PaletteRole::Text).name();
    return QStringLiteral("<span style=\"font-size:%1px;color:%3;\">%4</span>"
                          "<span style=\"font-size:%2px;color:%3;\">%5</span>")
        .arg(int(DynamicDayText::kDayFontSize))
        .arg(int(DynamicDayText::kMonthFontSize))
        .arg(colour, day.text.left(day.dayLength).toHtmlEscaped(), day.text.mid(day.dayLength).toHtmlEscaped());
}

QString dynamicCellExistingFile(const QString &path)
{
    // An empty result stands for both no path and a file that is gone, so callers need one test.
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

KRImageView *dynamicCellThumbnail(QWidget *parent)
{
    auto *view = new KRImageView(parent);
    view->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 30));
    // The small placeholder is centred at its own size, while a real picture fills the frame.
    view->setPlacehoderMode(KRImageView::ContentMode::Center);
    view->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Paper));
    view->setPalette(palette);
    // A picture is part of the row: its taps go to the background behind it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Thumbnails start hidden; setupNormal shows those the post needs.
    view->hide();
    return view;
}

// The row's background lies under the state column too: presses that the state icon's
// enlarged area claims go on to the row's content, where the icon picks them up.
class DynamicCellBackgroundButton : public QPushButton
{
public:
    DynamicCellBackgroundButton(std::function<bool(const QPointF &global)> claimed, QWidget *parent)
        : QPushButton(parent), m_claimed(std::move(claimed))
    {
    }

protected:
    bool hitButton(const QPoint &pos) const override
    {
        // When this returns false Qt ignores the press, and an ignored mouse event goes on to the
        // parent widget. The claim is tested in global coordinates because the two buttons have
        // different origins.
        return !m_claimed(mapToGlobal(QPointF(pos))) && QPushButton::hitButton(pos);
    }

private:
    std::function<bool(const QPointF &)> m_claimed;
};

} // namespace

DynamicCell::DynamicCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    initViews();
    // The callback reads m_layout each time it runs, so a recycled row answers for the post it
    // shows now and not for its first one.
    DynamicRowParts::observeIssueState(
        this, [this] { return m_layout ? m_layout->dynamicInfo() : nullptr; }, [this] { setupStatusButton(); });
}

DynamicCell::~DynamicCell()
{
    // The callbacks capture this row, so they must be removed before it goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void DynamicCell::initViews()
{
    QWidget *content = contentView();
    // Created first so that the later siblings are stacked above it. The state button does not
    // exist yet, hence the null test in the callback. A disabled icon claims nothing: while a post
    // uploads, presses around the icon still select the row.
    m_backgroundView = new DynamicCellBackgroundButton(
        [this](const QPointF &global) {
            return m_statusButton && m_statusButton->isVisible() && m_statusButton->isEnabled() &&
                   m_statusButton->pointInside(m_statusButton->mapFromGlobal(global));
        },
        content);
    m_backgroundView->setFocusPolicy(Qt::NoFocus);
    m_backgroundView->setStyleSheet(QStringLiteral("QPushButton { border: none; background: %1; }"
                                                   " QPushButton:pressed { background: %2; }")
                                        .arg(Palette::color(PaletteRole::FillPale).name(),
                                             Palette::color(PaletteRole::DividerSoft).name()));
    connect(m_backgroundView, &QPushButton::clicked, this, [this] {
        if (m_delegate && m_layout)
            m_delegate->cellDidSelectWithDynamicInfo(this, m_layout->dynamicInfo());
    });

    m_timeLabel = new QLabel(content);
    m_timeLabel->setTextFormat(Qt::RichText);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    // The label covers part of the background, so it lets taps through to it.
    m_timeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_emojiLabel = new CommentLinkLabel(content);
    m_emojiLabel->setFont(TextSizing::systemFontOfSize(DynamicLayout::kContentFontSize));
    m_emojiLabel->setTextColor(Palette::color(PaletteRole::Text));
    connect(m_emojiLabel, &CommentLinkLabel::linkTapped, this,
            [this](const CommentLinkLabel::Link &link) { linkTapped(unsigned(link.kind), link.text); });
    connect(m_emojiLabel, &CommentLinkLabel::plainTextTapped, this, &DynamicCell::plainTextTapped);

    m_coverImageView1 = dynamicCellThumbnail(content);
    m_coverImageView2 = dynamicCellThumbnail(content);

    m_typeView = new DynamicTypeView(content);
    m_typeView->hide();
    connect(m_typeView, &QAbstractButton::clicked, this, [this] {
        if (m_delegate && m_layout)
            m_delegate->cellDidSelectExtWithDynamicInfo(this, m_layout->dynamicInfo());
    });

    m_imgCountLabel = new QLabel(content);
    m_imgCountLabel->setFont(KitStyle::font(FontRole::Caption));
    QPalette countPalette = m_imgCountLabel->palette();
    countPalette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TertiaryText));
    m_imgCountLabel->setPalette(countPalette);
    m_imgCountLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imgCountLabel->hide();

    m_statusButton = new TouchButton(content);
    m_statusButton->hide();
    connect(m_statusButton, &QAbstractButton::clicked, this, [this] {
        // The state is read again at the click, and only a failed post is sent for another upload.
        if (m_delegate && m_layout && issueState() == QXDynamicIssueTask::Failed)
            m_delegate->cellDidReUploadDynamicInfo(this, m_layout->dynamicInfo());
    });
}

void DynamicCell::setLayout(const DynamicLayoutPtr &layout)
{
    m_layout = layout;
    setupViews();
    setupFrames();
}

void DynamicCell::setupViews()
{
    // A recycled row may still show parts of another kind of post, so the optional parts are
    // hidden first and each branch below shows just its own.
    m_coverImageView1->hide();
    m_coverImageView2->hide();
    m_typeView->hide();
    m_imgCountLabel->hide();
    const DynamicInfoPtr post = m_layout ? m_layout->dynamicInfo() : nullptr;
    m_backgroundView->setVisible(bool(post));
    m_emojiLabel->setVisible(bool(post));
    // Without a post the row is emptied here, before the code below that reads m_layout.
    if (!post) {
        m_timeLabel->clear();
        m_statusButton->setEnabled(false);
        m_statusButton->hide();
        return;
    }
    const std::optional<DynamicDayText> day = m_layout->timeString();
    m_timeLabel->setText(day ? dynamicCellDayHtml(*day) : QString());
    m_timeLabel->setVisible(m_layout->isShowTime());

    // Unlike the feed row, the tag's text shows whatever its id.
    m_emojiLabel->setCommentText(m_layout->contentText());

    // Only normal posts use the thumbnails; the other types use the card view.
    if (post->type == DynamicTypeNormal)
        setupNormal(*post);
    else
        setupViewsExt(*post);
    setupStatusButton();
}

void DynamicCell::setupNormal(const DynamicInfo &post)
{
    // No files leave both thumbnails hidden, one file shows the first alone, and two or more show
    // both with the total. A post with 5 files shows 2 pictures and the count 5. setupFrames
    // splits the picture area at the same limit of two, so change both together.
    const qsizetype files = post.files.size();
    if (files == 0)
        return;
    setImageForImageView(m_coverImageView1, post.files.first());
    m_coverImageView1->show();
    if (files < 2)
        return;
    setImageForImageView(m_coverImageView2, post.files.at(1));
    m_coverImageView2->show();
    m_imgCountLabel->setText(formatText(KRLocalizedString(QStringLiteral("共%lu张")), {qint64(files)}));
    m_imgCountLabel->show();
}

void DynamicCell::setupViewsExt(const DynamicInfo &post)
{
    // The info is set even when empty, so the card does not keep that of the previous post. It is
    // shown only if the variant holds a real type.
    m_typeView->setExtInfo(post.extInfo);
    m_typeView->setVisible(post.extInfo && !std::holds_alternative<std::monostate>(post.extInfo->typeInfo));
}

void DynamicCell::setImageForImageView(KRImageView *view, const KorvaFileInfoPtr &file)
{
    // The view is reset first because some paths below set no picture.
    view->setImageUrl({});
    if (!file) {
        view->setHiddenVideoStartImage(true);
        return;
    }
    const auto *dto = dynamic_cast<const KorvaFileDto *>(file.get());
    if (dto && dto->fileType() == kDynamicCellVideoFileType) {
        view->setHiddenVideoStartImage(false);
        // A video shows its cover picture by id if it has one, otherwise an image taken from the
        // local video file. With neither, no picture is set.
        if (dto->firstPicId() > 0) {
            view->setFileId(dto->firstPicId(), kThumbnailSpec);
        } else if (const QString local = dynamicCellExistingFile(dto->localExistFilePath()); !local.isEmpty()) {
            // The picture is handed over directly and not fetched by id, so the final content mode
            // is applied here through the base class.
            view->platform::ImageView::setContentMode(view->finalContentMode());
            view->setImage(VideoPreview::imageFromLocalVideoPath(local));
        }
        return;
    }
    view->setHiddenVideoStartImage(true);
    // A server id wins over a local path, even when both are present.
    if (file->fileID() > 0) {
        view->setFileId(file->fileID(), kThumbnailSpec);
    } else if (const QString local = dynamicCellExistingFile(file->filePath()); !local.isEmpty()) {
        // A post still being published shows the pictures it was composed with.
        view->platform::ImageView::setContentMode(view->finalContentMode());
        view->setImage(QImage(local));
    }
}

qint64 DynamicCell::issueState() const
{
    return QXDynamicIssueManager::shareDynamicIssueManager().issueStateOfDynamic(m_layout ? m_layout->dynamicInfo() : nullptr);
}

// Runs from setupViews and again whenever the publishing state changes. Published hides the icon,
// failed shows it as a button for another try, and any other state shows the uploading icon,
// disabled.
void DynamicCell::setupStatusButton()
{
    const qint64 state = issueState();
    if (state == QXDynamicIssueTask::Published) {
        m_statusButton->setEnabled(false);
        m_statusButton->hide();
        return;
    }
    const bool failed = state == QXDynamicIssueTask::Failed;
    const QImage image =
        Icons::image(failed ? IconId::FeedIssueFailed : IconId::FeedIssueUploading, kDynamicCellStateIconSide);
    m_statusButton->setImage(image, KRButton::Normal);
    m_statusButton->setEnabled(failed);
    // The size in layout units, not pixels: an image of 40 pixels at a device ratio of 2 counts as
    // 20.
    const QSizeF size = image.deviceIndependentSize();
    const QRectF frame = m_layout->statusButtonFrame();
    const QRectF icon(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
    m_statusButton->setFrame(icon);
    // Small as it is, the icon answers a finger anywhere across its column.
    const double side = std::max(0.0, (frame.width() - size.width()) / 2);
    m_statusButton->setTouchInset({20, side, 20, side});
    m_statusButton->show();
    // The touch area reaches beyond the icon, so the button is kept above its siblings.
    m_statusButton->raise();
}

void DynamicCell::setupFrames()
{
    // With no layout there are no frames to read, and setupViews has already emptied the row.
    if (!m_layout)
        return;
    const auto place = [](QWidget *view, const QRectF &frame) { view->setGeometry(frame.toRect()); };
    place(m_backgroundView, m_layout->backgroundFrame());
    place(m_timeLabel, m_layout->timeFrame());
    // The layout fits the frame to the widest line; the label gets the rest of the row's width
    // too, since a label only as wide as that line may wrap its last picture to a line of its own.
    QRectF text = m_layout->textFrame();
    // With the text at x 70, a fitted width of 120 and the background ending at 375, the label
    // becomes 305 wide.
    text.setWidth(std::max(text.width(), m_layout->backgroundFrame().right() - text.x()));
    // toAlignedRect rounds outwards, so the label does not lose a fraction of its height or width,
    // as rounding to the nearest could.
    m_emojiLabel->setGeometry(text.toAlignedRect());
    const QRectF images = m_layout->imagesFrame();
    const DynamicInfoPtr post = m_layout->dynamicInfo();
    if (post && post->type == DynamicTypeNormal && post->files.size() >= 2) {
        // Two pictures share the area equally: a width of 80 gives 40 each, the second starting 40
        // further right.
        const double half = images.width() / 2;
        place(m_coverImageView1, QRectF(images.x(), images.y(), half, images.height()));
        place(m_coverImageView2, QRectF(images.x() + half, images.y(), half, images.height()));
        place(m_imgCountLabel, m_layout->imageCountFrame());
    } else {
        // The first picture takes the whole area. The second keeps its old frame, which does not
        // matter while it is hidden.
        place(m_coverImageView1, images);
    }
    place(m_typeView, m_layout->extInfoFrame());
}

void DynamicCell::linkTapped(unsigned kind, const QString &link)
{
    if (kind == CommentLinkLabel::Topic) {
        const DynamicInfoPtr post = m_layout ? m_layout->dynamicInfo() : nullptr;
        // A topic opens by the post's tag id and not by the tapped text, so a tag without a
        // positive id opens nothing. The return below applies in both cases, so the delegate does
        // not receive topic taps.
        if (post && post->tagInfo && post->tagInfo->tagId >= 1)
            FeedRoutes::shared().openFeedTopic(m_responderVC, post->tagInfo->tagId);
        return;
    }
    if (m_delegate)
        m_delegate->cellDidSelectLink(this, m_emojiLabel, link, kind);
}

void DynamicCell::plainTextTapped()
{
    const DynamicInfoPtr post = m_layout ? m_layout->dynamicInfo() : nullptr;
    // The detail screen reads a post by its server id; a queued post has none yet.
    if (post && post->dynamicId > 0)
        FeedRoutes::shared().openFeedPost(m_responderVC, post->dynamicId);
}
