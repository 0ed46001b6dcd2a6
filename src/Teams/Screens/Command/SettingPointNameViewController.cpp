/*
 * Edits one point name in a single text field, with a grid of preset names as the table's footer.
 * Typing is cut to m_textMaxLength as it happens, while a tapped preset replaces the field's text
 * uncut, so the length is checked again on confirming. Until then the text lives in the field and
 * m_text keeps the earlier name; a valid confirmation stores it, calls m_textFinishBlock and
 * dismisses, and cancelling dismisses without storing. The screen is data source and delegate of
 * both the table and the grid.
 */
#include "Teams/Screens/Command/SettingPointNameViewController.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Forms/TextFieldCell.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Teams/Logic/Command/PointNaming.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Kit/Marks/QXNameSettingViewController.h"

#include <QLabel>

namespace {

const QString kPointNameChipId = QStringLiteral("CollectionViewCellId");
const QString kPointNameFieldCellId = QStringLiteral("PointNameFieldCell");
constexpr double kPointNameRowHeight = 44;
constexpr double kPointNameHeaderHeight = 20;
// The grid does not scroll, so the chips have to fit in this height: the section starts 10 down
// and each chip is 30 high. Check it when the preset names change.
constexpr int kPointNamePresetsHeight = 120;

QFont pointNameChipFont()
{
    return KitStyle::font(FontRole::Body);
}


} // namespace

SettingPointNameViewController::SettingPointNameViewController(QObject *parent) : KorvaViewController(parent) {}

// Both views hold plain pointers to this object as data source and delegate and may still exist
// while it is being destroyed, so they are detached first. The pointers are null if the view never
// loaded.
SettingPointNameViewController::~SettingPointNameViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setCollectionDelegate(nullptr);
    }
}

const QStringList &SettingPointNameViewController::nameTags() const
{
    return PointNaming::presetNames();
}

// Null until the table has asked for its cell, so callers test the result before using it.
EditableLineEdit *SettingPointNameViewController::textField() const
{
    return m_fieldCell ? m_fieldCell->textField() : nullptr;
}

void SettingPointNameViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    const QColor paper = Palette::color(PaletteRole::Paper);
    platform::setBackgroundColor(view(), paper);

    QPointer<SettingPointNameViewController> self(this);
    platform::NavigationController *navigation = navigationController();
    // True when this screen is the first in its navigation stack, where there is no earlier screen
    // to go back to, so a cancel button is added. value(0) gives null for an empty stack, which
    // makes this false.
    const bool presented = navigation && navigation->viewControllers().value(0) == this;
    if (presented) {
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->cancelButtonItemClick();
            }));
    }
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->rightBarButtonClick();
        }));

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(paper);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Vertical;
    auto *presets = new platform::CollectionView(layout);
    platform::setBackgroundColor(presets, Qt::transparent);
    presets->setShowsVerticalScrollIndicator(false);
    presets->setScrollEnabled(false);
    // Must use the same identifier as cellForItemAtIndexPath, which casts the dequeued cell to
    // this class without checking.
    presets->registerClass(kPointNameChipId, [] { return new SettingPointNameCollectionViewCell(kPointNameChipId); });
    presets->setDataSource(this);
    presets->setCollectionDelegate(this);
    presets->resize(view()->width(), kPointNamePresetsHeight);
    m_collectionView = presets;
    m_tableView->setTableFooterView(presets);
    // Places the table within the content area at once, so the first reload already works with the
    // final width.
    viewDidLayoutSubviews();
    m_tableView->reloadData();
}

void SettingPointNameViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    const QRect area = NavigationBarConfit::contentRect(this);
    m_tableView->setGeometry(area);
    // Chip widths are capped by the grid's width, so a new width needs a reload; comparing first
    // avoids one on each layout pass.
    if (m_collectionView && m_collectionView->width() != area.width()) {
        m_collectionView->resize(area.width(), kPointNamePresetsHeight);
        m_collectionView->reloadData();
    }
}

void SettingPointNameViewController::limitTypedText(const QString &typed)
{
    // Typing stops at the limit without splitting a character; a longer preset text stays
    // for the confirmation to refuse.
    const QString cut = PointNaming::cutToLength(typed, m_textMaxLength);
    // Writing back only when something was cut leaves the cursor alone during normal typing.
    // setText does not emit textEdited, so this does not call itself again.
    if (cut != typed && textField())
        textField()->setText(cut);
}

void SettingPointNameViewController::rightBarButtonClick()
{
    // Falls back to the stored name when the field has not been built yet.
    const QString typed = textField() ? textField()->text() : m_text;
    if (textField())
        textField()->resignFirstResponder();
    // A name that is too long keeps the screen open with its text, and neither m_text nor the
    // block sees it.
    if (PointNaming::isTooLong(typed, m_textMaxLength)) {
        ViewProgress::showMessage(view(), PointNaming::tooLongMessage(m_textMaxLength));
        return;
    }
    m_text = typed;
    if (m_textFinishBlock)
        m_textFinishBlock(this, typed);
    dismissView();
}

void SettingPointNameViewController::cancelButtonItemClick()
{
    if (textField())
        textField()->resignFirstResponder();
    dismissView();
}

// ---- the field

int SettingPointNameViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

platform::TableViewCell *SettingPointNameViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &)
{
    // The one cell is kept and handed out again, so a table reload does not lose what has been
    // typed. m_text is therefore read just once, when the cell is built.
    if (m_fieldCell)
        return m_fieldCell;
    auto *cell = new TextFieldCell(platform::TableViewCell::Style::Default, kPointNameFieldCellId,
                                   QSize(tableView->width(), int(kPointNameRowHeight)));
    EditableLineEdit *field = cell->textField();
    field->setText(m_text);
    field->setShouldReturn([] { return true; });
    // textEdited fires for the user's edits but not for setText, which is why a tapped preset is
    // not cut.
    connect(field, &QLineEdit::textEdited, this, &SettingPointNameViewController::limitTypedText);
    m_fieldCell = cell;
    return cell;
}

double SettingPointNameViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return kPointNameRowHeight;
}

double SettingPointNameViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return kPointNameHeaderHeight;
}

double SettingPointNameViewController::heightForFooterInSection(platform::TableView *, int)
{
    // Almost zero, so the grid in the table footer follows the field with practically no gap.
    return 0.01;
}

void SettingPointNameViewController::willDisplayCell(platform::TableView *, platform::TableViewCell *cell,
                                                     const platform::IndexPath &)
{
    if (auto *fieldCell = qobject_cast<TextFieldCell *>(cell)) {
        // The cell may not have a width yet, in which case the table's is used. At 320 the field
        // lies at x 10, y (44 - 30) / 2 = 7 and is 300 wide.
        const int width = cell->width() > 0 ? cell->width() : int(m_tableView->width());
        fieldCell->textField()->setGeometry(10, (int(kPointNameRowHeight) - 30) / 2, width - 20, 30);
        fieldCell->textField()->becomeFirstResponder();
    }
}

// ---- the presets

int SettingPointNameViewController::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(nameTags().size());
}

platform::CollectionViewCell *SettingPointNameViewController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                     const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<SettingPointNameCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kPointNameChipId, indexPath));
    cell->setName(nameTags().value(indexPath.row));
    return cell;
}

QSizeF SettingPointNameViewController::sizeForItemAtIndexPath(platform::CollectionView *collectionView,
                                                              const platform::IndexPath &indexPath)
{
    // Leaves 10 free on each side. In a grid 320 wide the cap is 300: a name 50 wide gets a chip
    // of 90, and one 280 wide would need 320 and is held to 300. Below a width of 20 the cap is 0,
    // not negative.
    const double widest = std::max(0.0, double(collectionView->width()) - 20);
    const double width = TextSizing::widthWithFont(nameTags().value(indexPath.row), pointNameChipFont()) + 40;
    return {std::min(width, widest), 30};
}

// Replaces whatever is in the field but does not confirm; the user can still edit the name or pick
// another preset.
void SettingPointNameViewController::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                              const platform::IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (textField())
        textField()->setText(nameTags().value(indexPath.row));
}

std::optional<QMarginsF> SettingPointNameViewController::insetForSectionAtIndex(platform::CollectionView *, int)
{
    return QMarginsF(10, 10, 10, 0); // left, top, right, bottom
}
