#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class ComposeAddImageCell;
class ComposeImageCell;

class ComposeAddImageCellDelegate
{
public:
    virtual ~ComposeAddImageCellDelegate() = default;
    virtual void addImageAtCell(ComposeAddImageCell *cell) = 0;
};

class ComposeImageCellDelegate
{
public:
    virtual ~ComposeImageCellDelegate() = default;
    virtual void clickImageAtCell(ComposeImageCell *) {}
    virtual void deleteImageAtCell(ComposeImageCell *) {}
};

// The last cell of the compose grid while more media may be added: one button filling it.
class ComposeAddImageCell : public QWidget
{
    Q_OBJECT
public:
    explicit ComposeAddImageCell(QWidget *parent = nullptr);

    void setDelegate(ComposeAddImageCellDelegate *delegate) { m_delegate = delegate; }
    QPushButton *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ComposeAddImageCellDelegate *m_delegate = nullptr;
    QPushButton *m_button = nullptr;
};

// One picture, or the first frame of the video with its start mark and size, aspect filled,
// with a delete button at its top right corner.
class ComposeImageCell : public QWidget
{
    Q_OBJECT
public:
    explicit ComposeImageCell(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void hideDeleteButton(bool hidden);
    void hiddenVideoStartImage(bool hidden);
    QLabel *videoTimeLabel() const { return m_videoTimeLabel; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    bool showsVideoStartImage() const { return m_showsVideoStart; }

    std::function<void(ComposeImageCell *)> clickActionBlock;
    std::function<void(ComposeImageCell *)> deletActionBlock;
    void setDelegate(ComposeImageCellDelegate *delegate) { m_delegate = delegate; }

    // What a tap on the picture does.
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    bool m_showsVideoStart = false;
    QPushButton *m_deleteButton = nullptr;
    QLabel *m_videoTimeLabel = nullptr;
    ComposeImageCellDelegate *m_delegate = nullptr;
};
