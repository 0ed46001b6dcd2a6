/*
 * Lays out what chat rows have in common: bubble, sender's head and name, time, script line,
 * distance and status mark. setMessage measures the content, then places the bubble, and the other
 * views take their positions from the bubble or the head, so that order matters. Views are created
 * when first needed and reused as the row changes messages. Subclasses put their content in the
 * bubble and then call updateMessageStatus. Mouse events on the bubble or the content are routed
 * through one event filter to the bubble, which reports to the delegate.
 */
#include "Messaging/Screens/Chat/Cells/MessageCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/RichText/EmoticonTextRun.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Controls/Icons/Icons.h"
#include "Messaging/Screens/Chat/Cells/ChatCellDrawings.h"
#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/DistanceIndicator.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Messaging/Screens/MessagingStyle.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// On the left the head starts at 5, so a side 10 less than the reserved column leaves 5 points
// before the bubble too.
constexpr double kHeadSide = MessageCell::kHeadOccupyWidth - 10;
constexpr double kIndicatorSide = 22;
constexpr double kIndicatorGap = 16;
constexpr double kSenderNameMaxWidth = 160;

void place(QWidget *view, const QRectF &frame)
{
    view->setGeometry(frame.toRect());
}

bool isInside(const QWidget *view, const QWidget *container)
{
    // isAncestorOf doesn't count a widget as its own ancestor, hence the separate comparison. A
    // null on either side gives false, which covers rows without a content view.
    return view && container && (view == container || container->isAncestorOf(view));
}

bool isTouchEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove
           || type == QEvent::MouseButtonRelease;
}

// Measures text within the given room, using the message's font and no document margin. Both
// results are rounded up, since a width cut by a fraction could push the last word to a new line:
// an ideal width of 83.2 in a room of 200 becomes 84.
QSizeF textContentSize(const KorvaIMMessage &message, double width, double height)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(messageCellFont(message));
    // Emoticons are measured by the room a stand-in text takes, as the text view draws them
    // one line high.
    document.setPlainText(EmoticonTextRun::analyzeTextForCalSpace(message.displayString()));
    document.setTextWidth(width);
    const double w = std::min(width, std::ceil(document.idealWidth()));
    const double h = std::min(height, std::ceil(document.size().height()));
    return QSizeF(w, h);
}

} // namespace

// textContentSize measures with this font, so text drawn with another one may not fit the bubble
// made for it.
QFont messageCellFont(const KorvaIMMessage &message)
{
    if (message.messageHeader().messageType == 0)
        return KitStyle::font(FontRole::Headline);
    if (message.isNotificationKindMessage())
        return KitStyle::font(FontRole::Caption);
    return KitStyle::font(FontRole::Body);
}

MessageCell::MessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_cellStyle(cellStyle)
    , m_sizeConstraint(sizeLimit)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

MessageCell::~MessageCell() = default;

quint8 MessageCell::bubbleSide() const
{
    // 1 means the bubble stands on the right, which needs both cell style 0 and direction 0.
    // Everything else, a row without a message included, counts as left.
    return m_cellStyle == 0 && m_message && m_message->direction() == 0 ? 1 : 0;
}

QPointF MessageCell::originalOfMessageContentViewInBubble() const
{
    QPointF origin = contentOriginalCoordinate();
    if (bubbleSide() == 0)
        origin.rx() += bubbleArrowWidth(); // the pointer is on the left
    return origin;
}

// Text and notices are measured, while the other types get set sizes cut down to the constraint.
// Negative limits are first raised to 0, so they can't produce a negative size.
QSizeF MessageCell::contentSizeForMessage(const KorvaIMMessage &message, const QSizeF &constraint, quint8 style)
{
    const double W = std::max(0.0, constraint.width());
    const double H = std::max(0.0, constraint.height());
    const quint16 type = message.messageHeader().messageType;
    if (type == 0 || message.isNotificationKindMessage())
        return textContentSize(message, W, H);
    switch (type) {
    case 1: {
        const double side = std::min({180.0, W, H});
        return QSizeF(side, side);
    }
    case 2:
        return QSizeF(std::min(W, 320.0), std::min(70.0, H));
    case 4: {
        const auto file = message.file();
        // A missing file gets type -1 and ends in the plain square at the bottom of this case.
        const qint32 fileType = file ? file->fileType : -1;
        if (fileType == MessageSubFile::kVoice) {
            // With W at 300, V is 158, and a recording of 10500 ms counts as 10 s: 40 + 118 * 10 /
            // 40 gives a width of 69.5.
            const double V = std::min(W, 158.0);
            const quint32 d = file->duration;
            // Grows in whole seconds, from 40 points at 0 s to V at 40 s.
            const double width = d < 40000 ? 40 + (V - 40) * std::floor(d / 1000.0) / 40 : V;
            return QSizeF(width, std::min(20.0, H));
        }
        if (file && file->isImageFile()) {
            const double I = std::min(W, 140.0);
            // Sides below 11 are taken as not measured and give a square, which also avoids
            // dividing by a zero width. With room enough, a picture of 400 by 300 becomes 140 by
            // 105; a very tall one is cut at H.
            const bool measured = file->imageWidth >= 11 && file->imageHeight >= 11;
            const double h = measured ? I * double(file->imageHeight) / double(file->imageWidth) : I;
            return QSizeF(I, std::min(h, H));
        }
        if (fileType == MessageSubFile::kTrack)
            return QSizeF(std::min(W, 320.0), std::min(70.0, H));
        const double side = std::min({W, H, 100.0});
        return QSizeF(side, side);
    }
    case 5:
        return QSizeF(std::min(W, 230.0), std::min(86.0, H));
    case 6:
        return QSizeF(style == 1 ? std::max(0.0, W - 44) : W, std::min(63.0, H));
    default:
        return QSizeF(W, std::min(63.0, H));
    }
}

bool MessageCell::shouldDownloadFileForMessage() const
{
    if (!m_message)
        return false;
    const auto file = m_message->file();
    if (!file)
        return false;
    // A finished message counts as well when its local path is empty. One that is waiting,
    // downloading or failed is not queued again merely because its row is set once more.
    const qint8 state = m_message->goingStatus();
    return state == KorvaIMMessage::NotDownloaded || (state == KorvaIMMessage::Done && file->localFilePath().isEmpty());
}

// Each step uses what the one before it left: the size shapes the bubble, the bubble's position
// sets the head, and the script line hangs below the bubble. The status mark isn't placed here, so
// overrides call updateMessageStatus after adding their content.
void MessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    m_message = message;
    if (!message) {
        clear();
        return;
    }
    if (shouldDownloadFileForMessage())
        MessageHandler::sharedInstance().addFileDownloadForMessage(message);
    m_size = contentSizeForMessage(*message, m_sizeConstraint, m_cellStyle);
    // The bubble starts at 18, or at 42 when the time needs its line above.
    m_bubbleOrY = 18 + (m_showTimeOnTop ? 24 : 0);
    composeBubble();
    refreshSenderHeadView();
    showTime();
    showScript();
}

void MessageCell::clear()
{
    // The views are hidden and kept for the next message, since this runs when a reused row is
    // given none. Some may not have been created yet, hence the null test.
    for (QWidget *view : std::initializer_list<QWidget *>{m_bubble, m_headBtn, m_timeLabel, m_nameLabel, m_spinner,
                                                          m_failedButton, m_distanceIndicator})
        if (view)
            view->hide();
    if (m_spinner)
        m_spinner->stopAnimating();
    delete m_scrLabel;
}

void MessageCell::composeBubble()
{
    if (!m_bubble) {
        m_bubble = new MessageBubbleButton(contentView());
        // Connected once, when the bubble is created. The handler reads m_message at the time of
        // the click, so a reused row reports the message it shows then.
        connect(m_bubble, &QAbstractButton::clicked, this, [this] {
            if (m_delegate && m_message)
                m_delegate->didTappedMessageBubble(this, m_message, m_bubble);
        });
        auto *press = new platform::LongPressGestureRecognizer(m_bubble);
        press->setMinimumPressDuration(0.5);
        press->setAction([this](platform::GestureRecognizer &recognizer) {
            if (recognizer.state() == platform::GestureRecognizer::State::Began && m_delegate)
                m_delegate->didLongPressOnmessageCell(this);
        });
        routeTouches(m_bubble);
    }
    m_bubble->show();
    const double a = bubbleArrowWidth();
    const QPointF inset = contentOriginalCoordinate();
    const bool right = bubbleSide() == 1;
    // The inset counts on both sides and the pointer once. Content 180 wide with an inset of 2
    // needs 184 plus the pointer's width on the left, and 1.5 less on the right.
    const double width = m_size.width() + 2 * inset.x() + a - (right ? 1.5 : 0);
    const double height = std::max(kMinimumBubbleHeight, m_size.height() + 2 * inset.y());
    // The bubble paints its colour beneath the picture, so any colour or radius set on it earlier
    // is cleared here.
    m_bubble->setBackgroundColor(Qt::transparent);
    m_bubble->setCornerRadius(0);
    if (right) {
        place(m_bubble, QRectF(this->width() - width - kHeadOccupyWidth, m_bubbleOrY, width, height));
        m_bubble->setBackgroundImage(
            chat_cell_drawings::stretchableBubble(IconId::ChatBubbleMine, 18, 22));
    } else {
        const qint64 me = AccountManager::loggedInUid();
        // Without the test for 0, an own id of 0 would equal an atUserId of 0 and the row would be
        // drawn as a mention.
        const bool mentionsMe = me != 0 && m_message->atUserId() == me;
        place(m_bubble, QRectF(kHeadOccupyWidth, m_bubbleOrY, width, height));
        m_bubble->setBackgroundImage(chat_cell_drawings::stretchableBubble(
            mentionsMe ? IconId::ChatBubbleAtMe : IconId::ChatBubbleOthers, 23, 22));
    }
}

void MessageCell::refreshSenderHeadView()
{
    if (!m_headBtn) {
        m_headBtn = new KorvaIMProfileButton(QRectF(), 1, contentView());
        connect(m_headBtn, &QAbstractButton::clicked, this, [this] {
            if (m_delegate)
                m_delegate->didTappedUserHead(this, m_headBtn->profileInfo());
        });
        auto *press = new platform::LongPressGestureRecognizer(m_headBtn);
        press->setAction([this](platform::GestureRecognizer &recognizer) {
            if (recognizer.state() == platform::GestureRecognizer::State::Began && m_delegate)
                m_delegate->didLongpressUserHead(this, m_headBtn->profileInfo());
        });
    }
    const double x = bubbleSide() == 1 ? width() - 43 : 5;
    m_headBtn->setFrame(QRectF(x, m_bubble->y() - 8, kHeadSide, kHeadSide));

    // A sender already attached to the message is shown at once. Otherwise a placeholder stands in
    // until the lookup answers.
    const qint64 senderId = m_message->messageHeader().senderID;
    if (const KorvaIMBaseUserInfoPtr sender = m_message->sender()) {
        showSender(sender, sender->gender());
        return;
    }
    // System notices (negative senders) and an empty id have nobody to look up.
    if (senderId <= 0) {
        showSender(nullptr, 0);
        return;
    }
    // The lookup may answer after the row is gone, so the callback holds a guarded pointer that
    // turns null when the cell is destroyed.
    QPointer<MessageCell> self(this);
    const auto placeholder = KorvaIMUserInfo::TempUserInfoWithID(senderId, [self](const KorvaIMUserInfoPtr &user) {
        // A row reused for another sender meanwhile keeps what it shows.
        if (!self || !user || !self->m_message || self->m_message->messageHeader().senderID != user->uid)
            return;
        self->showSender(user, user->gender());
        // The name label took its text from the placeholder's profile, so it has to be filled and
        // placed again, and the distance beside it moves along.
        self->setDisplaySenderName(self->m_displaySenderName);
    });
    showSender(placeholder, 0);
}

void MessageCell::showSender(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user, qint64 gender)
{
    m_headBtn->setProfileInfo(user);
    m_headBtn->setGender(gender);
}

void MessageCell::setDisplaySenderName(bool display)
{
    m_displaySenderName = display;
    placeSenderName();
}

// Places the head, then the name, then the distance, as each is positioned from the one before. It
// can be called repeatedly, and leaves the head alone when there is nothing to place by.
void MessageCell::placeSenderName()
{
    if (!m_headBtn || !m_bubble || !m_message || m_headBtn->isHidden()) {
        if (m_nameLabel)
            m_nameLabel->hide();
        return;
    }
    if (!m_displaySenderName) {
        m_headBtn->move(m_headBtn->x(), m_bubble->y() - 8);
        if (m_nameLabel)
            m_nameLabel->hide();
        placeDistance();
        return;
    }
    if (!m_nameLabel) {
        m_nameLabel = new QLabel(contentView());
        m_nameLabel->setTextFormat(Qt::PlainText); // a name the peer chose, shown as typed
        m_nameLabel->setFont(KitStyle::font(FontRole::Footnote));
        m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = m_nameLabel->palette();
        palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryTextGrey));
        m_nameLabel->setPalette(palette);
    }
    // The head rises from 8 to 14 points above the bubble. The name shares its top and is 12 high,
    // so it ends 2 points above the bubble.
    m_headBtn->move(m_headBtn->x(), m_bubble->y() - 14);
    const auto profile = m_headBtn->profileInfo();
    const QString name = profile ? profile->displayName() : QString();
    m_nameLabel->setText(name);
    // A name 200 points wide gets a label of 160. On the right the label's end stays 5 points
    // before the head, so longer names grow to the left.
    const double width = std::min(kSenderNameMaxWidth, std::ceil(TextSizing::widthWithFont(name, m_nameLabel->font())));
    if (bubbleSide() == 1) {
        m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(m_nameLabel, QRectF(m_headBtn->x() - 5 - width, m_headBtn->y(), width, 12));
    } else {
        m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place(m_nameLabel, QRectF(m_bubble->x(), m_headBtn->y(), width, 12));
    }
    m_nameLabel->show();
    placeDistance();
}

void MessageCell::showTime()
{
    if (!m_showTimeOnTop) {
        if (m_timeLabel)
            m_timeLabel->hide();
        return;
    }
    if (!m_timeLabel)
        m_timeLabel = new ChatPanelLabel(MessagingStyle::shadowFaint(), 3, 11.5, contentView());
    m_timeLabel->setText(DateUtility::referencedDateDescription(m_message->messageHeader().time));
    const QSizeF text = TextSizing::adaptiveLabelSingleLineSizeWithFont(m_timeLabel->text(), m_timeLabel->font());
    // The 6 added points give 3 on every side of the text. The panel starts at 6, in the room that
    // setMessage leaves by lowering the bubble.
    const QSizeF size(std::ceil(text.width()) + 6, std::ceil(text.height()) + 6);
    place(m_timeLabel, QRectF((width() - size.width()) / 2, 6, size.width(), size.height()));
    m_timeLabel->show();
}

void MessageCell::showScript()
{
    if (!m_script) {
        delete m_scrLabel;
        return;
    }
    if (!m_scrLabel)
        m_scrLabel = new ChatPanelLabel(Palette::color(PaletteRole::Dimming), 2.5, 11.5, contentView());
    m_scrLabel->setText(*m_script);
    m_scrLabel->show();
    layOutScriptLabel();
}

void MessageCell::layOutScriptLabel()
{
    if (!m_scrLabel || !m_bubble)
        return;
    const QSizeF text = TextSizing::adaptiveLabelSingleLineSizeWithFont(m_scrLabel->text(), m_scrLabel->font());
    const QSizeF size(std::ceil(text.width()) + 8, std::ceil(text.height()) + 3);
    const QRect bubble = m_bubble->geometry();
    // The line keeps 10 points inside the bubble's edge on the side away from the head. The right
    // edge is x plus width, because QRect::right() is one less than that.
    const double x = bubbleSide() == 1 ? bubble.left() + 10 : bubble.x() + bubble.width() - 10 - size.width();
    place(m_scrLabel, QRectF(x, bubble.y() + bubble.height() + 6, size.width(), size.height()));
}

// Shows at most one mark, the spinner or the failure button, and returns it, or null when the
// state needs none. Both are kept between calls, so the same row can go from sending to failed and
// back.
QWidget *MessageCell::updateMessageStatus()
{
    if (!m_message || !m_bubble)
        return nullptr;
    QWidget *shown = nullptr;
    switch (m_message->goingStatus()) {
    case KorvaIMMessage::Sending:
    case KorvaIMMessage::Downloading:
    case KorvaIMMessage::WaitingDownload:
        if (!m_spinner) {
            m_spinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, contentView());
            m_spinner->setHidesWhenStopped(true);
        }
        m_spinner->startAnimating();
        m_spinner->show();
        shown = m_spinner;
        break;
    case KorvaIMMessage::SendFailed:
    case KorvaIMMessage::DownloadFailed:
        if (!m_failedButton) {
            auto *failed = new KRButton(contentView());
            failed->setImage(Icons::image(IconId::Failed, 22), KRButton::Normal);
            connect(failed, &QAbstractButton::clicked, this, [this] {
                if (m_delegate)
                    m_delegate->messageCellDidTappedFailedIndicator(this);
            });
            m_failedButton = failed;
        }
        m_failedButton->show();
        shown = m_failedButton;
        break;
    default:
        break;
    }
    // The mark of the previous state is still there after a change, for example the spinner when
    // sending has just failed, so whichever isn't wanted now is hidden.
    if (m_spinner && shown != m_spinner) {
        m_spinner->stopAnimating();
        m_spinner->hide();
    }
    if (m_failedButton && shown != m_failedButton)
        m_failedButton->hide();
    if (!shown)
        return nullptr;
    const QRect bubble = m_bubble->geometry();
    const double centreY = bubble.y() + bubble.height() / 2.0;
    // For a right-hand bubble starting at 100 the centre is 84 and the mark spans 73 to 95, which
    // leaves a gap of 5. Left-hand rows mirror this beyond the bubble's right edge.
    const double centreX = bubbleSide() == 1 ? bubble.x() - kIndicatorGap : bubble.x() + bubble.width() + kIndicatorGap;
    place(shown, QRectF(centreX - kIndicatorSide / 2, centreY - kIndicatorSide / 2, kIndicatorSide, kIndicatorSide));
    shown->raise();
    return shown;
}

void MessageCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_message || !m_bubble)
        return;
    // Right-hand rows are placed from the row's width, which may have changed since setMessage,
    // while left-hand bubbles keep their x. The head moves before the name, which is placed from
    // it. updateMessageStatus is virtual, so overrides also run at each layout of such a row and
    // must bear repetition.
    if (bubbleSide() == 1) {
        if (m_headBtn)
            m_headBtn->move(int(width() - 43), m_headBtn->y());
        m_bubble->move(int(std::lround(width() - m_bubble->width() - kHeadOccupyWidth)), m_bubble->y());
        updateMessageStatus();
    }
    if (m_timeLabel && !m_timeLabel->isHidden())
        m_timeLabel->move(int(std::lround((width() - m_timeLabel->width()) / 2.0)), m_timeLabel->y());
    layOutScriptLabel();
    if (m_nameLabel && !m_nameLabel->isHidden())
        placeSenderName();
}

// ---- distance

void MessageCell::showDistance(float metres)
{
    if (!m_distanceIndicator) {
        m_distanceIndicator = DistanceIndicator::indicatorWithDistance(metres, contentView());
        connect(m_distanceIndicator, &QAbstractButton::clicked, this, [this] {
            if (m_delegate && m_message)
                m_delegate->didTappedDistance(this, m_message);
        });
    } else {
        m_distanceIndicator->setDistance(metres);
    }
    m_distanceIndicator->show();
    placeDistance();
}

void MessageCell::hideDistance()
{
    if (m_distanceIndicator)
        m_distanceIndicator->hide();
}

void MessageCell::placeDistance()
{
    // isHidden tells whether the indicator itself was hidden. isVisible would also be false while
    // a parent is off screen, and the indicator would then miss its placement.
    if (!m_distanceIndicator || m_distanceIndicator->isHidden() || !m_headBtn || !m_bubble)
        return;
    const QSize size = m_distanceIndicator->sizeHint();
    const bool named = m_nameLabel && !m_nameLabel->isHidden();
    // Beside the name when there is one, else where the name would stand, above the bubble.
    const double centreY = named ? m_nameLabel->geometry().center().y() : m_headBtn->y() + 6;
    double x = 0;
    if (bubbleSide() == 1)
        x = (named ? m_nameLabel->x() : m_headBtn->x()) - 5 - size.width();
    else
        x = named ? m_nameLabel->x() + m_nameLabel->width() + 5 : m_bubble->x();
    m_distanceIndicator->setGeometry(QRectF(x, centreY - size.height() / 2.0, size.width(), size.height()).toRect());
    m_distanceIndicator->raise();
}

// ---- touches

void MessageCell::setMesageContentView(QWidget *view)
{
    // The content view matters for touches: hitTest treats it as part of the bubble, and the
    // filter sees the mouse events sent to it.
    if (m_contentView == view)
        return;
    m_contentView = view;
    if (view)
        routeTouches(view);
}

void MessageCell::routeTouches(QWidget *view)
{
    view->installEventFilter(this);
}

QWidget *MessageCell::hitTest(const QPointF &point) const
{
    if (!rect().contains(point.toPoint()))
        return nullptr;
    // childAt gives the deepest child at the point, which may be a label or picture inside the
    // bubble. Those all resolve to the bubble, a point on no child resolves to the cell, and other
    // views such as the head stand for themselves.
    QWidget *hit = childAt(point.toPoint());
    if (!hit)
        return const_cast<MessageCell *>(this);
    if (isInside(hit, m_bubble) || isInside(hit, m_contentView))
        return m_bubble;
    return hit;
}

bool MessageCell::eventFilter(QObject *watched, QEvent *event)
{
    auto *view = qobject_cast<QWidget *>(watched);
    // The bubble carries this filter too, so a forwarded press comes back here. Without the
    // m_forwarding test it would find the bubble as its own target and clear m_touchTarget, and
    // the moves and release that follow would be lost.
    if (m_forwarding || !view || !isTouchEvent(event->type()))
        return platform::TableViewCell::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const QPointF point = view->mapTo(this, mouse->position().toPoint());
        QWidget *target = hitTest(point);
        // The view under the mouse is already the right receiver, so Qt delivers the event as
        // usual and no redirection is remembered.
        if (!target || target == view) {
            m_touchTarget = nullptr;
            m_touchOrigin = nullptr;
            return false;
        }
        // The target chosen at the press holds until the release, so a drag that leaves the bubble
        // still ends there and the button doesn't stay pressed.
        m_touchTarget = target;
        m_touchOrigin = view;
        forward(event, view, target);
        return true;
    }
    if (!m_touchTarget || m_touchOrigin != view)
        return false;
    // The release clears the members before it is forwarded, so the target is kept in a local. As
    // a guarded pointer it turns null if the widget has been destroyed, and the event is then
    // swallowed.
    QPointer<QWidget> target = m_touchTarget;
    if (event->type() == QEvent::MouseButtonRelease) {
        m_touchTarget = nullptr;
        m_touchOrigin = nullptr;
    }
    if (target)
        forward(event, view, target);
    return true;
}

void MessageCell::forward(QEvent *event, QWidget *from, QWidget *to)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The position is relative to the widget that received the event, so it goes through global
    // coordinates into the target's own. A point at (5, 5) in content placed at (10, 8) of the
    // bubble arrives as (15, 13).
    const QPointF global = from->mapToGlobal(mouse->position());
    QMouseEvent copy(mouse->type(), to->mapFromGlobal(global), mouse->scenePosition(), global, mouse->button(),
                     mouse->buttons(), mouse->modifiers());
    copy.setTimestamp(mouse->timestamp());
    m_forwarding = true;
    // sendEvent returns after the target has handled the event and doesn't take ownership, so a
    // copy on the stack is enough and the flag covers exactly this delivery.
    QApplication::sendEvent(to, &copy);
    m_forwarding = false;
}
