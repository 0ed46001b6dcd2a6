#pragma once

#include "Controls/Cells/AKLabelAppearence.h"
#include "Platform/UI/TableView.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// One row of a grouped settings-like table described by data: the screen keeps a list of
// these and answers the table's questions (cell, height) from them alone. Subclasses add a
// control on the right. Each class makes its own cells, reused per class and style, so one
// table can mix every kind.
class AKTableViewCellData : public std::enable_shared_from_this<AKTableViewCellData>
{
public:
    using ConfigBlock = std::function<void(AKTableViewCellData &data)>;
    // The screen's reaction to a tap, run from its own row-selection handler.
    using SelectedBlock = std::function<void(platform::TableView *tableView, const platform::IndexPath &indexPath)>;

    AKTableViewCellData();
    virtual ~AKTableViewCellData();

    // A new model of the class T with the four values set.
    template <class T = AKTableViewCellData>
    static std::shared_ptr<T> cellDataWithTitle(const QString &title, const QString &detailText, qint64 style,
                                                qint64 accessoryType)
    {
        auto data = std::make_shared<T>();
        data->titleText = title;
        data->detailText = detailText;
        data->style = style;
        data->accessoryType = accessoryType;
        return data;
    }

    static double heightForCellData(const AKTableViewCellData &data);

    // Refreshes the model (configBlock), then takes a reused cell of this class and style or
    // makes one, and fills it.
    platform::TableViewCell *cellForDataInTableView(platform::TableView *tableView);
    void updateCellData();
    QString reuseIdentifier() const;

    QImage image;
    QString titleText;
    QString detailText;
    // 0 default, 1 value on the right, 2 value beside a small title, 3 subtitle.
    qint64 style = 0;
    // Fixed row height; 0 computes it.
    double height = 0;
    AKLabelAppearencePtr titleAppearence = AKLabelAppearence::defaultTitleAppearence();
    AKLabelAppearencePtr detailAppearence = AKLabelAppearence::defaultDetailAppearence();
    // 0 none, 1 disclosure indicator, 2 detail disclosure button, 3 check mark.
    qint64 accessoryType = 0;
    // 0 none, 1 blue, 2 grey, 3 default.
    qint64 selectionStyle = 3;
    // Width of a custom accessory control, for measuring the texts.
    double accessoryViewWidth = 0;
    QString key;
    bool disabled = false;
    ConfigBlock configBlock;
    SelectedBlock selectedBlock;

protected:
    // "%1" stands for the style.
    virtual QString reuseIdentifierFormat() const { return QStringLiteral("InfoCellIdentifier%1"); }
    // Adds the class's control to a new cell.
    virtual void prepareNewCell(platform::TableViewCell *cell) {}
    // Puts the model into the class's control, after the common part.
    virtual void fillCell(platform::TableViewCell *cell) {}
};

using AKTableViewCellDataPtr = std::shared_ptr<AKTableViewCellData>;

// The common part of a model applied to any cell: image, both labels in their looks (the
// disabled colours for a disabled row), accessory, selection style, and whether it takes
// touches.
void setupCellForData(platform::TableViewCell *cell, const AKTableViewCellData &data);
