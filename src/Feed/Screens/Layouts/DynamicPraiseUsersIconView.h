#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class KRImageView;
class QLabel;
namespace platform {
class ImageView;
}

// The one-line row of who praised a post or article: a heart, the likers' round heads side by
// side (as many as fit, at most 10) and, when not every liker is shown, "等N人觉得很赞" at the
// right. Head views are made on demand and reused, so a filled row lays out without creating
// views.
class DynamicPraiseUsersIconView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxHeads = 10;
    static constexpr int kHeadSpec = 21;

    explicit DynamicPraiseUsersIconView(QWidget *parent = nullptr);
    explicit DynamicPraiseUsersIconView(const QRectF &frame, QWidget *parent = nullptr);

    const QList<KorvaIMBaseUserInfoPtr> &userArray() const { return m_userArray; }
    void setUserArray(const QList<KorvaIMBaseUserInfoPtr> &users) { m_userArray = users; }
    qint64 totalCount() const { return m_totalCount; }
    void setTotalCount(qint64 count) { m_totalCount = count; }
    // Stores both; the row is laid out on the next layout pass.
    void settingPraiseUserArray(const QList<KorvaIMBaseUserInfoPtr> &users, qint64 totalCount);

    const QList<KRImageView *> &userIconViews() const { return m_userIconViews; }
    platform::ImageView *heartImageView() const { return m_heartImageView; }
    QLabel *countLb() const { return m_countLb; }
    // The heads shown now.
    int shownHeadCount() const { return m_shownHeads; }

    void layoutSubviews();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initViews();
    void setNeedsLayout();

    QList<KorvaIMBaseUserInfoPtr> m_userArray;
    qint64 m_totalCount = 0;
    QList<KRImageView *> m_userIconViews;
    QPointer<platform::ImageView> m_heartImageView;
    QPointer<QLabel> m_countLb;
    int m_shownHeads = 0;
    bool m_layoutPending = false;
};
