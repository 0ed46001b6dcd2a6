/*
 * Shows the stored names as deletable chips under an input field. Each edit of the field goes
 * through textDidChange(), which sets the add button and the remaining-length counter. add() and
 * deleteNameAt() change m_items, reload the collection view and then write the whole list through
 * ArchiverHelper. The collection view reads the same list back through items(), which loads it on
 * first use. The chip class at the end stands apart and just shows one name.
 */
#include "Points/Kit/Marks/QXNameSettingViewController.h"

#include "Controls/Collections/QXEquipmentContentViewLayout.h"
#include "Controls/Collections/QXTextCollectionViewCell.h"
#include "Base/Text/StringCutting.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Core/Files/ArchiverHelper.h"
#include "Points/Screens/PointsStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kCellIdentifier = QStringLiteral("textCollectionViewCell");
const QColor kListBackground = Palette::color(PaletteRole::Background);

using platform::keytext::text;

} // namespace

QXNameSettingViewController::QXNameSettingViewController(QObject *parent) : KorvaViewController(parent) {}

QXNameSettingViewController::~QXNameSettingViewController()
{
    // The collection view may outlive the controller, so it is detached to keep it from calling a
    // destroyed data source or delegate.
    if (m_contentView) {
        m_contentView->setDataSource(nullptr);
        m_contentView->setCollectionDelegate(nullptr);
    }
}

const QStringList &QXNameSettingViewController::items()
{
    // An unset optional means not loaded yet; an empty stored list is a valid value and isn't read
    // again.
    if (!m_items)
        m_items = ArchiverHelper::getPointNames();
    return *m_items;
}

void QXNameSettingViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), kListBackground);
    setTitle(text("自定义常用名称"));

    m_addButton = new QPushButton(text("添加"), view());
    m_addButton->setFont(KitStyle::font(FontRole::Text));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; "
                                              "border-radius: 3px; } QPushButton:disabled { color: %2; }").arg(Palette::css(PaletteRole::Brand)).arg(Palette::css(PaletteRole::FrostMedium)));
    // The field starts empty, so the button stays disabled until textDidChange() sees something
    // other than white space.
    m_addButton->setEnabled(false);
    connect(m_addButton, &QPushButton::clicked, this, &QXNameSettingViewController::add);

    m_nameField = new QLineEdit(view());
    m_nameField->setFont(KitStyle::font(FontRole::Body));
    // The 22 pixel right padding keeps typed text clear of the 20 pixel counter lying over the
    // field's end.
    m_nameField->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: white; "
                                              "border: 1px solid %2; border-radius: 5px; padding: 0 22px 0 6px; }").arg(Palette::css(PaletteRole::SecondaryText), Palette::css(PaletteRole::Divider)));
    connect(m_nameField, &QLineEdit::textChanged, this, &QXNameSettingViewController::textDidChange);

    // The count for an empty field, kMaxWeight / 2; textDidChange() replaces it at the first edit.
    m_tipLabel = new QLabel(QStringLiteral("8"), view());
    m_tipLabel->setFont(KitStyle::font(FontRole::Body));
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PointsStyle::nameSettingTip())));

    platform::CollectionViewFlowLayout layout;
    layout.minimumLineSpacing = 10;
    layout.minimumInteritemSpacing = 10;
    layout.sectionInset = QMarginsF(15, 15, 15, 15);
    // Chips packed from the left inset, 10 apart, whatever room the flow leaves at a row's end.
    m_contentView = new QXEquipmentContentView(layout, view());
    platform::setBackgroundColor(m_contentView, kListBackground);
    // The cell factory and the delete handlers hold a weak pointer, because they are stored in
    // views that may outlive the controller.
    QPointer<QXNameSettingViewController> self(this);
    m_contentView->registerClass(kCellIdentifier, [self] {
        auto *cell = new QXTextCollectionViewCell(kCellIdentifier);
        cell->setEditing(true);
        cell->setDeleteHandler([self](QXTextCollectionViewCell *tapped) {
            if (!self || !self->m_contentView)
                return;
            // The row is looked up at the moment of the tap: cells are reused and rows shift after
            // each insertion or removal, so a row remembered at creation would go stale.
            for (const platform::IndexPath &path : self->m_contentView->indexPathsForVisibleItems()) {
                if (self->m_contentView->cellForItemAtIndexPath(path) == tapped) {
                    self->deleteNameAt(path.row);
                    // Leave at once, since deleteNameAt() has reloaded the view and the remaining
                    // paths describe the old list.
                    return;
                }
            }
        });
        return cell;
    });
    m_contentView->setDataSource(this);
    m_contentView->setCollectionDelegate(this);
    view()->installEventFilter(this);
    // A filter sees only events sent to the object it is installed on, so the list needs its own
    // besides the root view's.
    m_contentView->installEventFilter(this);
    viewDidLayoutSubviews();
}

void QXNameSettingViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    if (m_nameField)
        m_nameField->setFocus();
}

void QXNameSettingViewController::viewWillDisappear(bool animated)
{
    KorvaViewController::viewWillDisappear(animated);
    if (m_nameField)
        m_nameField->clearFocus();
}

bool QXNameSettingViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A tap anywhere outside the field closes the keyboard.
    if (event->type() == QEvent::MouseButtonPress && m_nameField)
        m_nameField->clearFocus();
    return KorvaViewController::eventFilter(watched, event);
}

void QXNameSettingViewController::viewDidLayoutSubviews()
{
    // viewDidLoad() creates all the subviews together, so this one check covers a layout pass that
    // comes before them.
    if (!m_addButton)
        return;
    const QRect area = NavigationBarConfit::contentRect(this);
    const int top = area.top() + 35;
    // QRect::right() is one less than the true edge, hence the + 1. For an area 375 wide starting
    // at 0, the button is at x = 300, the field runs from 15 to 285 and the counter starts at 265.
    m_addButton->setGeometry(area.right() + 1 - 15 - 60, top, 60, 36);
    m_nameField->setGeometry(area.left() + 15, top, m_addButton->x() - 15 - (area.left() + 15), 36);
    m_tipLabel->setGeometry(m_nameField->geometry().right() + 1 - 20, top, 20, 36);
    m_tipLabel->raise();
    const int listTop = top + 36 + 10;
    // The height is held at zero or more for an area too short to reach below the field.
    m_contentView->setGeometry(area.left(), listTop, area.width(), std::max(0, area.bottom() + 1 - listTop));
}

void QXNameSettingViewController::textDidChange()
{
    const QString typed = m_nameField->text();
    m_addButton->setEnabled(!typed.trimmed().isEmpty());
    // The counter shows half the weight left, rounded down: weight 5 gives (16 - 5) / 2 = 5, and
    // weight 15 already gives 0. Text over the limit stays in the field and also shows 0; add() is
    // what refuses it.
    const qint64 left = std::max<qint64>(0, kMaxWeight - StringCutting::lengthByCharacters(typed)) / 2;
    m_tipLabel->setText(QString::number(left));
}

void QXNameSettingViewController::add()
{
    // White space only decides whether the text counts as empty; an accepted name is stored as
    // typed, outer spaces included. A name already in the list is added again.
    const QString typed = m_nameField->text();
    if (typed.trimmed().isEmpty())
        return;
    if (StringCutting::lengthByCharacters(typed) > kMaxWeight) {
        ViewProgress::showMessage(view(), text("常用名称最多8个汉字或16个英文字母"));
        return;
    }
    // Makes sure m_items is loaded before it is dereferenced below.
    items();
    if (m_items->size() >= kMaxNames) {
        ViewProgress::showMessage(view(), text("最多只允许有12个，请删除一部分后重试"));
        return;
    }
    m_items->prepend(typed);
    m_nameField->clear();
    textDidChange();
    m_contentView->reloadData();
    ArchiverHelper::savePointNames(*m_items);
}

void QXNameSettingViewController::deleteNameAt(int index)
{
    items();
    // An index outside the list is ignored, and nothing is saved.
    if (index < 0 || index >= m_items->size())
        return;
    m_items->removeAt(index);
    m_contentView->reloadData();
    ArchiverHelper::savePointNames(*m_items);
}

int QXNameSettingViewController::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(items().size());
}

platform::CollectionViewCell *QXNameSettingViewController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                  const platform::IndexPath &indexPath)
{
    // The cast relies on kCellIdentifier being registered with a factory that makes this cell
    // type.
    auto *cell = static_cast<QXTextCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    cell->setEditing(true);
    // value() gives an empty string for a row past the end, where at() would assert.
    cell->setText(items().value(indexPath.row));
    return cell;
}

QSizeF QXNameSettingViewController::sizeForItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &indexPath)
{
    // The text width plus 30 for the chip's sides, at a fixed height: a text 60 wide makes a 90 by
    // 45 chip.
    return {TextSizing::widthWithFont(items().value(indexPath.row), KitStyle::font(FontRole::Body)) + 30, 45};
}

// ---- preset-name chip

SettingPointNameCollectionViewCell::SettingPointNameCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    m_nameLb = new QLabel(contentView());
    m_nameLb->setAlignment(Qt::AlignCenter);
    m_nameLb->setFont(KitStyle::font(FontRole::Body));
    m_nameLb->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %2; border-radius: 15px;").arg(Palette::css(PaletteRole::Text), Palette::css(PaletteRole::Brand)));
}

void SettingPointNameCollectionViewCell::setName(const QString &name)
{
    m_name = name;
    m_nameLb->setText(name);
}

void SettingPointNameCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first, because the label then copies the content view's
    // rectangle.
    platform::CollectionViewCell::resizeEvent(event);
    m_nameLb->setGeometry(contentView()->rect());
}
