/*
 * Builds the tabbed preview of one point's photos, voice recording and video, and tells a delegate
 * which one was tapped. setupViewForPoint drives it: it takes down the earlier point's tabs, then
 * adds a title and a tab view together for each kind of attachment present, so a segment's index
 * is also the index into m_tabViews. The photo strip and the two play buttons are made on first
 * use and reused for later points. Taps look the file up in the stored point at that moment and
 * pass it on; playing or opening it is left to the delegate.
 */
#include "Points/Screens/Detail/InterestPointAttachmentPreview.h"

#include "Base/Images/VideoPreview.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/SegmentedControl.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Controls/Icons/Icons.h"
#include "Points/Logic/Detail/PointDetailTexts.h"
#include "Core/Files/LocalFileManager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QColor kGreen = Palette::color(PaletteRole::Brand);

// A thumbnail that reports a tap.
class ThumbnailItem : public QWidget
{
public:
    // index is the photo's place in the point's list and is handed back unchanged to tapped.
    ThumbnailItem(int index, std::function<void(int)> tapped, QWidget *parent)
        : QWidget(parent), m_index(index), m_tapped(std::move(tapped))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that took the press even when the pointer has left
        // it, so sliding off the thumbnail before letting go cancels the tap.
        if (rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped(m_index);
    }

private:
    int m_index;
    std::function<void(int)> m_tapped;
};

// A play button drawn over a picture of its own.
class FrameButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // A null image leaves a plain button with only its icon.
    QImage background;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!background.isNull()) {
            QPainter painter(this);
            // The picture covers the whole button and its overhang is cut evenly: a 400x200 frame
            // on a 100x100 button scales to 200x100 and is drawn at x = -50.
            const QImage scaled = background.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        }
        // The painter above has ended with its block, which matters because the base class opens
        // its own and a widget takes only one at a time.
        QPushButton::paintEvent(event);
    }
};

} // namespace

// resizeEvent uses m_contentView without a null check. Qt holds back the resize event of a widget
// that is not yet shown, so setGeometry here does not reach it before the view exists.
InterestPointAttachmentPreview::InterestPointAttachmentPreview(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_contentView = new QWidget(this);
    m_contentView->setGeometry(0, kTabBarHeight, frame.width(), qMax(0, frame.height() - kTabBarHeight));
}

// The tab starts hidden; segmentedControlValueChanged decides which one is visible.
QWidget *InterestPointAttachmentPreview::newTabView()
{
    auto *tab = new QWidget(m_contentView);
    tab->setGeometry(m_contentView->rect());
    tab->hide();
    return tab;
}

// A square as high as the content area, centred across it: a 300x100 area gives x = 100 and a side
// of 100.
QRect InterestPointAttachmentPreview::buttonFrame() const
{
    const int side = m_contentView->height();
    return QRect((m_contentView->width() - side) / 2, 0, side, side);
}

void InterestPointAttachmentPreview::setupViewForPoint(const InterestPointDataPtr &point)
{
    m_pointData = point;
    m_titles.clear();
    for (const QPointer<QWidget> &tab : std::as_const(m_tabViews)) {
        // The strip and the two buttons are kept for the next point.
        if (tab && tab != m_photoStrip.data()) {
            // The buttons are children of the tab about to be deleted and would die with it.
            // setParent also hides them, so they stay out of sight until a point needs them again.
            for (QWidget *keep : {static_cast<QWidget *>(m_audioButton.data()), static_cast<QWidget *>(m_videoButton.data())}) {
                if (keep && keep->parentWidget() == tab)
                    keep->setParent(m_contentView);
            }
            tab->deleteLater();
        }
    }
    m_tabViews.clear();
    if (!point)
        return;

    // From here on each block must append to both m_titles and m_tabViews. A point with only a
    // voice and a video gets the voice at index 0 and the video at index 1.
    const QList<KorvaFileInfoPtr> photos = point->pictures();
    if (!photos.isEmpty()) {
        m_titles.append(KRLocalizedString(QStringLiteral("照片")));
        setupPhotoStrip(photos);
        m_tabViews.append(m_photoStrip.data());
    }
    if (const KorvaFileInfoPtr voice = point->voiceFileInfo()) {
        m_titles.append(KRLocalizedString(QStringLiteral("语音")));
        QWidget *tab = newTabView();
        m_tabViews.append(tab);
        if (!m_audioButton) {
            m_audioButton = new QPushButton(tab);
            m_audioButton->setFlat(true);
            m_audioButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Sound, 40))));
            m_audioButton->setStyleSheet(QStringLiteral("color: %2; font-size: %1; border: none;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand)));
            QPointer<InterestPointAttachmentPreview> self(this);
            // Connected once, when the button is made, so reuse does not stack up connections. The
            // handler reads m_pointData and so follows the point shown at the time.
            connect(m_audioButton, &QPushButton::clicked, this, [self] {
                if (self)
                    self->audioButtonTapped();
            });
        }
        // setParent hides a widget, hence the show() at the end of the block, also for a reused
        // button.
        m_audioButton->setParent(tab);
        m_audioButton->setGeometry(buttonFrame());
        m_audioButton->setText(PointDetailTexts::durationText(PointMediaPlayback::getAudioDurationAtPath(voice->filePath())));
        m_audioButton->show();
    }
    if (const KorvaFileInfoPtr video = point->vedioFileInfo()) {
        m_titles.append(KRLocalizedString(QStringLiteral("视频")));
        QWidget *tab = newTabView();
        m_tabViews.append(tab);
        if (!m_videoButton) {
            m_videoButton = new FrameButton(tab);
            m_videoButton->setFlat(true);
            m_videoButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::VideoPlay, 36))));
            m_videoButton->setIconSize(QSize(44, 44));
            QPointer<InterestPointAttachmentPreview> self(this);
            connect(m_videoButton, &QPushButton::clicked, this, [self] {
                if (self)
                    self->vedioButtonTapped();
            });
        }
        m_videoButton->setParent(tab);
        m_videoButton->setGeometry(buttonFrame());
        m_videoFrame = VideoPreview::imageFromLocalVideoPath(video->filePath());
        // m_videoButton is declared as a plain QPushButton; the cast holds because the only object
        // assigned to it is the FrameButton made above.
        static_cast<FrameButton *>(m_videoButton.data())->background = m_videoFrame;
        m_videoButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        m_videoButton->update();
        m_videoButton->show();
    }

    // A new control is made for each set of titles. The old one is hidden at once because
    // deleteLater leaves it alive until control returns to the event loop.
    if (m_segmentedControl) {
        m_segmentedControl->hide();
        m_segmentedControl->deleteLater();
        m_segmentedControl = nullptr;
    }
    if (m_titles.isEmpty())
        return;
    m_segmentedControl = new platform::SegmentedControl(m_titles, this);
    m_segmentedControl->setGeometry(0, 0, width(), kTabBarHeight);
    m_segmentedControl->setTintColor(kGreen);
    QPointer<InterestPointAttachmentPreview> self(this);
    connect(m_segmentedControl, &platform::SegmentedControl::valueChanged, this, [self](int index) {
        if (self)
            self->segmentedControlValueChanged(index);
    });
    m_segmentedControl->show();
    m_segmentedControl->setSelectedSegmentIndex(0);
    // Called directly so that the first tab appears whether or not setting the index emits
    // valueChanged.
    segmentedControlValueChanged(0);
}

void InterestPointAttachmentPreview::setupPhotoStrip(const QList<KorvaFileInfoPtr> &photos)
{
    if (!m_photoStrip) {
        m_photoStrip = new QScrollArea(m_contentView);
        m_photoStrip->setFrameShape(QFrame::NoFrame);
        m_photoStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_photoStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_photoStrip->setWidgetResizable(false);
        m_photoStrip->setStyleSheet(QStringLiteral("background: transparent;"));
    }
    const int height = m_contentView->height();
    // The thumbnail is a square of the strip's height, and the extra 10 is the gap to its right.
    const int itemWidth = height + 10;
    const int stripWidth = itemWidth * int(photos.size());
    // At height 100 three photos need 330: in a 375 wide area the strip is centred at x = 22. Four
    // need 440, so the strip fills the area and its content scrolls.
    if (m_contentView->width() > stripWidth)
        m_photoStrip->setGeometry((m_contentView->width() - stripWidth) / 2, 0, stripWidth, height);
    else
        m_photoStrip->setGeometry(m_contentView->rect());

    auto *items = new QWidget;
    items->resize(stripWidth, height);
    // These are raw pointers to children of the earlier items widget, which setWidget deletes
    // below, so the list is emptied and refilled.
    m_thumbnails.clear();
    QPointer<InterestPointAttachmentPreview> self(this);
    for (int i = 0; i < photos.size(); ++i) {
        auto *item = new ThumbnailItem(i, [self](int index) {
            if (self)
                self->selectPhotoAtIndex(index);
        }, items);
        item->setGeometry(i * itemWidth, 0, itemWidth, height);
        auto *image = new KRImageView(item);
        image->setObjectName(QString::number(kThumbnailTag));
        image->setGeometry(0, 0, height, height);
        image->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
        // The image covers most of its item and would otherwise take the mouse events that
        // ThumbnailItem needs to see a tap.
        image->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        const KorvaFileInfoPtr &photo = photos.at(i);
        // A file on the device is preferred, then the server's copy by id; with neither, the
        // thumbnail gets no picture.
        const QString local = photo->localExistFilePath();
        if (!local.isEmpty() && !photo->fileName().isEmpty())
            image->setImage(LocalFileManager::thumbnailImageForFileAtPath(local));
        else if (photo->fileID() != 0)
            image->setFileId(photo->fileID(), 21);
        m_thumbnails.append(image);
    }
    m_photoStrip->setWidget(items); // the earlier strip's items go with it
}

void InterestPointAttachmentPreview::segmentedControlValueChanged(int index)
{
    // All direct children are hidden, not just the current tabs, since a strip kept from an
    // earlier point may still be there. An index out of range then shows nothing, because value()
    // gives a null pointer.
    for (QWidget *child : m_contentView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    if (QWidget *tab = m_tabViews.value(index).data())
        tab->show();
}

void InterestPointAttachmentPreview::selectPhotoAtIndex(int index)
{
    // The list is read again at tap time, so the index is checked against the point held now.
    const QList<KorvaFileInfoPtr> photos = m_pointData ? m_pointData->pictures() : QList<KorvaFileInfoPtr>();
    if (index < 0 || index >= photos.size() || !m_delegate)
        return;
    m_delegate->interestPointAttachmentPreviewDidSelectAttachment(this, photos.at(index), index);
}

void InterestPointAttachmentPreview::audioButtonTapped()
{
    if (m_delegate && m_pointData && m_pointData->voiceFileInfo())
        m_delegate->interestPointAttachmentPreviewDidSelectAttachment(this, m_pointData->voiceFileInfo(), 0);
}

void InterestPointAttachmentPreview::vedioButtonTapped()
{
    if (m_delegate && m_pointData && m_pointData->vedioFileInfo())
        m_delegate->interestPointAttachmentPreviewDidSelectAttachment(this, m_pointData->vedioFileInfo(), 0);
}

void InterestPointAttachmentPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The content view is resized first because buttonFrame() below reads its size.
    m_contentView->setGeometry(0, kTabBarHeight, width(), qMax(0, height() - kTabBarHeight));
    if (m_segmentedControl)
        m_segmentedControl->setGeometry(0, 0, width(), kTabBarHeight);
    // The buttons stay in the middle.
    for (QPushButton *button : {m_audioButton.data(), m_videoButton.data()}) {
        if (button)
            button->setGeometry(buttonFrame());
    }
}
