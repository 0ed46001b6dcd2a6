/*
 * Builds the small pieces that outing cards put together: a gradient shade, a shadowed label, a
 * title with an inline picture, and the set-up of an avatar button. The gradient is a widget that
 * repaints itself from its stops, while the rest are free functions that keep no state. Colours
 * come from OutingRowsStyle and pictures from Icons.
 */
#include "Outings/Screens/Rows/OutingCardViews.h"

#include "Controls/Icons/Icons.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Logic/OutingList/OutingListRowLogic.h"
#include "Outings/Screens/Rows/OutingRowsStyle.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace OutingCardViews {

GradientView::GradientView(QList<QPair<double, QColor>> stops, QWidget *parent)
    : QWidget(parent)
    , m_stops(std::move(stops))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The gradient spans the current height, so the stops follow a resize: at a height of 200, a
    // stop at 0.5 lies at 100.
    QLinearGradient shade(0, 0, 0, height());
    for (const auto &stop : m_stops)
        shade.setColorAt(stop.first, stop.second);
    p.fillRect(rect(), shade);
}

QLabel *coverLabel(QWidget *parent, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                             .arg(OutingRowsStyle::onCover().name()));
    auto *shadow = new QGraphicsDropShadowEffect(label);
    shadow->setOffset(1, 1);
    // Without blur the shadow is a sharp copy of the letters, one step right and down.
    shadow->setBlurRadius(0);
    shadow->setColor(OutingRowsStyle::textShadow());
    label->setGraphicsEffect(shadow);
    return label;
}

QString insuranceIconAttributedStringWithText(const QString &text, const QFont &font)
{
    // A font sized in points reports a pixel size of -1, so its rounded point size is used
    // instead. The side is never below 12: a 17 pixel font gives 17, a 10 point font gives 12.
    const int side = std::max(12, font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF())));
    const QImage mark = Icons::image(IconId::DiscoverInsurance, side);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    mark.save(&buffer, "PNG");
    // The picture travels inside the HTML as a data URL, so no file or document resource is
    // needed. Only the text is escaped, as escaping the whole would show the tag as text: "A & B"
    // becomes " A &amp; B". The result must be shown as rich text.
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\" style=\"vertical-align:middle\">")
               .arg(QString::fromLatin1(png.toBase64()))
               .arg(side)
           + QStringLiteral(" %1").arg(text).toHtmlEscaped();
}

void showPublisher(KorvaIMProfileButton *button, const std::shared_ptr<KRActivityMemberBriefInfo> &publisher)
{
    button->setProfileInfo(publisher);
    button->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 30));
    // A null publisher is allowed: it gives an empty address here and gender 0 below.
    button->setImageUrl(publisher ? publisher->avatarUrlWithSpecification(OutingListRowLogic::kAvatarSpec) : QString());
    if (publisher && publisher->memberSource == 1) {
        button->setProfileType(1);
        button->setGender(100); // no gender mark
        // Leaving here keeps the lines below from overwriting the type and gender just set. Both
        // branches set these two, so a reused button keeps neither from its last publisher.
        return;
    }
    button->setProfileType(0);
    button->setGenderImageType(1);
    button->setGender(publisher ? publisher->gender() : 0);
}

} // namespace OutingCardViews
