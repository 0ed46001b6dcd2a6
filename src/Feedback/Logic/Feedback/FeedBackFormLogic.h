#pragma once

#include "Feedback/Services/Feedback/FeedBackInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the feedback form and of the reply screen, without widgets: the text checks,
// the kind and time-frame choices with the rows they show, and the record a submission stores.
class FeedBackFormLogic
{
public:
    static constexpr qint64 kMaxTextLength = 500;
    // A text must be longer than this, counted in UTF-16 code units as the text view counts.
    static constexpr qint64 kShortestRefusedLength = 5;
    static constexpr qint64 kMaxPictures = 6;

    // Form table: section 0 the kind (and time-frame) rows, section 1 the text.
    static constexpr double kSelectorRowHeight = 80;
    static constexpr double kTextRowHeight = 200;
    static constexpr double kTextSectionHeaderHeight = 20;
    static constexpr double kNoHeight = 0.0001;

    enum class TextCheck { Accepted = 0, Blank = 1, TooShort = 2 };
    static TextCheck checkText(const QString &text);
    // What the screen says for a refused text; empty for an accepted one.
    static QString messageForCheck(TextCheck check);

    // The selectors' buttons, in order, and the values they stand for.
    static QStringList kindTitles();
    static QStringList timeFrameTitles();
    static qint32 bugTypeAtIndex(qint64 index);
    static qint32 errorTimeAtIndex(qint64 index);
    static QString kindCaption();
    static QString timeFrameCaption();
    // The text view's placeholder, ending with the users' chat group.
    static QString placeholder();
    static QString userGroupNumber();

    FeedBackFormLogic() = default;

    qint32 bugType() const { return m_bugType; }
    qint32 errorTime() const { return m_errorTime; }
    bool hiddenErrorTime() const { return m_hiddenErrorTime; }
    // The kind button tapped: an error shows the time-frame row, the others hide it. The time
    // frame keeps its value either way.
    void selectKindAtIndex(qint64 index);
    void selectTimeFrameAtIndex(qint64 index);
    void setHiddenErrorTime(bool hidden) { m_hiddenErrorTime = hidden; }
    // Back to the start: an error within a day, its row shown.
    void reset();

    int numberOfSections() const { return 2; }
    int numberOfRowsInSection(int section) const;
    double heightForRowInSection(int section) const;
    double heightForHeaderInSection(int section) const;

    // The record of a form submission: the logged-in user's (else 0), now, waiting, this
    // device's information.
    FeedBackInfoPtr newFeedback(const QString &text) const;
    // The record of a reply on the reply screen (message kind 1, no kind, no time frame).
    static FeedBackInfoPtr newReply(const QString &text);

private:
    static FeedBackInfoPtr newRecord(const QString &text);

    qint32 m_bugType = FeedBackBugTypeError;
    qint32 m_errorTime = FeedBackErrorTimeDay;
    bool m_hiddenErrorTime = false;
};
