/*
 * Draws the detail's location card: start, destination, type tags and one line per gather site
 * with a navigate button. setActivityInfo fills the fixed labels, creatGatherSiteLabels rebuilds
 * the site rows, and setupLayout applies frames that KRActivityInfoLayout has worked out, so texts
 * and rows must be in place before the layout step. Row 0 is permanent and later rows are made
 * anew for each record. A tap on a navigate button is passed on to the registered action in a
 * later turn of the event loop. The tag view's painting is here as well.
 */
#include "Outings/Screens/DetailViews/QXOutingLocationCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Screens/DetailViews/KRActivityInfoLayout.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace {

QString locationLabelCss(PaletteRole role)
{
    return QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role));
}

QLabel *locationLabel(QWidget *parent, const QFont &font, PaletteRole role, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // Places and addresses are shown as they are written; plain text keeps a name containing angle
    // brackets from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(locationLabelCss(role));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

void OutingDetailLocationTagView::setTags(const QStringList &tags)
{
    m_tags = tags;
    update();
}

void OutingDetailLocationTagView::setTagsFrame(const QList<QRectF> &frames)
{
    m_tagsFrame = frames;
    update();
}

void OutingDetailLocationTagView::paintEvent(QPaintEvent *)
{
    if (m_tags.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green = Palette::color(PaletteRole::Brand);
    QColor fill = green;
    fill.setAlphaF(0.3f);
    p.setFont(KRActivityInfoLayout::tagFont());
    // Tags and frames arrive through separate setters, so their counts can differ for a while; the
    // loop stops at the shorter list.
    for (qsizetype i = 0; i < m_tags.size() && i < m_tagsFrame.size(); ++i) {
        const QRectF frame = m_tagsFrame.at(i);
        QPainterPath pill;
        // A radius of half the height makes the ends round: a frame 18 high gets corners of 9.
        pill.addRoundedRect(frame, frame.height() / 2, frame.height() / 2);
        p.fillPath(pill, fill);
        p.setPen(green);
        p.drawText(QRectF(frame.x() + 4, frame.y(), frame.width() - 4, frame.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m_tags.at(i));
    }
}

QXOutingLocationCell::QXOutingLocationCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QXOutingBaseCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    // The row draws its own bordered card from the layout's height.
    auto *card = new platform::ImageView(this);
    // The selector names this one object so that the border and white fill apply to the card
    // alone.
    card->setObjectName(QStringLiteral("outingLocationCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#outingLocationCard { background: white; border: 1px solid %1; border-radius: 4px; }")
                            .arg(Palette::css(PaletteRole::Brand)));
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The card is a sibling of the labels, not their parent, so it has to sit at the bottom of the
    // stack to stay behind them.
    card->lower();
    m_card = card;

    const QFont caption = KitStyle::font(FontRole::Body);
    const QFont place = KRActivityInfoLayout::placeFont();
    m_promptFromLabel = locationLabel(this, caption, PaletteRole::SecondaryTextGrey, KRLocalizedString(QStringLiteral("出发地:")));
    m_promptToLabel = locationLabel(this, caption, PaletteRole::SecondaryTextGrey, KRLocalizedString(QStringLiteral("目的地:")));
    m_fromLabel = locationLabel(this, place, PaletteRole::Text);
    m_toLabel = locationLabel(this, place, PaletteRole::Text);
    m_toLabel->setWordWrap(true);
    m_tagView = new OutingDetailLocationTagView(this);
    m_tagView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_promptLocationLabel = locationLabel(this, caption, PaletteRole::SecondaryTextGrey);
    m_locationLabel = locationLabel(this, place, PaletteRole::Brand);
    m_locationLabel->setWordWrap(true);
    // The first row's prompt, label and button must all exist before creatGatherSiteLabels, which
    // puts them in its lists as row 0.
    m_navigateButton = makeNaviButton(0);
    creatGatherSiteLabels();
}

QString QXOutingLocationCell::togatherPlaceTimeStringForActivity(const KRActivityBaseInfo &activityInfo,
                                                                 const KRActivityGatherSite &site)
{
    QString text;
    // The name is used only for source 0, while the time is added for any source; a time of 0
    // means none. A site "North Gate" with the time text 08:30 gives "North Gate(08:30)", or just
    // "(08:30)" for another source.
    if (!site.name.isEmpty() && activityInfo.source == 0)
        text += site.name;
    // A clock time of the outing's zone, as the publisher picked it, wherever the phone is.
    const QString time = site.time != 0 ? OutingGatherTime::text(site.time) : QString();
    if (!time.isEmpty())
        text += QStringLiteral("(%1)").arg(time);
    return text;
}

void QXOutingLocationCell::setActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    // The base class goes first, because creatGatherSiteLabels and setupLayout read the record
    // back through activityInfo().
    QXOutingBaseCell::setActivityInfo(activityInfo);
    m_fromLabel->setText(activityInfo ? KRActivityInfoLayout::shownStartAddress(activityInfo->startAddress) : QString());
    m_toLabel->setText(activityInfo ? activityInfo->destination : QString());
    m_tagView->setTags(activityInfo ? KRActivityInfoLayout::shownTypeNames(*activityInfo) : QStringList());
    creatGatherSiteLabels();
    setupLayout();
}

// Both parts are needed: with a null target or an empty action, taps are dropped in tapNaviButton.
void QXOutingLocationCell::setNavigateTarget(QObject *target, NavigateAction action)
{
    m_target = target;
    m_action = std::move(action);
}

QPushButton *QXOutingLocationCell::makeNaviButton(int tag)
{
    auto *button = new QPushButton(this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    const QImage image = KRActivityInfoLayout::navigateImage();
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    // The icon is sized in device-independent units, so an image of 40 pixels at a ratio of 2 is
    // drawn 20 wide.
    button->setIconSize(image.deviceIndependentSize().toSize());
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The tag is the site's index in gatherSites, and buttonTag reads it back, so an action given
    // the button can tell which site was tapped.
    button->setProperty("tag", tag);
    connect(button, &QAbstractButton::clicked, this, [this, button] { tapNaviButton(button); });
    return button;
}

int QXOutingLocationCell::buttonTag(const QAbstractButton *button)
{
    // Null gives -1, which no row uses, as the tags start at 0.
    return button ? button->property("tag").toInt() : -1;
}

void QXOutingLocationCell::creatGatherSiteLabels()
{
    // Only the first row is kept; the rows made for an earlier record go.
    const auto drop = [](QWidget *view) {
        // Deletion waits for the event loop, so a button is not destroyed while its own click may
        // still be running. Hiding it at once keeps the old row from showing through the new one
        // until then.
        view->hide();
        view->deleteLater();
    };
    for (QLabel *label : std::as_const(m_gatherTitleLabels))
        if (label != m_promptLocationLabel)
            drop(label);
    for (QLabel *label : std::as_const(m_gatherLabels))
        if (label != m_locationLabel)
            drop(label);
    for (QPushButton *button : std::as_const(m_gatherLabelsNaviButtons))
        if (button != m_navigateButton)
            drop(button);
    m_gatherTitleLabels = {m_promptLocationLabel};
    m_gatherLabels = {m_locationLabel};
    m_gatherLabelsNaviButtons = {m_navigateButton};

    const KRActivityInfoPtr &outing = activityInfo();
    // Without a record the list is empty, so siteText, which dereferences the record, is never
    // called in that case.
    const QList<KRActivityGatherSitePtr> sites = outing ? outing->gatherSites : QList<KRActivityGatherSitePtr>();
    const auto siteText = [&](qsizetype i) {
        const KRActivityGatherSitePtr &site = sites.at(i);
        // A null site yields an empty text but keeps its row, so row numbers and button tags still
        // match the indexes in gatherSites.
        return site ? togatherPlaceTimeStringForActivity(*outing, *site) : QString();
    };
    m_promptLocationLabel->setText(KRLocalizedString(QStringLiteral("集合点1:")));
    m_locationLabel->setText(sites.isEmpty() ? QString() : siteText(0));
    m_navigateButton->setProperty("tag", 0);

    // Row 0 was refilled above, so this starts at 1: the second site is titled with the number 2
    // while its button has tag 1.
    for (qsizetype i = 1; i < sites.size(); ++i) {
        QLabel *title = locationLabel(this, m_promptLocationLabel->font(), PaletteRole::SecondaryTextGrey,
                                  KRLocalizedString(QStringLiteral("集合点%ld:")).replace(QStringLiteral("%ld"), QString::number(i + 1)));
        QLabel *text = locationLabel(this, m_locationLabel->font(), PaletteRole::Brand, siteText(i));
        text->setWordWrap(true);
        QPushButton *button = makeNaviButton(int(i));
        button->setVisible(outing->source == 0);
        // Widgets added to a cell that is already on screen stay hidden until they are shown.
        title->show();
        text->show();
        m_gatherTitleLabels.append(title);
        m_gatherLabels.append(text);
        m_gatherLabelsNaviButtons.append(button);
    }
}

void QXOutingLocationCell::setupLayout()
{
    const KRActivityInfoLayoutPtr layout = KRActivityInfoLayout::layoutOf(activityInfo());
    // The width is taken from m_layoutWidth when that is positive, then from the layout, and last
    // from the cell itself. The local variable hides the method's name, hence this->width().
    const double width = m_layoutWidth > 0 ? m_layoutWidth : (layout ? layout->screenWidth() : double(this->width()));
    if (!layout) {
        // With no layout the card follows the cell's own height, and the lower bound keeps a cell
        // under 15 high from giving a negative one.
        m_card->setGeometry(QRectF(5, 10, width - 10, std::max(0, height() - 15)).toRect());
        return;
    }
    // A width of 375 and a content height of 200 give a card from 5 to 370 across and 10 to 195
    // down, leaving 5 points free below.
    m_card->setGeometry(QRectF(5, 10, width - 10, layout->contentHeight() - 15).toRect());
    m_promptFromLabel->setGeometry(layout->promptFromFrame().toRect());
    m_promptToLabel->setGeometry(layout->promptToFrame().toRect());
    // toAlignedRect takes the smallest whole rectangle around the frame, where toRect rounds: from
    // y 0, a text height of 20.4 becomes 21 instead of 20, so the last line is not clipped.
    m_fromLabel->setGeometry(layout->fromFrame().toAlignedRect());
    m_toLabel->setGeometry(layout->toFrame().toAlignedRect());
    m_tagView->setGeometry(layout->tagFrame().toAlignedRect());
    m_tagView->setTagsFrame(layout->tagsFrame());
    const QList<QRectF> prompts = layout->promptLocationFrames();
    const QList<QRectF> texts = layout->locationFrames();
    const QList<QRectF> buttons = layout->navigateFrames();
    for (qsizetype i = 0; i < m_gatherTitleLabels.size(); ++i) {
        // Only the prompts are checked against the row number, so the layout has to supply texts
        // and buttons in the same count.
        if (i < prompts.size()) {
            m_gatherTitleLabels.at(i)->setGeometry(prompts.at(i).toRect());
            m_gatherLabels.at(i)->setGeometry(texts.at(i).toAlignedRect());
            m_gatherLabelsNaviButtons.at(i)->setGeometry(buttons.at(i).toRect());
        }
        // An outing without gather sites shows no empty first row.
        const bool shown = i < prompts.size();
        m_gatherTitleLabels.at(i)->setVisible(shown);
        m_gatherLabels.at(i)->setVisible(shown);
        // The first row's button is shown for any source, the later ones only for source 0, the
        // same test creatGatherSiteLabels makes.
        m_gatherLabelsNaviButtons.at(i)->setVisible(shown && (i == 0 || activityInfo()->source == 0));
    }
    m_tagView->update();
}

void QXOutingLocationCell::tapNaviButton(QAbstractButton *button)
{
    if (!m_target || !m_action)
        return;
    QPointer<QAbstractButton> tapped(button);
    // The action runs after the click handler has returned, so it may rebuild the rows. Having the
    // target as context cancels the call if that object is destroyed first. The cell and the
    // button can also go in the meantime, so guard is tested before any member is read, and the
    // target and action are those set at that later moment.
    QTimer::singleShot(0, m_target.data(), [this, tapped, guard = QPointer<QXOutingLocationCell>(this)] {
        if (guard && m_target && m_action && tapped)
            m_action(tapped.data());
    });
}

void QXOutingLocationCell::resizeEvent(QResizeEvent *event)
{
    QXOutingBaseCell::resizeEvent(event);
    setupLayout();
}
