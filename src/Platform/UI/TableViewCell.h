#pragma once

#include "Platform/UI/SystemColors.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QAbstractButton;

namespace platform {

class ImageView;
class TableView;

// One row of a table: a content view with an image, a text and (by style) a detail text,
// an accessory on the right, the selection look, and the editing and swipe controls.
class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
    enum class AccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3, DetailButton = 4 };
    enum class SelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
    enum class EditingStyle { None = 0, Delete = 1, Insert = 2 };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~TableViewCell() override;

    Style style() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    QWidget *contentView() const { return m_contentView; }
    QLabel *textLabel() const { return m_textLabel; }
    // Null for the default style, as it has no detail.
    QLabel *detailTextLabel() const { return m_detailLabel; }
    ImageView *imageView() const { return m_imageView; }

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // Replaces the accessory type's drawing; the cell owns the view.
    QWidget *accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget *view);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    QColor selectedBackgroundColor() const { return m_selectedBackground; }
    void setSelectedBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Called before a dequeued cell is handed out again.
    virtual void prepareForReuse();

    // Where the editing control, the accessory and the content view go; subclasses that lay
    // out their own views call the base first.
    virtual void layoutSubviews();

    // Drawn by the cell at its bottom edge, as the table asks.
    void setSeparator(bool shown, const QColor &color, const QMargins &inset);
    QMargins separatorInset() const { return m_separatorInset; }

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, EditingStyle style);
    // Swipe actions: buttons uncovered on the right as the content slides left.
    void setActionButtons(const QList<QAbstractButton *> &buttons);
    QList<QAbstractButton *> actionButtons() const;
    double actionsWidth() const;
    double revealOffset() const { return m_reveal; }
    void setRevealOffset(double offset);

    // The grip at the right edge by which a row is dragged to another place; the table shows
    // it while editing rows that may move.
    bool showsReorderControl() const { return m_showsReorderControl; }
    void setShowsReorderControl(bool shows);

    QRect accessoryRect() const;
    QRect editingControlRect() const;
    QRect reorderControlRect() const;
    TableView *tableView() const;

signals:
    void tapped();
    void accessoryButtonTapped();
    void editingControlTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TableView;
    void layoutLabels(const QRect &area);
    int accessoryWidth() const;
    bool selectable() const;

    Style m_style;
    QString m_reuseIdentifier;
    QWidget *m_contentView = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    ImageView *m_imageView = nullptr;
    AccessoryType m_accessoryType = AccessoryType::None;
    QPointer<QWidget> m_accessoryView;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_selectedBackground = platform::systemColor(platform::SystemColor::SelectedCell);
    QColor m_background = Qt::white;
    QColor m_tint = platform::systemColor(platform::SystemColor::Blue);
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_separatorShown = false;
    QColor m_separatorColor = platform::systemColor(platform::SystemColor::Separator);
    QMargins m_separatorInset = QMargins(15, 0, 0, 0);
    QWidget *m_separatorLine = nullptr; // above the content view, which may be opaque
    bool m_editing = false;
    EditingStyle m_editingStyle = EditingStyle::None;
    QWidget *m_actionStrip = nullptr;
    double m_reveal = 0;
    QPointer<TableView> m_table;
    bool m_pressInAccessory = false;
    bool m_pressInEditingControl = false;
    bool m_showsReorderControl = false;
    bool m_pressInReorderControl = false;
};

} // namespace platform
