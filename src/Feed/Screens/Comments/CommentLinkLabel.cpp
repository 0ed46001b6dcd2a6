/*
 * Finds the tappable ranges of a comment text, colours them and turns a mouse release into a link
 * signal or a plain-text one. setCommentText drives the search: the base label takes the text,
 * findLinks rebuilds m_links from the display text, and the ranges go back to the base as colours.
 * A tap runs the other way, from point to display index to link. Both names must be set before the
 * text, since setting a name searches nothing.
 */
#include "Feed/Screens/Comments/CommentLinkLabel.h"

#include "Controls/Style/Palette.h"
#include "Feed/Logic/Comments/DynamicCommentsLogic.h"

#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Ranges are half-open, so neighbours may touch: a link at 0 of length 5 does not clash with a
// match starting at 5.
bool commentLinkOverlaps(const QList<CommentLinkLabel::Link> &links, qsizetype location, qsizetype length)
{
    return std::any_of(links.cbegin(), links.cend(), [&](const CommentLinkLabel::Link &link) {
        return location < link.location + link.length && link.location < location + length;
    });
}

// A match that overlaps a link already in the list is dropped, so the order of the calls decides
// which kind wins.
void commentLinkAddMatches(QList<CommentLinkLabel::Link> &links, const QString &text, const QRegularExpression &pattern,
                           CommentLinkLabel::LinkKind kind)
{
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!commentLinkOverlaps(links, match.capturedStart(), match.capturedLength()))
            links.append({kind, match.capturedStart(), match.capturedLength(), match.captured()});
    }
}

} // namespace

CommentLinkLabel::CommentLinkLabel(QWidget *parent)
    : EmoticonLabel(parent)
{
}

void CommentLinkLabel::setCommentText(const QString &text)
{
    setText(text);
    findLinks();
    QList<ColouredRange> ranges;
    for (const Link &link : m_links)
        ranges.append({link.location, link.length, Palette::color(PaletteRole::Brand)});
    setColouredRanges(ranges);
}

// Names come first and so win over patterns. In "Ann：@Bob hi" the commenter link covers 0 to 3,
// colon included, and the search for "@Bob" starts at 4, past the prefix.
void CommentLinkLabel::findLinks()
{
    m_links.clear();
    const QString shown = displayText();
    qsizetype searchFrom = 0;
    // The names are searched as they are shown (an emoticon in a name is one character there).
    if (m_commenterName && !m_commenterName->isEmpty()) {
        const QString prefix = EmoticonTextRun::analyzeText(*m_commenterName, nullptr) + QStringLiteral("：");
        const qsizetype at = shown.indexOf(prefix);
        if (at >= 0) {
            m_links.append({Commenter, at, prefix.size(), *m_commenterName});
            searchFrom = at + prefix.size();
        }
    }
    if (m_replyTargetName && !m_replyTargetName->isEmpty()) {
        const QString mention = QStringLiteral("@") + EmoticonTextRun::analyzeText(*m_replyTargetName, nullptr);
        const qsizetype at = shown.indexOf(mention, searchFrom);
        if (at >= 0)
            m_links.append({Mention, at, mention.size(), *m_replyTargetName});
    }
    static const QRegularExpression webLink(
        QStringLiteral("(?:https?://|www\\.)[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression topic(QStringLiteral("#[^#\\s]+#"));
    commentLinkAddMatches(m_links, shown, webLink, WebLink);
    commentLinkAddMatches(m_links, shown, topic, Topic);
    // Links were appended kind by kind; sorting puts them in text order.
    std::sort(m_links.begin(), m_links.end(), [](const Link &a, const Link &b) { return a.location < b.location; });
}

std::optional<CommentLinkLabel::Link> CommentLinkLabel::linkAtDisplayIndex(qsizetype index) const
{
    for (const Link &link : m_links) {
        if (index >= link.location && index < link.location + link.length)
            return link;
    }
    return std::nullopt;
}

qsizetype CommentLinkLabel::displayIndexAtCharacter(const QPointF &point) const
{
    return DynamicCommentsLogic::emoticonTextIndexAt(text(), font(), width(), point);
}

void CommentLinkLabel::tapAt(const QPointF &point)
{
    const qsizetype index = displayIndexAtCharacter(point);
    const std::optional<Link> link = index >= 0 ? linkAtDisplayIndex(index) : std::nullopt;
    if (link)
        emit linkTapped(*link);
    else
        emit plainTextTapped();
}

// Accepting the press keeps it from passing on to the parent widget.
void CommentLinkLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void CommentLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A press dragged off the label and released outside reports nothing.
    if (rect().contains(event->position().toPoint()))
        tapAt(event->position());
}
