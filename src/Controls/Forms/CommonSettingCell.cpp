/*
 * Shows one settings model as a title, a subtitle and an optional switch. setSettingObject copies
 * the model's values into the child views and then calls layoutSubviews, which reads the same
 * model again to place them. For cellType 3 the subtitle's size comes from the model's cellHeight,
 * so that has to run before the layout. A switch change goes straight to the delegate and leaves
 * the model as it was.
 */
#include "Controls/Forms/CommonSettingCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/Switch.h"

#include <QLabel>

CommonSettingCell::CommonSettingCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    m_mainTitleLabel = new QLabel(contentView());
    m_mainTitleLabel->setFont(KitStyle::font(FontRole::Headline));
    CellStyle::setTextColor(m_mainTitleLabel, Palette::color(PaletteRole::Text));
    m_subTitleLabel = new QLabel(contentView());
    m_subTitleLabel->setFont(KitStyle::font(FontRole::Body));
    m_subTitleLabel->setWordWrap(true);
    CellStyle::setTextColor(m_subTitleLabel, CellStyle::kLightGray);
}

void CommonSettingCell::setSettingObject(const NSCommonSettingObjectPtr &settingObject)
{
    m_settingObject = settingObject;
    // Stands in for a null model, so a cleared cell gets empty texts and no selection. It is a
    // named local because the reference below may bind to it.
    const NSCommonSettingObject empty;
    const NSCommonSettingObject &model = settingObject ? *settingObject : empty;
    setSelectionStyle(model.canSelected ? SelectionStyle::Gray : SelectionStyle::None);
    if (model.accessoryType == 1) {
        setAccessoryType(AccessoryType::DisclosureIndicator);
    } else if (model.accessoryType == 2) {
        // A reused cell keeps its one switch; making another on each call would stack switches and
        // connections.
        if (!m_switchView) {
            auto *control = new platform::Switch(contentView());
            connect(control, &platform::Switch::valueChanged, this, [this, control] { switchViewChangedValue(control); });
            control->show();
            m_switchView = control;
        }
        m_switchView->setOn(model.accessoryValue.toBool(), false);
    } else {
        setAccessoryType(AccessoryType::None);
    }
    m_mainTitleLabel->setText(model.title());
    m_subTitleLabel->setText(model.subTitle);
    // New texts change the title's width without resizing the cell, so the layout is asked for
    // here.
    layoutSubviews();
}

void CommonSettingCell::switchViewChangedValue(platform::Switch *control)
{
    if (m_delegate)
        m_delegate->accessoryValueChanged(this, control->isOn());
}

void CommonSettingCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_mainTitleLabel)
        return;
    const int w = width();
    const int h = height();
    const QSizeF fit = TextSizing::boundingSize(m_mainTitleLabel->text(), m_mainTitleLabel->font(), QSizeF(300, 0));
    const QSize title(int(std::ceil(fit.width())), int(std::ceil(fit.height())));
    const NSCommonSettingObject empty;
    const NSCommonSettingObject &model = m_settingObject ? *m_settingObject : empty;
    // The title's top margin of 15 and the gap of 5 match the sum in cellHeight: with a title 20
    // high the subtitle starts at 40.
    if (model.cellType == 3) {
        m_mainTitleLabel->setGeometry(16, 15, title.width(), title.height());
        m_subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_subTitleLabel->setGeometry(QRectF(QPointF(16, 15 + title.height() + 5), model.subTitleSize()).toRect());
    } else {
        m_mainTitleLabel->setGeometry(16, (h - title.height()) / 2, title.width(), title.height());
        m_subTitleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The subtitle ends 30 points before the right edge: with w 375 and left 105 it is 240
        // wide. In a narrow cell the width stops at 0.
        m_subTitleLabel->setGeometry(int(model.left()), m_mainTitleLabel->y(), qMax(0, int(w - model.left() - 30)),
                                     title.height());
    }
    if (m_switchView && model.accessoryType == 2) {
        const QSize size = m_switchView->sizeHint();
        m_switchView->setGeometry(w - 60, (h - size.height()) / 2, size.width(), size.height());
        m_switchView->show();
    } else if (m_switchView) {
        // Kept for the cell's life, out of sight on rows without a switch.
        m_switchView->hide();
    }
}
