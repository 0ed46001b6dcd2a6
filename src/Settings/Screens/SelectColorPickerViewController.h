/*
 * Holds a colour in three forms during one visit: the text it started from, the working QColor and
 * the text of the last pick. The result goes to a delegate, a block or both; the delegate also
 * gets the index path back, so it can tell which row to update. The sub-views are held by guarded
 * pointers because their parent widgets own them.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"

#include <QColor>
#include <QPointer>

#include <functional>

#include "Settings/Screens/ColorPickerViews.h"
class SelectColorPickerViewController;

class SelectColorPickerViewControllerDelegate
{
public:
    virtual ~SelectColorPickerViewControllerDelegate() = default;
    virtual void setTrackColorAtIndexPath(const platform::IndexPath &indexPath, const QString &color) = 0;
};

// Picks a line colour with a hue strip and a saturation-and-brightness square, beside the
// colour it started from.
class SelectColorPickerViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit SelectColorPickerViewController(QObject *parent = nullptr);

    QString colorStr() const { return m_colorStr; }
    // Set this before the view loads: the swatches and pickers take their starting colour from it
    // once, in viewDidLoad().
    void setColorStr(const QString &color) { m_colorStr = color; }
    platform::IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const platform::IndexPath &indexPath) { m_indexPath = indexPath; }
    SelectColorPickerViewControllerDelegate *delegate() const { return m_delegate; }
    // Not owned; the delegate must outlive the screen or be reset to null.
    void setDelegate(SelectColorPickerViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Told the colour on "done", as the delegate is.
    void setChosenBlock(std::function<void(const QString &color)> block) { m_chosenBlock = std::move(block); }

    QColor color() const { return m_color; }
    // Moves the pickers without marking a pick: chosenColorText() stays as it was.
    void setColor(const QColor &color);
    // The text a picked colour is stored as: "0xAARRGGBB", opaque, like the defaults.
    static QString colorText(const QColor &color);
    // Empty until a colour is picked.
    QString chosenColorText() const { return m_chosen; }

    SBPickerView *colorPickerView() const { return m_colorPickerView; }
    HuePickerView *huePickerView() const { return m_huePickerView; }
    QWidget *curColorImgView() const { return m_curColorImgView; }
    void done();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void picked(const QColor &color);

    QString m_colorStr;
    QString m_chosen;
    QColor m_color;
    platform::IndexPath m_indexPath;
    SelectColorPickerViewControllerDelegate *m_delegate = nullptr;
    std::function<void(const QString &color)> m_chosenBlock;
    QPointer<QWidget> m_topShowColorView;
    QPointer<QWidget> m_curColorImgView;
    QPointer<QWidget> m_oldColorImgView;
    QPointer<SBPickerView> m_colorPickerView;
    QPointer<HuePickerView> m_huePickerView;
    QPointer<QWidget> m_marker;
};
