#pragma once

#include "Platform/UI/CollectionView.h"

#include <QImage>
#include <QLabel>

namespace platform {
class ImageView;
}

// A section header with one bold title filling it.
class QXTitleCollectionReusableView : public QWidget
{
    Q_OBJECT
public:
    explicit QXTitleCollectionReusableView(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QLabel *m_titleLabel;
};

// A section header registered by its own name; its look is fixed here: a grey title at the
// left, vertically centred.
class TitleCollectionReusableView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "TitleCollectionReusableView";
    static constexpr int kHeight = 36;

    explicit TitleCollectionReusableView(QWidget *parent = nullptr);
    QLabel *cTitleLabel() const { return m_titleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel;
};

// A cell showing one emoticon picture over the whole cell.
class EmotionCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit EmotionCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QImage image() const;
    void setImage(const QImage &image);
    platform::ImageView *imageView() const { return m_imageView; }

private:
    platform::ImageView *m_imageView = nullptr;
};
