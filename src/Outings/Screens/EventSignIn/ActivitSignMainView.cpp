/*
 * Draws the sign-in progress card and turns it into a picture for saving or sharing. The caller
 * sizes the card with the static height calculation, names the bundle, which builds the child
 * views once, and then fills in nodes, index, title and group. Setters store their value first and
 * touch a view only when it exists, so text and nodes may also arrive before the build. Layout
 * depends on the wrapped title's height, so a new title or size places the children again. Save
 * hands the picture to the photo library, while share hands it to the delegate.
 */
#include "Outings/Screens/EventSignIn/ActivitSignMainView.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Window.h"
#include "Outings/Screens/EventSignIn/ActivitySignTableView.h"
#include "Outings/Screens/EventSignIn/SignCardButton.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace {
constexpr double kCardMargin = 20;
constexpr double kCardTitleTop = 24;
constexpr double kCardButtonHeight = 40;
constexpr double kCardFixedHeight = 181;
constexpr double kCardReachableSaving = 20;

// The rows a screen of that height shows before the list scrolls.
int cardVisibleRows(double screenHeight)
{
    // The limits are inclusive: 480 gives 3 rows, 481 to 568 give 4, and anything taller gives 5.
    if (screenHeight <= 480)
        return 3;
    if (screenHeight <= 568)
        return 4;
    return 5;
}

// The 20 matches the width the presenter leaves free beside the card, so a 375-wide screen gives
// 375 - 20 - 40 = 315. Height calculation and layout both measure the title at this width; if the
// card's width changes, change it here too.
double cardTitleWidth()
{
    return platform::screenSize().width() - 20 - 2 * kCardMargin;
}

double cardTitleHeight(const QString &title)
{
    // The font must stay the one the title label uses, or the measured height no longer fits the
    // drawn text. The 1000 only gives the wrapped text room to grow downwards.
    const QFontMetricsF metrics(KitStyle::boldFont(FontRole::Figure));
    return metrics.boundingRect(QRectF(0, 0, cardTitleWidth(), 1000), Qt::TextWordWrap, title).height();
}
} // namespace

ActivitSignMainView::ActivitSignMainView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    // Leaves the area outside the painted rounded corners see-through.
    setAttribute(Qt::WA_TranslucentBackground);
}

ActivitSignMainView::~ActivitSignMainView() = default;

double ActivitSignMainView::heightForItemCount(int count, const QString &title)
{
    // A negative count becomes 0 rows, and a long route stops at the screen's limit. With 7 nodes
    // on a 568-high screen, 4 rows give 4 * 44 + 181 = 357 plus the title, or 337 plus the title
    // with a network.
    const int rows = std::min(std::max(count, 0), cardVisibleRows(platform::screenSize().height()));
    double height = rows * kNodeRowHeight + cardTitleHeight(title) + kCardFixedHeight;
    // The network is read at this moment only; a card already sized keeps its height when the
    // connection changes.
    if (InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable)
        height -= kCardReachableSaving;
    return height;
}

void ActivitSignMainView::setBundleResourceName(const QString &name)
{
    m_bundleName = name;
    // The table pointer doubles as the mark that the views exist, so a second call changes the
    // name but builds nothing twice.
    if (!m_tableView)
        buildViews();
}

void ActivitSignMainView::buildViews()
{
    const QColor ink = OutingsStyle::emoticonFeatures();
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFont(KitStyle::boldFont(FontRole::Figure));
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(ink.name()));
    m_groupLabel = new QLabel(this);
    m_groupLabel->setFont(KitStyle::font(FontRole::Body));
    m_groupLabel->setAlignment(Qt::AlignCenter);
    m_groupLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(ink.name()));
    m_tableView = new ActivitySignTableView(this);

    m_closeButton = new KRButton(this);
    m_closeButton->setImage(Icons::image(IconId::Close, 22, OutingsStyle::emoticonFeatures()), KRButton::Normal);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { hideView(true, {}); });

    auto makeButton = [this, &ink](const char *title) {
        return new SignCardButton(KRLocalizedString(QString::fromUtf8(title)), ink, 5, this);
    };
    m_saveButton = makeButton("保存");
    m_shareButton = makeButton("分享");
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { saveButtonClick(); });
    connect(m_shareButton, &QAbstractButton::clicked, this, [this] { shareButtonClick(); });

    // Values set before the build reach their views here. The current index is not among them, so
    // it has to be set after the build for the list to scroll.
    m_titleLabel->setText(m_activityTitle);
    m_groupLabel->setText(m_activityGroupName);
    m_tableView->setSignNodes(m_signNodes);
    layoutViews();
}

void ActivitSignMainView::setSignNodes(const QList<SignNodeModelPtr> &nodes)
{
    m_signNodes = nodes;
    if (m_tableView)
        m_tableView->setSignNodes(nodes);
}

void ActivitSignMainView::setCurrentIndex(quint64 index)
{
    m_currentIndex = index;
    if (m_tableView) {
        m_tableView->reloadData();
        // The unset index is the largest quint64, so this one test rejects it as well as an index
        // past the end. Nodes must therefore be set before the index.
        if (index < quint64(m_signNodes.size()))
            m_tableView->scrollToRowAtIndexPath({0, int(index)}, platform::TableView::ScrollPosition::Middle, false);
    }
}

void ActivitSignMainView::setActivityTitle(const QString &title)
{
    m_activityTitle = title;
    if (m_titleLabel) {
        m_titleLabel->setText(title);
        // A title that wraps to more lines pushes the group and list down; the group label has a
        // fixed height and needs no new layout.
        layoutViews();
    }
}

void ActivitSignMainView::setActivityGroupName(const QString &name)
{
    m_activityGroupName = name;
    if (m_groupLabel)
        m_groupLabel->setText(name);
}

void ActivitSignMainView::hideView(bool animated, std::function<void()> completionBlock)
{
    if (m_saveButton)
        m_saveButton->hide();
    if (m_shareButton)
        m_shareButton->hide();
    // The popup may be several levels up, so the whole parent chain is searched. The block then
    // runs from the popup's hide callback, not before.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *popup = qobject_cast<QXPopupView *>(up)) {
            popup->hideWithAnimated(animated, [completionBlock](bool) {
                if (completionBlock)
                    completionBlock();
            });
            return;
        }
    }
    // Outside a popup there is nothing to animate: the card hides and the block runs at once.
    hide();
    if (completionBlock)
        completionBlock();
}

QImage ActivitSignMainView::contentImage()
{
    // The picture leaves out the buttons: it is what was achieved, not the card's controls.
    QList<QWidget *> controls{m_closeButton, m_saveButton, m_shareButton};
    QList<bool> shown;
    for (QWidget *control : controls) {
        // Each button's state is noted before hiding, so one that was already hidden stays hidden
        // after the grab.
        shown.append(control && control->isVisible());
        if (control)
            control->setVisible(false);
    }
    const QImage image = grab().toImage();
    for (qsizetype i = 0; i < controls.size(); ++i)
        if (controls[i])
            controls[i]->setVisible(shown[i]);
    return image;
}

void ActivitSignMainView::saveButtonClick()
{
    if (!SystemAuthorizationHelper::hasAuthoredForPhotoLibrary()) {
        UIAlertViewUtility::showMsg(KRLocalizedString(
            QStringLiteral("请在iPhone的“设置-隐私-照片”选项中，允许维克萨途岚宝访问你的手机相册")));
        return;
    }
    const QImage image = contentImage();
    // The save can finish after the card has been closed; the guarded pointer then drops the
    // message instead of using a deleted widget.
    QPointer<ActivitSignMainView> self(this);
    auto report = [self](bool saved) {
        if (!self)
            return;
        ViewProgress::showMessageWithStatus(self, KRLocalizedString(saved ? QStringLiteral("保存成功") : QStringLiteral("保存失败")),
                                            saved ? MessageStatus::Success : MessageStatus::Failed);
    };
    platform::PhotoLibrary::saveImage(image, [report](const platform::PhotoAsset &, const QString &error) {
        report(error.isEmpty());
    });
}

void ActivitSignMainView::shareButtonClick()
{
    if (m_delegate)
        m_delegate->willShareWithImage(this, contentImage());
}

void ActivitSignMainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can come before the views are built, and the layout uses the children without
    // testing them.
    if (m_tableView)
        layoutViews();
}

// Stacks title, group and list from the top and fixes the buttons to the bottom; the list takes
// what is left. With a title 30 high and a card 400 high, the group starts at 62, the list at 90
// and the buttons at 340, so the list gets 340 - 12 - 90 = 238.
void ActivitSignMainView::layoutViews()
{
    const double w = width();
    const double titleH = cardTitleHeight(m_activityTitle);
    m_closeButton->setGeometry(int(w - 40), 4, 36, 36);
    m_titleLabel->setGeometry(int(kCardMargin), int(kCardTitleTop), int(w - 2 * kCardMargin), int(titleH + 2));
    const double groupTop = kCardTitleTop + titleH + 8;
    m_groupLabel->setGeometry(int(kCardMargin), int(groupTop), int(w - 2 * kCardMargin), 20);
    const double buttonTop = height() - 20 - kCardButtonHeight;
    const double listTop = groupTop + 28;
    // On a card too short for its parts the list shrinks to zero rather than getting a negative
    // height.
    m_tableView->setGeometry(int(kCardMargin / 2), int(listTop), int(w - kCardMargin), int(std::max(0.0, buttonTop - 12 - listTop)));
    // Three margins are shared out: left, between and right. A 355-wide card gives (355 - 60) / 2
    // = 147.5 for each button, cut to 147 when placed.
    const double buttonWidth = (w - 3 * kCardMargin) / 2;
    m_saveButton->setGeometry(int(kCardMargin), int(buttonTop), int(buttonWidth), int(kCardButtonHeight));
    m_shareButton->setGeometry(int(2 * kCardMargin + buttonWidth), int(buttonTop), int(buttonWidth), int(kCardButtonHeight));
}

void ActivitSignMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, QColor(Qt::white));
    // The route line down the node list's left edge.
    if (m_tableView) {
        painter.setPen(QPen(OutingsStyle::emoticonFeatures(), 1, Qt::DashLine));
        // Taken from the list's real geometry, so the line follows each layout; the list starts at
        // 10, which puts the line at 6.
        const QRect list = m_tableView->geometry();
        painter.drawLine(QPointF(list.left() - 4, list.top()), QPointF(list.left() - 4, list.bottom()));
    }
}
