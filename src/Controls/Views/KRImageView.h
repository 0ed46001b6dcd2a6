#pragma once

#include "Platform/UI/ImageView.h"

#include <QPointer>
#include <functional>

class QLabel;

// The image view of file-server pictures: a placeholder in its own content mode while the
// picture loads, then the picture in the content mode the screen asked for. It also carries a
// play mark with a duration label for video thumbnails, a dark highlight veil and a tap block.
class KRImageView : public platform::ImageView
{
    Q_OBJECT
public:
    using ContentMode = platform::ImageView::ContentMode;

    explicit KRImageView(QWidget *parent = nullptr);

    qint64 fileId() const { return m_fileId; }
    QImage placeholderImage() const { return m_placeholder; }
    void setPlaceholderImage(const QImage &image) { m_placeholder = image; }
    ContentMode placehoderMode() const { return m_placeholderMode; }
    void setPlacehoderMode(ContentMode mode) { m_placeholderMode = mode; }
    QString imageUrl() const { return m_imageUrl; }

    void setFileId(qint64 fileId) { setFileId(fileId, 0, {}); }
    void setFileId(qint64 fileId, int fileSpec) { setFileId(fileId, fileSpec, {}); }
    void setFileId(qint64 fileId, int fileSpec, std::function<void(bool success)> result);
    // An empty address shows the placeholder.
    void setImageUrl(const QString &imageUrl);
    // A picture at hand (a local file, a video's frame): any load under way is dropped so a
    // late answer cannot cover it; it shows in the final content mode, a null one as the
    // placeholder.
    void setLocalImage(const QImage &image);
    // Drops the loads still under way, for a view about to be given a picture directly.
    void cancelLoads();

    // The mode of a loaded picture, remembered across loads.
    void setContentMode(ContentMode mode);
    ContentMode finalContentMode() const { return m_finalMode; }

    bool highlight() const { return m_highlight; }
    void setHighlight(bool highlight);
    QWidget *highlightLayer() const { return m_veil; }
    bool hiddenVideoStartImage() const;
    void setHiddenVideoStartImage(bool hidden);
    QWidget *videoStartImage() const { return m_playMark; }
    QLabel *videoTimeLabel() const { return m_videoTimeLabel; }

    void setActionBlock(std::function<void(KRImageView *view)> block);
    // Places the play mark and the duration label (after the label's text changed).
    void layoutSubviews() { layoutMarks(); }
    void tap();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPlaceholder();
    void layoutMarks();

    qint64 m_fileId = 0;
    QImage m_placeholder;
    ContentMode m_placeholderMode = ContentMode::Center;
    ContentMode m_finalMode = ContentMode::ScaleToFill;
    QString m_imageUrl;
    bool m_highlight = false;
    QWidget *m_veil = nullptr;
    platform::ImageView *m_playMark = nullptr;
    QLabel *m_videoTimeLabel = nullptr;
    std::function<void(KRImageView *)> m_actionBlock;
    bool m_tapAttached = false;
};

// An image view that sends its receiver an action with itself when tapped.
class UITapImageView : public platform::ImageView
{
    Q_OBJECT
public:
    explicit UITapImageView(QWidget *parent = nullptr);
    void addTarget(QObject *receiver, std::function<void(UITapImageView *view)> action);
    void tap();

    int tapTag() const { return m_tapTag; }
    void setTapTag(int tag) { m_tapTag = tag; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

private:
    QPointer<QObject> m_receiver;
    std::function<void(UITapImageView *)> m_action;
    int m_tapTag = 0;
    bool m_selected = false;
};
