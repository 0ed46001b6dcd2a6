#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Map/Services/Sources/KRMapSource.h"

#include <QList>
#include <QPointer>

class QPushButton;
class QXAlertView;
class TileSourceEditorViewController;
namespace platform {
class BarButtonItem;
class ScrollView;
}

class TileSourceEditorViewControllerDelegate
{
public:
    virtual ~TileSourceEditorViewControllerDelegate() = default;
    virtual void didSaveMapSource(TileSourceEditorViewController *editor, const KRMapSourcePtr &source) = 0;
};

// Creates a custom tile source or edits one: name, description, URL template, zoom range,
// tile size and coordinate system. Every dialog writes into the editor's own copy; "保存"
// stores it through the map source manager. A system source opens read-only.
class TileSourceEditorViewController : public KorvaViewController
{
    Q_OBJECT
public:
    static constexpr int kMaxZoomLevel = 23;

    explicit TileSourceEditorViewController(QObject *parent = nullptr);
    ~TileSourceEditorViewController() override;

    KRMapSourcePtr mapSource() const { return m_mapSource; }
    // The editor works on a copy with the same id.
    void setMapSource(const KRMapSourcePtr &source) { m_mapSource = source ? source->copy() : nullptr; }
    void setDelegate(TileSourceEditorViewControllerDelegate *delegate) { m_delegate = delegate; }

    platform::BarButtonItem *saveItem() const { return m_saveItem; }
    QPushButton *nameButton() const { return m_nameButton; }
    QPushButton *descButton() const { return m_descButton; }
    QPushButton *tileSizeButton() const { return m_tileSizeButton; }
    QPushButton *minLevelButton() const { return m_minLevelButton; }
    QPushButton *maxLevelButton() const { return m_maxLevelButton; }
    QPushButton *coordinateSystemButton() const { return m_coordinateSystemButton; }
    QPushButton *tileUrlButton() const { return m_tileUrlButton; }
    // The dialog open now, else null.
    QXAlertView *openDialog() const { return m_dialog; }

    static QString nameTitleOfCoordinateSystem(quint32 system);
    // http or https with a host and each of {x}, {y} and {z}.
    static bool isValidTileUrlTemplate(const QString &urlTemplate);

    void nameButtonTapped();
    void descButtonTapped();
    void tileUrlButtonTapped();
    void minLevelButtonTapped();
    void maxLevelButtonTapped();
    void tileSizeButtonTapped();
    void coordinateSystemButtonTapped();
    void saveButtonTapped();
    void updateView();
    void viewNeedsAttention(QWidget *field);
    // Read-only mode: a tap explains, a long press copies the field's text.
    void tapGetstureHandler();
    void longPressGesture(QPushButton *button);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void editText(const QString &title, const QString &current, std::function<void(const QString &)> store);
    void editLevel(bool minimum);
    void choose(const QString &title, const QStringList &rows, int current, std::function<void(int)> store);
    void changed();

    KRMapSourcePtr m_mapSource;
    TileSourceEditorViewControllerDelegate *m_delegate = nullptr;
    platform::BarButtonItem *m_saveItem = nullptr;
    platform::ScrollView *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_nameButton = nullptr;
    QPushButton *m_descButton = nullptr;
    QPushButton *m_tileSizeButton = nullptr;
    QPushButton *m_minLevelButton = nullptr;
    QPushButton *m_maxLevelButton = nullptr;
    QPushButton *m_coordinateSystemButton = nullptr;
    QPushButton *m_tileUrlButton = nullptr;
    QList<QWidget *> m_editableButtons;
    QPointer<QXAlertView> m_dialog;
};
