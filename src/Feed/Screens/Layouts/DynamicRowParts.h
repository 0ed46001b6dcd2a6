#pragma once

#include "Controls/Style/Palette.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QFont>
#include <QString>

#include <functional>

class KRButton;
class QLabel;
class QObject;
class QRectF;
class QWidget;

// The pieces the feed's post rows (a post, a discover article, the detail head, the time line)
// build alike: the white card, the author's name line with its certified mark, the type tag, the
// comment entry and the watch on the publishing state.
namespace DynamicRowParts {

// The certified mark's side, in points.
inline constexpr double kCertifiedSide = 14;

QLabel *label(const QFont &font, PaletteRole role, QWidget *parent);
// The level badge's bold oblique face.
QFont levelFont();
// The white, bordered card every other view of the row sits on.
QWidget *card(QWidget *parent);
// The grey tag with its title ("动态", "社区"); it takes no taps.
KRButton *typeTag(const QString &title, QWidget *parent);
// "我要说一句..." under the row; its plate darkens while pressed. The caller connects clicked.
KRButton *commentEntry(QWidget *parent);

// The author's nick name with the level badge, within limitWidth; the certified mark shows
// where the author's guide status earns it. No author empties the name and hides the mark.
void fillName(QLabel *nameLb, QLabel *certifiedMark, const KorvaIMBaseUserInfoPtr &author, qint64 level,
              double limitWidth);
// The mark follows the name as the label draws it, at most the name frame's width.
void placeCertifiedMark(QLabel *certifiedMark, const QLabel *nameLb, const QRectF &nameFrame);

// Calls changed whenever the publishing queue reports on the task of the post the row shows
// (shownPost, asked at each report); it ends when observer is destroyed.
void observeIssueState(QObject *observer, std::function<DynamicInfoPtr()> shownPost, std::function<void()> changed);

} // namespace DynamicRowParts
