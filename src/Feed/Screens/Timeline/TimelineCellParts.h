#pragma once

#include "Controls/Icons/IconId.h"

#include <QString>

#include <optional>

class KRImageView;
class QLabel;
class QWidget;

// What every row of the activity time line builds alike: the cover, the title and day labels,
// and the title's mark.
namespace TimelineCellParts {

// The square cover: the placeholder centred on paper until the picture comes, then filled.
KRImageView *cover(QWidget *parent);
// Rich text, wrapping from the top left.
QLabel *titleLabel(QWidget *parent);
QLabel *timeLabel(QWidget *parent);
// The title's HTML with its mark, if any, as an inline picture after it.
QString titleHtmlWithLogo(QString html, std::optional<IconId> logo);

} // namespace TimelineCellParts
