#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Controls/Collections/QXEquipmentContentViewLayout.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/PageControl.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace platform {
class ViewController;
} // namespace platform

// The row of common point names ("常用名称") a tap puts into the host's name field, with a
// button that opens their editor. Style 0 is a light panel whose chips wrap without
// scrolling; a greater style is a dark glass over a photo whose chips run in pages. Every
// picker follows each broadcast change of the list.
class QXPointNameSettingView : public QWidget,
                               public platform::CollectionViewDataSource,
                               public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    explicit QXPointNameSettingView(QWidget *parent = nullptr);
    ~QXPointNameSettingView() override;

    int style() const { return m_style; }
    bool isImageMask() const { return m_style > 0; }
    // Builds the whole view again for the style; the names read so far stay.
    void setStyle(int style);
    void reloadData();

    // Read from the cache on first use; afterwards only the change notification replaces it.
    const QStringList &items();
    void setItems(const QStringList &items) { m_items = items; }

    std::function<void(const QString &name)> DidSelectName;
    void setResponderVC(platform::ViewController *responder);
    // The editor of the names, pushed on the host's stack; nothing without a host or stack.
    std::function<void(platform::ViewController *host)> openSettings;
    void settingButtonDidPressed();

    QXEquipmentContentView *contentView() const { return m_contentView; }
    platform::PageControl *pageControl() const { return m_pageControl; }
    KRButton *settingButton() const { return m_settingButton; }
    QLabel *titleLabel() const { return m_titleLabel; }

    // The header and every row of chips, for hosts that size the list style to its content.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(platform::CollectionView *collectionView, int section) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void placePageControl();
    void observeNames();

    int m_style = 0;
    std::optional<QStringList> m_items;
    bool m_readingItems = false;
    QPointer<platform::ViewController> m_responderVC;
    QPointer<QWidget> m_header;
    QPointer<KRButton> m_settingButton;
    QPointer<QLabel> m_titleLabel;
    QPointer<QXEquipmentContentView> m_contentView;
    QPointer<platform::PageControl> m_pageControl;
};
