/*
 * Covers a push button with an opaque label and a spinner while work runs, and takes both away
 * afterwards. No field holds the two children; they are looked up by their tag property, so their
 * presence is what tells the other methods whether there is anything to lay out or restyle. Titles
 * and colours are stored per state and read when setInProgress runs, so a change for the progress
 * state shows only after the next setInProgress(true).
 */
#include "Controls/Overlays/ProgressButton.h"

#include "Platform/UI/ViewUtilities.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {

template <class T>
T *childWithTag(const QWidget *parent, int tag)
{
    // Searches direct children only. A child without the property reads as 0, so the tags in use
    // must not be 0.
    for (QObject *child : parent->children())
        if (auto *found = qobject_cast<T *>(child))
            if (found->property("tag").toInt() == tag)
                return found;
    return nullptr;
}

} // namespace

ProgressButton::ProgressButton(QWidget *parent) : QPushButton(parent) {}

void ProgressButton::setTitle(const QString &title, int state)
{
    m_titles.insert(state, title);
    if (state == 0)
        setText(title);
}

QString ProgressButton::titleForState(int state) const
{
    // Falls back to the state 0 title, then to the button's current text: with only "Send" stored
    // for 0, state 8 gives "Send".
    return m_titles.contains(state) ? m_titles.value(state) : m_titles.value(0, text());
}

void ProgressButton::setTitleColor(const QColor &color, int state)
{
    m_titleColors.insert(state, color);
}

QColor ProgressButton::titleColorForState(int state) const
{
    if (m_titleColors.contains(state))
        return m_titleColors.value(state);
    return m_titleColors.value(0, palette().color(QPalette::ButtonText));
}

QLabel *ProgressButton::progressLabel() const
{
    return childWithTag<QLabel>(this, kLabelTag);
}

platform::ActivityIndicatorView *ProgressButton::progressIndicator() const
{
    return childWithTag<platform::ActivityIndicatorView>(this, kIndicatorTag);
}

void ProgressButton::setInProgress(bool inProgress)
{
    m_inProgress = inProgress;
    setUpView(inProgress);
}

void ProgressButton::setUpView(bool inProgress)
{
    if (!inProgress) {
        if (auto *indicator = progressIndicator()) {
            // Detached at once because deleteLater leaves the object alive until the event loop
            // runs; a setInProgress(true) before then would find the dying child by its tag and
            // reuse it.
            indicator->setParent(nullptr);
            indicator->deleteLater();
        }
        if (auto *label = progressLabel()) {
            label->setParent(nullptr);
            label->deleteLater();
        }
        return;
    }
    QLabel *label = progressLabel();
    if (!label) {
        label = new QLabel(this);
        label->setGeometry(rect());
        label->setProperty("tag", kLabelTag);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font());
        label->setAutoFillBackground(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
    }
    label->setText(titleForState(kProgressState));
    // An opaque background hides the button's own title under the label.
    const QColor background =
        parentWidget() ? platform::backgroundColor(parentWidget()) : platform::backgroundColor(this);
    label->setStyleSheet(QStringLiteral("color: %1; background-color: %2;")
                             .arg(titleColorForState(kProgressState).name(QColor::HexArgb),
                                  background.name(QColor::HexArgb)));
    platform::ActivityIndicatorView *indicator = progressIndicator();
    if (!indicator) {
        indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, this);
        indicator->setProperty("tag", kIndicatorTag);
        indicator->setHidesWhenStopped(true);
        indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Runs after the label has its text and font, since the spinner is placed by the width of that
    // text.
    layoutIndicatorView();
    indicator->raise();
    indicator->startAnimating();
}

void ProgressButton::setActivityIndicatorViewStyle(platform::ActivityIndicatorView::Style style)
{
    if (auto *indicator = progressIndicator())
        indicator->setStyle(style);
}

void ProgressButton::layoutIndicatorView()
{
    platform::ActivityIndicatorView *indicator = progressIndicator();
    QLabel *label = progressLabel();
    if (!indicator || !label)
        return;
    const QFontMetricsF metrics(label->font());
    const double tw = metrics.horizontalAdvance(label->text());
    const double th = metrics.height();
    // Puts the spinner 3 pixels left of the centred text: width 200, text 80 and height 16 give 60
    // - 16 - 3 = 41, so it ends at 57. Where the text leaves no room, x stops at 0.
    const double x = qMax(0.0, (width() - tw) / 2 - th - 3);
    indicator->setGeometry(QRectF(x, (height() - th) / 2, th, th).toRect());
}

void ProgressButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    if (QLabel *label = progressLabel())
        label->setGeometry(rect());
    if (progressIndicator())
        layoutIndicatorView();
}

QWidget *ProgressButton::hitTest(const QPoint &point)
{
    if (!rect().contains(point))
        return nullptr;
    QWidget *hit = childAt(point);
    if (!hit)
        return this;
    if (hit == progressLabel() || hit == progressIndicator())
        return this;
    return hit;
}
