/*
 * Wraps a single likers view in a table row: setDynamicInfo feeds it the post's likers and their
 * total, and layoutSubviews centres it.
 */
#include "Feed/Screens/PostRows/DynamicZanerCountCell.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"

DynamicZanerCountCell::DynamicZanerCountCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setupSubViews();
}

void DynamicZanerCountCell::setupSubViews()
{
    m_praiseUsersView = new DynamicPraiseUsersIconView(contentView());
}

void DynamicZanerCountCell::setDynamicInfo(const DynamicInfoPtr &post)
{
    m_dynamicInfo = post;
    // The list and the total are passed separately, as zanNum is a count of its own, not the
    // list's size. A null post gives an empty list and 0.
    m_praiseUsersView->settingPraiseUserArray(post ? post->zanUsers : QList<KorvaIMBaseUserInfoPtr>(),
                                              post && post->extInfo ? post->extInfo->zanNum : 0);
}

void DynamicZanerCountCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QWidget *content = contentView();
    // A strip 22 high in a row of 44 starts at 11.
    ViewGeometry::setFrame(m_praiseUsersView, QRectF(0, (content->height() - kLikersHeight) / 2, content->width(),
                                                     kLikersHeight));
}
