#include "Account/Screens/Views/QXBindAlertView.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Account/Screens/AccountStyle.h"

#include <QLabel>
#include <QPushButton>

QXBindAlertView::QXBindAlertView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    setupSubViews();
}

QXBindAlertView *QXBindAlertView::initWithDict(const QVariantMap &reply)
{
    auto *card = new QXBindAlertView(QRect(0, 0, 300, 360));
    card->userId = stringForKey(reply, QStringLiteral("username"));
    card->nickName = stringForKey(reply, QStringLiteral("nickname"));
    card->trackCount = longLongValueForKey(reply, QStringLiteral("trackCount"));
    card->pointCount = longLongValueForKey(reply, QStringLiteral("ipointCount"));
    card->teamCount = longLongValueForKey(reply, QStringLiteral("teamCount"));
    card->friendCount = longLongValueForKey(reply, QStringLiteral("friendCount"));
    card->reloadData();
    return card;
}

void QXBindAlertView::setupSubViews()
{
    m_image = new QLabel(this);
    m_image->setPixmap(QPixmap::fromImage(Icons::image(IconId::Info, 60, AccountStyle::illustrationSun(), 1)));
    m_box = new QWidget(this);
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(QStringLiteral("background: white; border-radius: 4px;"));
    m_image->raise();
    m_title = new QLabel(KRLocalizedString(QStringLiteral("重要提醒")), m_box);
    m_title->setFont(KitStyle::boldFont(FontRole::Title));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextHeavy)));
    m_titleLine = new QWidget(m_box);
    m_titleLine->setAttribute(Qt::WA_StyledBackground);
    m_titleLine->setStyleSheet(QStringLiteral("background: %1; border-radius: 0;").arg(Palette::css(PaletteRole::FrostCard)));
    m_contentLabel = new QLabel(m_box);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setTextFormat(Qt::RichText);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    m_note = new QLabel(KRLocalizedString(QStringLiteral("解绑后原账号信息存在找不回的风险，请您慎重考虑！")), m_box);
    m_note->setFont(KitStyle::font(FontRole::Caption));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TertiaryText)));
    m_doneButton = new QPushButton(KRLocalizedString(QStringLiteral("继续绑定")), m_box);
    m_doneButton->setFont(KitStyle::font(FontRole::Title));
    m_doneButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1;"
                                               " border-radius: 4px; background: white; }"
                                               " QPushButton:pressed { background: %2; }").arg(Palette::css(PaletteRole::Brand), Palette::css(AccountStyle::bindAlertButtonPressed())));
    connect(m_doneButton, &QPushButton::clicked, this, [this] { doneButtonDidPressed(); });
}

void QXBindAlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize image = m_image->pixmap().size();
    m_image->setGeometry((width() - image.width()) / 2, 0, image.width(), image.height());
    const int boxTop = image.height() / 2;
    m_box->setGeometry(0, boxTop, width(), height() - boxTop);
    const int inner = m_box->width() - 30;
    m_title->setGeometry(15, image.height() / 2, inner, 36);
    m_titleLine->setGeometry(15, m_title->geometry().bottom() + 1, inner, 1);
    const int buttonTop = m_box->height() - 15 - 44;
    m_doneButton->setGeometry(15, buttonTop, inner, 44);
    m_note->setGeometry(15, buttonTop - 5 - 30, inner, 30);
    const int contentTop = m_titleLine->geometry().bottom() + 1 + 15;
    m_contentLabel->setGeometry(15, contentTop, inner, qMax(0, m_note->y() - contentTop));
}

AttributedText QXBindAlertView::contentText() const
{
    const QFont font = KitStyle::font(FontRole::Body);
    AttributedText text;
    auto plain = [&](const QString &piece) { text.append({piece, font, QColor(Qt::black)}); };
    auto highlight = [&](const QString &piece) {
        if (!piece.isEmpty())
            text.append({piece, font, QColor(Qt::red)});
    };
    plain(KRLocalizedString(QStringLiteral("该号码已绑定账号")));
    highlight(userId);
    plain(KRLocalizedString(QStringLiteral(", 账号主要信息：")) + u'\n');
    plain(u'\n' + KRLocalizedString(QStringLiteral("昵称：")));
    highlight(nickName);
    plain(u'\n' + KRLocalizedString(QStringLiteral("云端轨迹数：")));
    highlight(QString::number(trackCount));
    plain(u'\n' + KRLocalizedString(QStringLiteral("云端兴趣点数：")));
    highlight(QString::number(pointCount));
    plain(u'\n' + KRLocalizedString(QStringLiteral("好友数：")));
    highlight(QString::number(friendCount));
    plain(u'\n' + KRLocalizedString(QStringLiteral("队伍数：")));
    highlight(QString::number(teamCount));
    return text;
}

void QXBindAlertView::reloadData()
{
    QString html = contentText().toHtml();
    html.replace(QStringLiteral("\n"), QStringLiteral("<br/>"));
    m_contentLabel->setText(html);
}

void QXBindAlertView::doneButtonDidPressed()
{
    if (doneBlock)
        doneBlock();
}
