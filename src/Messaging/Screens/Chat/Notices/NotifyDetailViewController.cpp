/*
 * Builds a page with one notice in a chat bubble and lays it out once, when the view loads.
 * shownText picks the text, splitText divides it into notice and remark, and viewDidLoad stacks
 * the labels and link buttons downwards, carrying the running lower edge in a local value. The
 * bubble gets its frame last, from that edge. Taps on the two buttons end in the opener's action
 * or in the feedback form.
 */
#include "Messaging/Screens/Chat/Notices/NotifyDetailViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Screens/Chat/Cells/ChatCellDrawings.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feedback/FeedbackRoutes.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

using platform::keytext::text;

constexpr quint16 kNoticePageAdministrators = 400;
constexpr double kNoticePageTextSize = KitStyle::fontSize(FontRole::Text);

QLabel *noticePageLabel(QWidget *parent, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(TextSizing::systemFontOfSize(kNoticePageTextSize));
    // Mouse events pass through the label to the bubble behind it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(role)));
    return label;
}

} // namespace

NotifyDetailViewController::NotifyDetailViewController(QObject *parent) : KorvaViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

NotifyDetailViewController::Parts NotifyDetailViewController::splitText(const QString &shown, quint16 messageType)
{
    // This type is shown whole, line breaks included; the missing remark later means no remark
    // label and no room kept for one.
    if (messageType == kNoticePageAdministrators)
        return {shown, std::nullopt};
    QString whole = shown;
    // A text without a line break gets a bare remark heading on a second line, so the remark area
    // is there for it too.
    if (!whole.contains(QLatin1Char('\n')))
        whole += text("\n备注：");
    const qsizetype cut = whole.indexOf(QLatin1Char('\n'));
    // Cuts at the first line break and drops it: "A\nB\nC" gives the notice "A" and the remark
    // "B\nC".
    return {whole.left(cut), whole.mid(cut + 1)};
}

QString NotifyDetailViewController::shownText() const
{
    if (!m_descString.isEmpty())
        return m_descString;
    if (!m_message)
        return {};
    if (const std::optional<QString> body = m_message->textBody())
        return *body;
    // The outing's detailed content goes before its description, which is the fallback when the
    // content is empty.
    if (const auto outing = std::dynamic_pointer_cast<MessageSubKRActivity>(m_message->body()))
        return outing->detailContent.isEmpty() ? outing->messageDescription : outing->detailContent;
    return {};
}

void NotifyDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    if (title().isEmpty())
        setTitle(text("通知"));
    QWidget *page = view();
    platform::setBackgroundColor(page, Palette::color(PaletteRole::ChatBackground));
    // Without a message the type is 0, which takes the ordinary sender name and the split with a
    // remark.
    const quint16 type = m_message ? m_message->messageHeader().messageType : 0;

    auto *logo = new platform::ImageView(Icons::image(IconId::AppLogo, 40), page);
    logo->setGeometry(15, 79, 40, 40);

    m_sender = new QLabel(type == kNoticePageAdministrators ? text("活动管理员") : text("维克萨途岚宝"), page);
    m_sender->setFont(KitStyle::font(FontRole::Detail));
    QPalette senderPalette = m_sender->palette();
    senderPalette.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryText));
    m_sender->setPalette(senderPalette);
    // 70 points, or what the name needs.
    const double senderWidth = std::max(70.0, std::ceil(TextSizing::adaptiveLabelSingleLineSizeWithFont(m_sender->text(), KitStyle::font(FontRole::Detail)).width()));
    // QRect::right() is one less than x plus width, hence the + 1: the logo spans 15 to 54, so the
    // name starts at 54 + 1 + 15 = 70.
    const QRectF sender(logo->geometry().right() + 1 + 15, logo->y(), senderWidth, 20);
    m_sender->setGeometry(sender.toRect());

    m_bubble = new MessageBubbleButton(page);
    // The bubble stretches about its middle, its arrow and corners kept.
    m_bubble->setBackgroundImage(chat_cell_drawings::stretchableBubble(IconId::ChatBubbleOthers, 30, 32));
    // The bubble starts 10 left of the name, at 60, and keeps the same 60 free on the right. On a
    // screen 375 wide it is 255 wide and its text 225.
    const double bubbleX = sender.x() - 10;
    const double bubbleWidth = MenuSupport::screenWidth() - 2 * bubbleX;
    const double textWidth = bubbleWidth - 30;

    const Parts parts = splitText(shownText(), type);
    m_mainLabel = noticePageLabel(m_bubble, PaletteRole::TextBlack);
    m_mainLabel->setText(parts.main);
    // Measured with the same size and width the label uses, then rounded up so that the last line
    // is not clipped.
    const double mainHeight = std::ceil(TextSizing::adaptiveLabelMultipleLinesSizeWith(parts.main, kNoticePageTextSize, textWidth).height());
    m_mainLabel->setGeometry(QRectF(20, 10, textWidth, mainHeight).toRect());
    // From here on bottom is the lower edge of what is placed so far, in the bubble's coordinates.
    // With a notice 40 high it goes from 50 to 108 after the remark, 163 after the detail button
    // and 218 after the feedback button.
    double bottom = 10 + mainHeight;
    if (parts.remark) {
        m_remarkLabel = noticePageLabel(m_bubble, PaletteRole::SecondaryText);
        // At most three lines of the remark fit its 55 points.
        m_remarkLabel->setText(*parts.remark);
        m_remarkLabel->setGeometry(QRectF(20, bottom + 3, textWidth, 55).toRect());
        bottom = bottom + 3 + 55;
    }
    // The test is for a title being set, not for its length: an empty string still makes a button.
    if (m_checkDetailTitle) {
        m_detailButton = linkButton(*m_checkDetailTitle, bottom + 5, textWidth);
        connect(m_detailButton, &QPushButton::clicked, this, [this] { checkDetailTapped(); });
        bottom = bottom + 5 + 50;
    }
    m_feedbackButton = linkButton(text("意见反馈"), bottom + 5, textWidth);
    connect(m_feedbackButton, &QPushButton::clicked, this, [this] { feedbackTapped(); });
    bottom = bottom + 5 + 50;
    // The final edge is the bubble's height. QRectF::bottom() is y plus height, without the loss
    // of one that QRect has, so the top is at 79 + 20 + 10 = 109.
    m_bubble->setGeometry(QRectF(bubbleX, sender.bottom() + 10, bubbleWidth, bottom).toRect());
}

QPushButton *NotifyDetailViewController::linkButton(const QString &title, double y, double width)
{
    // The button is a child of the bubble, which must therefore exist before this is called. Its
    // height of 50 below is the same 50 the caller adds to its running edge.
    auto *button = new QPushButton(title, m_bubble);
    button->setFont(TextSizing::systemFontOfSize(kNoticePageTextSize));
    button->setCursor(Qt::PointingHandCursor);
    // Left aligned green title, light grey while pressed, a thin light line across its top.
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0; border: none; border-top: 0.5px solid %1;"
                                         " background: transparent; color: %2; }"
                                         " QPushButton:pressed { color: %3; }")
                              .arg(Palette::css(PaletteRole::Separator), Palette::css(PaletteRole::Brand),
                                   Palette::css(PaletteRole::PlaceholderLight)));
    button->setGeometry(QRectF(20, y, width, 50).toRect());
    return button;
}

void NotifyDetailViewController::checkDetailTapped()
{
    // The page hands itself to the action, so the opener can navigate from it. With no action set
    // a tap does nothing.
    if (m_checkDetailAction)
        m_checkDetailAction(this);
}

void NotifyDetailViewController::feedbackTapped()
{
    if (!LoginManager::checkLoggedInOrAsk())
        return;
    FeedbackRoutes::shared().openFeedbackForm(this);
}
