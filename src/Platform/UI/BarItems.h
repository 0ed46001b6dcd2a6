#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {

// A button of a navigation bar: a title or an image, or a custom view.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    enum class Style { Plain = 0, Bordered = 1, Done = 2 };
    // How a bar draws the image: by default as a shape in the bar's tint (a template), or
    // in the image's own colours.
    enum class ImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };
    using Action = std::function<void(BarButtonItem *)>;

    explicit BarButtonItem(QObject *parent = nullptr);
    BarButtonItem(const QString &title, Style style, Action action, QObject *parent = nullptr);
    BarButtonItem(const QImage &image, Style style, Action action, QObject *parent = nullptr);
    // The item does not own the view; whoever shows the bar parents it.
    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    Style style() const { return m_style; }
    void setStyle(Style style);
    ImageRenderingMode imageRenderingMode() const { return m_renderingMode; }
    void setImageRenderingMode(ImageRenderingMode mode);
    QMargins imageInsets() const { return m_imageInsets; }
    void setImageInsets(const QMargins &insets);
    QWidget *customView() const { return m_customView; }
    void setCustomView(QWidget *view);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setAction(Action action) { m_action = std::move(action); }
    // What a tap does: runs the action while the item is enabled.
    void trigger();

signals:
    void changed();

private:
    QString m_title;
    QImage m_image;
    Style m_style = Style::Plain;
    ImageRenderingMode m_renderingMode = ImageRenderingMode::Automatic;
    QMargins m_imageInsets;
    QPointer<QWidget> m_customView;
    bool m_enabled = true;
    QColor m_tintColor;
    int m_tag = 0;
    Action m_action;
};

// What a navigation bar shows for one screen.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    // Items without a parent are adopted by this navigation item.
    QList<BarButtonItem *> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<BarButtonItem *> &items);
    BarButtonItem *leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem *item);
    QList<BarButtonItem *> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem *> &items);
    BarButtonItem *rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem *item);

    // The title of the back button shown on the next screen; empty: this item's title.
    QString backButtonTitle() const { return m_backButtonTitle; }
    void setBackButtonTitle(const QString &title);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    QList<BarButtonItem *> adopt(const QList<BarButtonItem *> &items);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<QPointer<BarButtonItem>> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    QString m_backButtonTitle;
    bool m_hidesBackButton = false;
};

// What a tab bar shows for one tab. A badge value of an empty (not null) string is a dot.
class TabBarItem : public QObject
{
    Q_OBJECT
public:
    explicit TabBarItem(QObject *parent = nullptr);
    TabBarItem(const QString &title, const QImage &image, const QImage &selectedImage,
               QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QImage selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QImage &image);
    std::optional<QString> badgeValue() const { return m_badge; }
    void setBadgeValue(const std::optional<QString> &badge);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

signals:
    void changed();

private:
    QString m_title;
    QImage m_image;
    QImage m_selectedImage;
    std::optional<QString> m_badge;
    int m_tag = 0;
};

} // namespace platform
