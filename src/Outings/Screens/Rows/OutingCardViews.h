#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class KorvaIMProfileButton;
class KRActivityMemberBriefInfo;

// Pieces the outing cards share: the shade over a cover, labels on a cover, the insurance
// mark before a title and the publisher's avatar.
namespace OutingCardViews {

// A vertical gradient through the given stops (position 0 to 1, colour); lets touches through.
class GradientView : public QWidget
{
public:
    GradientView(QList<QPair<double, QColor>> stops, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<double, QColor>> m_stops;
};

// A label of white text with the dark grey shadow offset 1 by 1 that keeps it legible on a
// bright cover.
QLabel *coverLabel(QWidget *parent, const QFont &font);
// The insurance mark, lowered 5 points as the Part's attachment bounds lower it, then " name".
QString insuranceIconAttributedStringWithText(const QString &text, const QFont &font);
// The avatar shows the publisher: the partner community's users with their tag and no gender
// mark, everybody else with the alternative gender marks.
void showPublisher(KorvaIMProfileButton *button, const std::shared_ptr<KRActivityMemberBriefInfo> &publisher);

} // namespace OutingCardViews
