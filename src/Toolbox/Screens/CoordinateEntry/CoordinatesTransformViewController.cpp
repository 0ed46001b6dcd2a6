/*
 * Keeps three rows of coordinate fields per axis in step and turns them into one signed
 * coordinate. A field asks the controller before typed or pasted text enters and reports when
 * editing begins and ends; the end of an edit converts both axes from the row that was edited.
 * Once the view has loaded, the latitude and longitude members hold magnitudes and the checked
 * direction buttons hold the signs, which are joined on saving. Both save paths first end an open
 * edit, so that it is counted, then hand the coordinate back or open the point editor with a new
 * point.
 */
#include "Toolbox/Screens/CoordinateEntry/CoordinatesTransformViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/PointsRoutes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace {

using platform::keytext::text;

// The first arg call fills %1, the lowest marker; the second then fills %2 to %4 in order, so the
// colours must stay in marker order.
const QString kFieldStyle = QStringLiteral(
    "QLineEdit { border: 1px solid %2; border-radius: 4px; padding: 0 6px; background: white;"
    " color: %3; font-size: %1; }"
    "QLineEdit:focus { border-color: %4; }").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::FillGrey), Palette::css(PaletteRole::Text), Palette::css(PaletteRole::Brand));
const QString kDirectionStyle = QStringLiteral(
    "QPushButton { border: 1px solid %2; color: %2; background: white; font-size: %1; }"
    "QPushButton:checked { background: %2; color: white; }").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::Brand));

double fieldValue(const QLineEdit *field)
{
    bool ok = false;
    const double value = field ? field->text().toDouble(&ok) : 0;
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

// ---- field -------------------------------------------------------------------------------

CoordinateEntryField::CoordinateEntryField(int tag, CoordinatesTransformViewController *screen, QWidget *parent)
    : QLineEdit(parent), m_tag(tag), m_screen(screen)
{
    setContextMenuPolicy(Qt::NoContextMenu); // pasting goes through the rules below
    setFocusPolicy(Qt::ClickFocus);          // no field edits before the user taps one
    // Tags with no decimal places ask for a digits-only keyboard, the others for one with a
    // decimal point.
    setInputMethodHints(CoordinateConversion::decimalPlacesOfTag(tag) > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    setStyleSheet(kFieldStyle);
}

// Ends in insert() only when the controller accepts the edit. A false return does not mean the
// text is unchanged, since the check may have cleared the field.
bool CoordinateEntryField::typeText(const QString &typed)
{
    // Beginning an edit can clear the field, so it has to come before the cursor and selection are
    // read. It is skipped for the current field: otherwise typing "0" and then "." would wipe the
    // "0" in between.
    if (m_screen && m_screen->currentTextField() != this)
        m_screen->textFieldDidBeginEditing(this);
    // The edit is described as a replaced range. With "23" selected in "123", position is 1 and
    // removed is 2; with no selection, nothing is removed at the cursor.
    const int position = hasSelectedText() ? selectionStart() : cursorPosition();
    const int removed = hasSelectedText() ? int(selectedText().size()) : 0;
    if (m_screen && !m_screen->shouldChangeCharacters(this, position, removed, typed))
        return false;
    // insert() replaces the selected text itself, matching the range that was just checked.
    insert(typed);
    return true;
}

void CoordinateEntryField::keyPressEvent(QKeyEvent *event)
{
    // The whole clipboard text, without outer white space, is judged as one edit, so it enters
    // complete or not at all.
    if (event->matches(QKeySequence::Paste)) {
        if (const QClipboard *clipboard = QGuiApplication::clipboard())
            typeText(clipboard->text().trimmed());
        return;
    }
    // The key is not passed on to QLineEdit. The field keeps the focus but is no longer the
    // current one; the next typed character makes it current again through typeText.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_screen)
            m_screen->textFieldDidEndEditing(this); // the return key ends editing
        return;
    }
    // Backspace, Delete and the arrow keys carry no printable text, so they fall through to
    // QLineEdit and are not put to the input rules.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        typeText(typed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CoordinateEntryField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A field that is already current must not begin again, because beginning clears a field that
    // reads 0.
    if (m_screen && m_screen->currentTextField() != this)
        m_screen->textFieldDidBeginEditing(this);
}

void CoordinateEntryField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // After the return key or a move to another field the edit has already ended, and the check
    // keeps it from being converted a second time.
    if (m_screen && m_screen->currentTextField() == this)
        m_screen->textFieldDidEndEditing(this);
}

// ---- screen ------------------------------------------------------------------------------

CoordinatesTransformViewController::CoordinatesTransformViewController(QObject *parent) : KorvaViewController(parent)
{
}

CoordinatesTransformViewController::~CoordinatesTransformViewController() = default;

// The button decides once it exists, because m_longitude has lost its sign by then. Before that
// the sign of the caller's value decides, with 0 counted as east.
bool CoordinatesTransformViewController::isEast() const
{
    const QPushButton *east = m_directionButtons.value(EastTag);
    return east ? east->isChecked() : m_longitude >= 0;
}

// Sets both buttons so that exactly one is checked. setChecked does not emit clicked, so no
// message appears; before the form is built the call has no effect.
void CoordinatesTransformViewController::setIsEast(bool east)
{
    if (QPushButton *b = m_directionButtons.value(EastTag))
        b->setChecked(east);
    if (QPushButton *b = m_directionButtons.value(WestTag))
        b->setChecked(!east);
}

// Works as isEast does, with 0 counted as north.
bool CoordinatesTransformViewController::isNorth() const
{
    const QPushButton *north = m_directionButtons.value(NorthTag);
    return north ? north->isChecked() : m_latitude >= 0;
}

void CoordinatesTransformViewController::setIsNorth(bool north)
{
    if (QPushButton *b = m_directionButtons.value(NorthTag))
        b->setChecked(north);
    if (QPushButton *b = m_directionButtons.value(SouthTag))
        b->setChecked(!north);
}

void CoordinatesTransformViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // The signs must be read before the values are made absolute, and can be applied only after
    // buildForm has made the buttons. A latitude of -33.5 becomes 33.5 with the south button
    // checked.
    const bool east = m_longitude >= 0;
    const bool north = m_latitude >= 0;
    m_latitude = std::abs(m_latitude);
    m_longitude = std::abs(m_longitude);
    buildForm();
    setIsEast(east);
    setIsNorth(north);
    registerForKeyboardNotifications();
    // Picking mode starts with the caller's coordinate in all rows; conversion mode leaves the
    // fields empty as they were built.
    if (m_pickingMode) {
        setTitle(text("输入经纬度"));
        setAxisTexts(false, CoordinateConversion::textsForValue(m_latitude));
        setAxisTexts(true, CoordinateConversion::textsForValue(m_longitude));
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("确定"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { saveTheCoordintedata(); },
            navigationItem()));
    } else {
        setTitle(text("经纬度换算"));
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("保存"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { savePointData(); },
            navigationItem()));
    }
}

void CoordinatesTransformViewController::buildForm()
{
    m_scrollView = new platform::ScrollView(view());
    m_scrollView->setAlwaysBounceVertical(true);
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("coordinateForm"));
    // A press that no field or button takes reaches the content widget, where eventFilter uses it
    // to end editing.
    m_contentView->installEventFilter(this);
    m_scrollView->addSubviewInContent(m_contentView, QRectF(0, 0, 375, kFormHeight));
    m_scrollView->setContentSize(QSizeF(375, kContentHeight));
    buildAxis(m_contentView, true, 12);
    // The last latitude row ends at 178 + 120 + 30 = 328, within the form height of 341.
    buildAxis(m_contentView, false, 178);
    viewDidLayoutSubviews();
}

void CoordinatesTransformViewController::buildAxis(QWidget *content, bool longitude, int top)
{
    // Field tags are base + unit, 11 to 16 for longitude and 21 to 26 for latitude. Unit 1 is the
    // decimal row, 2 and 3 are degrees and minutes, 4 to 6 degrees, minutes and seconds. axisTexts
    // and setAxisTexts rely on the same numbering.
    const int base = longitude ? 10 : 20;
    auto *heading = new QLabel(longitude ? text("经度") : text("纬度"), content);
    heading->setStyleSheet(QStringLiteral("color: %2; font-size: %1; font-weight: bold;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::Text)));
    heading->setGeometry(15, top, 120, 30);
    // Adding i gives the opposite direction's tag, so WestTag must follow EastTag and SouthTag
    // must follow NorthTag directly.
    const int first = longitude ? EastTag : NorthTag;
    const QStringList names = longitude ? QStringList{text("东经"), text("西经")} : QStringList{text("北纬"), text("南纬")};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(names.at(i), content);
        button->setCheckable(true);
        button->setStyleSheet(kDirectionStyle);
        // The pair is right-aligned: the buttons start at x 240 and 300 and end at 360, 15 short
        // of the form's width of 375.
        button->setGeometry(375 - 15 - 2 * 60 + i * 60, top + 2, 60, 26);
        const int tag = first + i;
        // Qt has already toggled the button when clicked arrives. The handler sets both buttons
        // outright, so a tap on the checked one leaves it checked.
        connect(button, &QPushButton::clicked, this, [this, tag] { changeDirectionModelClick(tag); });
        m_directionButtons.insert(tag, button);
    }
    auto field = [&](int unit, int x, int y, int width) {
        auto *f = new CoordinateEntryField(base + unit, this, content);
        f->setGeometry(x, y, width, 30);
        m_fields.insert(base + unit, f);
        return f;
    };
    auto mark = [&](const QString &symbol, int x, int y) {
        auto *label = new QLabel(symbol, content);
        label->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::SecondaryTextDark)));
        label->setGeometry(x, y, 14, 30);
    };
    const int row1 = top + 36, row2 = top + 78, row3 = top + 120;
    field(1, 15, row1, 150);
    mark(QStringLiteral("°"), 168, row1);
    field(2, 15, row2, 70);
    mark(QStringLiteral("°"), 88, row2);
    field(3, 104, row2, 110);
    mark(QStringLiteral("′"), 217, row2);
    field(4, 15, row3, 70);
    mark(QStringLiteral("°"), 88, row3);
    field(5, 104, row3, 60);
    mark(QStringLiteral("′"), 167, row3);
    field(6, 184, row3, 90);
    mark(QStringLiteral("″"), 277, row3);
}

void CoordinatesTransformViewController::viewDidLayoutSubviews()
{
    if (!m_scrollView)
        return;
    // The form starts below a translucent navigation bar.
    platform::NavigationController *navigation = navigationController();
    // A hidden or opaque bar needs no offset, so the scroll view then starts at the top of the
    // view.
    const bool underBar = navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent();
    const int top = underBar ? platform::kStatusBarHeight + platform::kNavigationBarHeight : 0;
    m_scrollView->setGeometry(view()->rect().adjusted(0, top, 0, 0));
}

bool CoordinatesTransformViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_contentView) {
        backgroundTap();
        // The press is only observed; returning false lets the content widget still receive it.
        return false;
    }
    return KorvaViewController::eventFilter(watched, event);
}

// Slot i belongs to tag base + i + 1, so slot 0 of the longitude is tag 11. A field that does not
// exist leaves its slot at the default.
CoordinateAxisTexts CoordinatesTransformViewController::axisTexts(bool longitude) const
{
    CoordinateAxisTexts texts;
    const int base = longitude ? 10 : 20;
    for (int i = 0; i < 6; ++i)
        if (const QLineEdit *f = m_fields.value(base + i + 1))
            texts[i] = f->text();
    return texts;
}

// setText goes round typeText, so converted values are not put to the input rules.
void CoordinatesTransformViewController::setAxisTexts(bool longitude, const CoordinateAxisTexts &texts)
{
    const int base = longitude ? 10 : 20;
    for (int i = 0; i < 6; ++i)
        if (QLineEdit *f = m_fields.value(base + i + 1))
            f->setText(texts[i]);
}

void CoordinatesTransformViewController::showBrief(const QString &message, double seconds)
{
    ViewProgress::showMessage(view(), message, seconds);
}

// The message and the clearing do not depend on the verdict's answer: a refused edit can still
// empty the field. The caller inserts the text only on true.
bool CoordinatesTransformViewController::shouldChangeCharacters(CoordinateEntryField *field, int position, int removed,
                                                                const QString &replacement)
{
    const CoordinateInputVerdict verdict =
        CoordinateConversion::checkEdit(field->tag(), field->text(), position, removed, replacement);
    if (!verdict.message.isEmpty())
        showBrief(verdict.message, verdict.messageSeconds);
    if (verdict.clearField)
        field->clear();
    return verdict.accepted;
}

void CoordinatesTransformViewController::textFieldDidBeginEditing(CoordinateEntryField *field)
{
    // The previous field is ended first because its conversion rewrites the fields of both axes,
    // which could undo the clearing below.
    if (m_currentTextField && m_currentTextField != field)
        textFieldDidEndEditing(m_currentTextField);
    m_currentTextField = field;
    // A field showing 0, or text that is no number, is emptied so that the user need not delete it
    // before typing.
    if (!field->text().isEmpty() && fieldValue(field) == 0)
        field->clear();
}

// Fields are converted here rather than on each keystroke, so a half-typed number does not disturb
// the other rows.
void CoordinatesTransformViewController::textFieldDidEndEditing(CoordinateEntryField *field)
{
    if (m_currentTextField == field)
        m_currentTextField = nullptr;
    convertAfterEditOfTag(field->tag());
}

void CoordinatesTransformViewController::convertAfterEditOfTag(int tag)
{
    if (!CoordinateConversion::isValidTag(tag))
        return;
    const CoordinateNotation notation = CoordinateConversion::notationOfTag(tag);
    // The edited row's notation is applied to both axes: an edit of longitude minutes also
    // re-reads the latitude from its degrees and minutes row. The texts are copied before the
    // fields are rewritten, so the stored value comes from what was entered.
    for (const bool longitude : {true, false}) {
        const CoordinateAxisTexts texts = axisTexts(longitude);
        setAxisTexts(longitude, CoordinateConversion::fillFromNotation(texts, notation));
        // Kept as the notation's own value, not the rounded decimal text.
        const double value = CoordinateConversion::valueFromTexts(texts, notation);
        (longitude ? m_longitude : m_latitude) = value;
    }
}

// Changes only the buttons. The fields and stored magnitudes stay as they are, and the sign takes
// effect when the coordinate is saved.
void CoordinatesTransformViewController::changeDirectionModelClick(int tag)
{
    switch (tag) {
    case EastTag:
        setIsEast(true);
        showBrief(text("已切换为东经\n经度值为正数"));
        break;
    case WestTag:
        setIsEast(false);
        showBrief(text("已切换为西经\n经度值为负数"));
        break;
    case NorthTag:
        setIsNorth(true);
        showBrief(text("已切换为北纬\n纬度值为正数"));
        break;
    case SouthTag:
        setIsNorth(false);
        showBrief(text("已切换为南纬\n纬度值为负数"));
        break;
    default:
        break;
    }
}

void CoordinatesTransformViewController::backViewTap()
{
    if (m_currentTextField) {
        // Clearing the focus can end the edit and null m_currentTextField at once, hence the plain
        // copy. A field that became current without having the focus gets no focus-out event and
        // is ended explicitly.
        CoordinateEntryField *field = m_currentTextField;
        field->clearFocus();
        if (m_currentTextField == field)
            textFieldDidEndEditing(field);
    }
}

void CoordinatesTransformViewController::backgroundTap()
{
    // The edit must end first, since its conversion rewrites the fields and so settles which
    // decimal fields are still empty.
    backViewTap();
    for (const int tag : {int(CoordinateFieldTag::LongitudeDecimal), int(CoordinateFieldTag::LatitudeDecimal)})
        if (QLineEdit *f = m_fields.value(tag); f && f->text().isEmpty())
            f->setText(QStringLiteral("0"));
}

void CoordinatesTransformViewController::saveTheCoordintedata()
{
    // Ends the open edit so that its value has reached the members before they are read.
    backViewTap();
    const double latitude = m_latitude;
    const double longitude = m_longitude;
    // Any point of the globe is accepted but the untouched (0, 0), which almost always means
    // nothing was typed.
    if ((latitude == 0 && longitude == 0) || latitude > 90 || longitude > 180) {
        showBrief(text("请输入正确的经纬度"), 5);
        return;
    }
    // The magnitudes get their signs back here: 33.5 with south checked becomes -33.5. The limits
    // 90 and 180 themselves pass.
    m_selectedCoordinate = {isNorth() ? latitude : -latitude, isEast() ? longitude : -longitude};
    const platform::LocationCoordinate2D chosen = m_selectedCoordinate;
    // The delegate or the block may delete this controller, so the guard is tested again before
    // each further use of a member.
    QPointer<CoordinatesTransformViewController> self(this);
    if (m_delegate)
        m_delegate->didSelectCoordinate(this, chosen);
    if (self && m_didSelectCoordinateBlock)
        m_didSelectCoordinateBlock(this, chosen);
    if (self && navigationController())
        navigationController()->popViewController(true);
}

void CoordinatesTransformViewController::savePointData()
{
    backViewTap();
    // Only the upper limits are tested, so unlike in picking mode (0, 0) can be saved as a point.
    if (m_latitude > 90 || m_longitude > 180) {
        showBrief(text("请输入正确的经纬度"), 5);
        return;
    }
    auto point = InterestPointData::create();
    point->setCoordinate(isNorth() ? m_latitude : -m_latitude, isEast() ? m_longitude : -m_longitude);
    point->setRecordTime(platform::Clock::now());
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // Saving comes back to the form, unless the editor has already left.
    QPointer<CoordinatesTransformViewController> self(this);
    // The callback may run after this form is gone, so it holds a guarded pointer. It pops only
    // while the editor opened here is still on top, leaving any other screen in place.
    PointsRoutes::shared().openPointEditor(this, point, QString(), [self](const InterestPointDataPtr &) {
        platform::NavigationController *stack = self ? self->navigationController() : nullptr;
        if (stack && self->m_editor && stack->topViewController() == self->m_editor)
            stack->popToViewController(self, true);
    });
    platform::ViewController *top = navigation->topViewController();
    // Known only after the route has returned. If nothing was pushed, the top is still this form
    // and no editor is remembered.
    m_editor = top != this ? top : nullptr;
}

void CoordinatesTransformViewController::registerForKeyboardNotifications()
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.observe<platform::KeyboardWillShowNote>(
        this, [this](const platform::KeyboardWillShowNote &note) { keyboardWillShown(note.keyboard.frameEnd.height()); });
    center.observe<platform::KeyboardWillHideNote>(this, [this](const platform::KeyboardWillHideNote &) { keyboardWillBeHidden(); });
}

void CoordinatesTransformViewController::keyboardWillShown(double keyboardHeight)
{
    auto *input = qobject_cast<CoordinateEntryField *>(platform::Keyboard::instance().firstResponder());
    // The first responder is checked as well because a field can have the focus without being
    // current, as after the return key. Comparing it with m_fields rules out a field of another
    // form.
    const bool ours = m_currentTextField || (input && m_fields.value(input->tag()) == input);
    if (!m_scrollView || !ours)
        return;
    // The bottom inset adds scroll range as high as the keyboard, so the lower rows can be
    // scrolled clear of it.
    m_scrollView->setContentInset(QMarginsF(0, 0, 0, keyboardHeight));
    m_scrollView->setScrollIndicatorInsets(QMarginsF(0, 0, 0, keyboardHeight));
}

void CoordinatesTransformViewController::keyboardWillBeHidden()
{
    if (!m_scrollView)
        return;
    m_scrollView->setContentInset(QMarginsF());
    m_scrollView->setScrollIndicatorInsets(QMarginsF());
}
