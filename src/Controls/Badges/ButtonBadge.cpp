/*
 * Ties a small red widget to a button without the button's class knowing of it. showBadge builds
 * the dot, which then looks after itself through an event filter on the button, while the other
 * calls find it by searching its host, the button's parent or, for a button without one, the
 * button itself. No pointer to the dot is kept here, so the host's children are the record of
 * which badges exist.
 */
#include "Controls/Badges/ButtonBadge.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/UI/ViewUtilities.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *kOwner = "kr_badgeOwner";

// Keeps the dot at the button's corner, above it, shown while the button is.
class Dot : public QWidget
{
public:
    Dot(QWidget *button, QWidget *host)
        : QWidget(host)
        , m_button(button)
    {
        setProperty("tag", ButtonBadge::kTag);
        setProperty(kOwner, QVariant::fromValue(static_cast<QObject *>(button)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        platform::setBackgroundColor(this, Qt::red);
        resize(6, 6);
        ViewDrawing::roundCornerWithRadius(this, 3);
        button->installEventFilter(this);
        connect(button, &QObject::destroyed, this, &QObject::deleteLater);
        follow();
    }

    void follow()
    {
        if (!m_button)
            return;
        // For a button 44 points wide this is (41, 4): the dot spans x 41 to 47, three points
        // inside the edge and three outside.
        const QPoint corner(m_button->width() - 3, 4);
        move(parentWidget() == m_button ? corner : m_button->mapTo(parentWidget(), corner));
        // isVisibleTo looks at the button's own hidden state and not the host's, so a dot made on
        // a page not yet shown appears along with it.
        setVisible(m_button->isVisibleTo(parentWidget()) || parentWidget() == m_button);
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type first: the button may be on its way out, when reading the guard is undefined.
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            if (watched == m_button)
                follow();
            break;
        case QEvent::ParentChange:
            // The dot is still a child of the old parent, so it goes; a badge beside the button in
            // its new parent needs another showBadge.
            if (watched == m_button)
                deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_button;
};

QList<QWidget *> dotsOf(const QWidget &button)
{
    QList<QWidget *> dots;
    const QWidget *host = button.parentWidget() ? button.parentWidget() : &button;
    for (QWidget *child : host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->property("tag").toInt() == ButtonBadge::kTag
            && child->property(kOwner).value<QObject *>() == &button)
            dots.append(child);
    return dots;
}

} // namespace

void ButtonBadge::showBadge(QWidget &button)
{
    removeBadge(button);
    QWidget *host = button.parentWidget() ? button.parentWidget() : &button;
    new Dot(&button, host);
}

void ButtonBadge::hideBadge(QWidget &button)
{
    removeBadge(button);
}

void ButtonBadge::removeBadge(QWidget &button)
{
    for (QWidget *dot : dotsOf(button)) {
        // Detached at once because deleteLater waits for the event loop, and until then dotsOf
        // would still find the dot.
        dot->hide();
        dot->setParent(nullptr);
        dot->deleteLater();
    }
}

QWidget *ButtonBadge::badge(const QWidget &button)
{
    const QList<QWidget *> dots = dotsOf(button);
    return dots.isEmpty() ? nullptr : dots.first();
}

QRect ButtonBadge::badgeFrame(const QWidget &button)
{
    const QWidget *dot = badge(button);
    if (!dot)
        return {};
    if (dot->parentWidget() == &button)
        return dot->geometry();
    return QRect(button.mapFrom(dot->parentWidget(), dot->pos()), dot->size());
}
