#pragma once

#include "Platform/UI/CollectionView.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

class HotActivityCollectionViewCellDelegate;
class KRImageView;
class KorvaIMProfileButton;
class QLabel;
namespace platform {
class ImageView;
}

// A hot outing's card: the cover with its date, destination and fee, the name and the
// publisher.
class HotActivityCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("collectionViewCellId");
    static constexpr double kWidth = 270;
    static constexpr double kCoverHeight = 135;

    explicit HotActivityCollectionViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    static QString insuranceIconAttributedStringWithText(const QString &text);
    // The publisher's name as the card writes it: the nickname of a certified leader, else
    // "nickname(user name)".
    static QString publisherName(const KRActivityMemberBriefInfo &publisher);

    const KRActivityBaseInfoPtr &activity() const { return m_activity; }
    void setActivity(const KRActivityBaseInfoPtr &activity);
    HotActivityCollectionViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(HotActivityCollectionViewCellDelegate *delegate) { m_delegate = delegate; }

    QWidget *cellView() const { return m_cellView; }
    KRImageView *contentImageView() const { return m_contentImageView; }
    QLabel *infoLb() const { return m_infoLb; }
    QLabel *costLb() const { return m_costLb; }
    QLabel *titleLb() const { return m_titleLb; }
    KorvaIMProfileButton *headView() const { return m_headView; }
    QLabel *nameLb() const { return m_nameLb; }

    void headViewClick();

private:
    void initViews();

    KRActivityBaseInfoPtr m_activity;
    HotActivityCollectionViewCellDelegate *m_delegate = nullptr;
    QWidget *m_cellView = nullptr;
    KRImageView *m_contentImageView = nullptr;
    QLabel *m_infoLb = nullptr;
    QLabel *m_costLb = nullptr;
    QLabel *m_titleLb = nullptr;
    KorvaIMProfileButton *m_headView = nullptr;
    QLabel *m_nameLb = nullptr;
};

// The card after a single hot outing, so that the strip does not look cut off.
class TheEndCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("theEndCollectionViewCellId");

    explicit TheEndCollectionViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    platform::ImageView *bgImageView() const { return m_bgImageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_bgImageView = nullptr;
};
