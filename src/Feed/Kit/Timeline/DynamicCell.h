#pragma once

#include "Feed/Services/Layouts/DynamicLayout.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

class CommentLinkLabel;
class DynamicCell;
class DynamicTypeView;
class KRImageView;
class QLabel;
class QPushButton;
class TouchButton;

// What a post row of the single-author time lines reports; every callback is optional.
class DynamicCellDelegate
{
public:
    virtual ~DynamicCellDelegate() = default;
    // The attachment card was tapped.
    virtual void cellDidSelectExtWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post)
    {
        Q_UNUSED(cell);
        Q_UNUSED(post);
    }
    // The row's background was tapped.
    virtual void cellDidSelectWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post)
    {
        Q_UNUSED(cell);
        Q_UNUSED(post);
    }
    // The state icon of a post whose publishing failed was tapped.
    virtual void cellDidReUploadDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post)
    {
        Q_UNUSED(cell);
        Q_UNUSED(post);
    }
    // A link of the text other than the topic tag; kind 1 is a web address.
    virtual void cellDidSelectLink(DynamicCell *cell, QWidget *label, const QString &link, unsigned kind)
    {
        Q_UNUSED(cell);
        Q_UNUSED(label);
        Q_UNUSED(link);
        Q_UNUSED(kind);
    }
};

// A post in the compact time-line form of the user home and the own posts: the day at the
// left for the first post of a day, then up to two thumbnails with the picture count beside
// the start of the text, or the text above the attachment card, and the publishing state of a
// post still in the queue. Everything is placed at the frames of the post's DynamicLayout.
class DynamicCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    static constexpr int kThumbnailSpec = 34;

    explicit DynamicCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);
    ~DynamicCell() override;

    // Not owned: the list screen that holds the rows.
    void setDelegate(DynamicCellDelegate *delegate) { m_delegate = delegate; }
    DynamicCellDelegate *delegate() const { return m_delegate; }
    // The screen topic and detail screens are opened from.
    void setResponderVC(platform::ViewController *screen) { m_responderVC = screen; }
    platform::ViewController *responderVC() const { return m_responderVC; }

    // Fills every view from the layout's post and places it at the layout's frames.
    void setLayout(const DynamicLayoutPtr &layout);
    const DynamicLayoutPtr &layout() const { return m_layout; }

    // The publishing state the icon shows: 3 (none) for a post with a server id, the queue
    // task's state otherwise, 0 for a post the queue does not hold.
    qint64 issueState() const;
    // A tapped link of the text: 0 the topic tag, anything else goes to the delegate.
    void linkTapped(unsigned kind, const QString &link);
    void plainTextTapped();

    QPushButton *backgroundButton() const { return m_backgroundView; }
    QLabel *timeLabel() const { return m_timeLabel; }
    CommentLinkLabel *emojiLabel() const { return m_emojiLabel; }
    KRImageView *coverImageView1() const { return m_coverImageView1; }
    KRImageView *coverImageView2() const { return m_coverImageView2; }
    DynamicTypeView *typeView() const { return m_typeView; }
    QLabel *imgCountLabel() const { return m_imgCountLabel; }
    TouchButton *statusButton() const { return m_statusButton; }

private:
    void initViews();
    void setupViews();
    void setupNormal(const DynamicInfo &post);
    void setupViewsExt(const DynamicInfo &post);
    void setupStatusButton();
    void setupFrames();
    static void setImageForImageView(KRImageView *view, const KorvaFileInfoPtr &file);

    DynamicLayoutPtr m_layout;
    DynamicCellDelegate *m_delegate = nullptr;
    QPointer<platform::ViewController> m_responderVC;

    QPushButton *m_backgroundView = nullptr;
    QLabel *m_timeLabel = nullptr;
    CommentLinkLabel *m_emojiLabel = nullptr;
    KRImageView *m_coverImageView1 = nullptr;
    KRImageView *m_coverImageView2 = nullptr;
    DynamicTypeView *m_typeView = nullptr;
    QLabel *m_imgCountLabel = nullptr;
    TouchButton *m_statusButton = nullptr;
};
