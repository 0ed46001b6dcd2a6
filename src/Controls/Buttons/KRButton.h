#pragma once

#include "Base/Text/AttributedText.h"
#include "Platform/UI/ImageView.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <optional>

class QLabel;

// The kit's button in the shape the screens expect: a title label and an image view laid out
// side by side inside the content rectangle, each moved by its edge insets, with titles, title
// colours and images kept per control state. A state without its own entry shows the normal
// state's. The normal state's image is the button's icon, so loaders that set the icon of any
// button (the file-server pictures) show in it too.
class KRButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Control states as bit values, combinable (selected and highlighted is 5).
    enum State : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
    enum class HorizontalAlignment { Center = 0, Left = 1, Right = 2 };
    enum class VerticalAlignment { Center = 0, Top = 1, Bottom = 2 };
    using ContentMode = platform::ImageView::ContentMode;

    struct EdgeInsets
    {
        double top = 0, left = 0, bottom = 0, right = 0;
        bool operator==(const EdgeInsets &) const = default;
    };

    explicit KRButton(QWidget *parent = nullptr);

    unsigned state() const;
    bool isHighlighted() const { return isDown(); }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    void setTitle(const QString &title, unsigned state);
    QString titleForState(unsigned state) const;
    QString currentTitle() const { return titleForState(state()); }
    void setTitleColor(const QColor &color, unsigned state);
    QColor titleColorForState(unsigned state) const;
    // An attributed title, where set, is shown instead of the plain one.
    void setAttributedTitle(const AttributedText &title, unsigned state);
    std::optional<AttributedText> attributedTitleForState(unsigned state) const;
    void setImage(const QImage &image, unsigned state);
    QImage imageForState(unsigned state) const;
    QImage currentImage() const { return imageForState(state()); }

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets &insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets &insets);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets &insets);
    HorizontalAlignment contentHorizontalAlignment() const { return m_horizontal; }
    void setContentHorizontalAlignment(HorizontalAlignment alignment);
    VerticalAlignment contentVerticalAlignment() const { return m_vertical; }
    void setContentVerticalAlignment(VerticalAlignment alignment);
    // The button's own content mode; the picture's mode is its image view's.
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }

    platform::ImageView *imageView() const { return m_imageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    // The title label's font; the label keeps it across title changes.
    void setTitleFont(const QFont &font);

    // Places the frame (a virtual setGeometry, for buttons that adjust the frame they get).
    virtual void setFrame(const QRectF &frame);
    // Layout runs on the next turn of the event loop after a change, or at once when asked.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews();
    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    virtual void sizeToFit();
    QSize sizeHint() const override;
    // Shows the title, colour and image of the current state again, after the icon was set
    // from outside (a paint also notices it, a turn of the event loop later).
    void reloadContent();

    // The size of the current title in the title label's font (its own fonts when attributed).
    QSizeF titleSize(double maxWidth = 0) const;
    // The size of the current image in points.
    QSizeF imageSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Called after the state changed and the title, colour and image of the new state are shown.
    virtual void stateDidChange() {}

private:
    QRectF placed(const QSizeF &size, const QRectF &content, double offsetX, const EdgeInsets &insets) const;

    QHash<unsigned, QString> m_titles;
    QHash<unsigned, QColor> m_titleColors;
    QHash<unsigned, AttributedText> m_attributedTitles;
    QHash<unsigned, QImage> m_images; // states other than normal; normal is the icon
    // The normal image as given, kept with its pixel ratio (an icon drops it), while the icon
    // is still the one made from it.
    QImage m_normalImage;
    qint64 m_normalIconKey = 0;
    EdgeInsets m_contentInsets, m_titleInsets, m_imageInsets;
    HorizontalAlignment m_horizontal = HorizontalAlignment::Center;
    VerticalAlignment m_vertical = VerticalAlignment::Center;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    bool m_selected = false;
    bool m_layoutPending = false;
    qint64 m_shownIconKey = 0;
    platform::ImageView *m_imageView = nullptr;
    QLabel *m_titleLabel = nullptr;
};
