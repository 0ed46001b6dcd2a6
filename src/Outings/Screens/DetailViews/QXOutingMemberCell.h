/*
 * Declares the table row that sums up an outing's members, filled by setActivityInfo and laid out
 * again on a resize. The accessors hand out the row's own views, which stay the same objects when
 * another outing is set.
 */
#pragma once

#include "Outings/Screens/Rows/QXOutingBaseCell.h"

class MemberPhotoView;
class QLabel;

// The detail's member row: the front members' avatars and the sign-up and confirmed counts.
class QXOutingMemberCell : public QXOutingBaseCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("outingMemberCell");
    static constexpr double kRowHeight = 70;

    explicit QXOutingMemberCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                QWidget *parent = nullptr);

    void setActivityInfo(const KRActivityInfoPtr &activityInfo);

    MemberPhotoView *photoView() const { return m_photoView; }
    QLabel *signUpLabel() const { return m_signUpLabel; }
    QLabel *confirmedLabel() const { return m_confirmedLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    // Parent of the photo view and both labels; layoutViews measures this widget, not the cell.
    QWidget *m_content = nullptr;
    MemberPhotoView *m_photoView = nullptr;
    QLabel *m_signUpLabel = nullptr;
    QLabel *m_confirmedLabel = nullptr;
};
