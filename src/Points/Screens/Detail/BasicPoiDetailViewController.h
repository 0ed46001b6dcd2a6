#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Navigation/CusNavigationBar.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Controls/Views/KRImageView.h"
#include "Points/Screens/Cells/InterestAttachmentView.h"
#include "Points/Screens/Cells/InterestPointTitleTableViewCell.h"
#include "Points/Screens/Detail/InterestPointAttachmentPreview.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QPointer>
#include <QToolButton>

#include <memory>


// The common part of the local and the cloud detail of an interest point: its own bar with
// the name and a share button, the attachment header, the field rows (name and type, time,
// address with coordinates, description that folds, telephone), the reverse geocoding of a
// missing address and the way into the attachment browser.
class BasicPoiDetailViewController : public KorvaViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate,
                                     public KRGeoCodeSearchDelegate,
                                     public InterestAttachmentViewDelegate,
                                     public CusNavigationBarDelegate,
                                     public InterestPointAttachmentPreviewDelegate
{
    Q_OBJECT
public:
    enum Kind : unsigned { Local = 0, Cloud = 1 };
    static constexpr double kTopBand = 27;
    static constexpr double kFoldedLabelHeight = 70;
    static constexpr double kFoldedRowHeight = 80;

    // One row: a field model or the title model.
    struct Row
    {
        AKTableViewCellDataPtr data;
        InterestPointTitleCellDataPtr title;
    };

    explicit BasicPoiDetailViewController(unsigned kind, QObject *parent = nullptr);
    ~BasicPoiDetailViewController() override;

    unsigned type() const { return m_type; }
    InterestPointDataPtr pointData() const { return m_pointData; }
    // Does not refresh the screen.
    void setPointData(const InterestPointDataPtr &point) { m_pointData = point; }
    bool desIsOpen() const { return m_desIsOpen; }

    const QList<QList<Row>> &cellDataArray() const { return m_cellDataArray; }
    platform::TableView *tableView() const { return m_tableView; }
    CusNavigationBar *cusNavigationBar() const { return m_cusNavigationBar; }
    InterestAttachmentView *attachmentTopView() const { return m_attachmentTopView; }
    QToolButton *openBtn() const { return m_openBtn; }
    QWidget *footerView();
    KRGeoCodeSearch *geocodesearch() const { return m_geocodesearch.get(); }
    AKTableViewCellDataPtr addressCellData() const { return m_addressCellData; }

    quint64 numberOfFileInfo() const;
    QList<KorvaFileInfoPtr> getPointDataAllFileInfo() const;

    virtual void setupTableViewCellData();
    virtual void setupHeaderView();
    virtual void setupFooterView();
    virtual void reloadData();
    virtual void viewsAdjustWithHasAttachment(bool hasAttachment);
    void descriptionOpenClick();
    // Starts the reverse geocoding of the point's coordinate.
    void startReverseGeocoding();
    // Pushes the point's own map screen, titled with its name.
    void mapItemTapped();
    // Hands the point's coordinate to the navigator as the destination.
    void destinationItemTapped();
    void shareInterestPoint();

    void interestAttachmentViewClick() override;
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;
    // A chosen photo opens the browser at it; a voice plays; a video opens in the player.
    void interestPointAttachmentPreviewDidSelectAttachment(InterestPointAttachmentPreview *preview,
                                                           const KorvaFileInfoPtr &file, int index) override;

    bool hideNavigationBarOnViewAppear() override { return true; }

    int numberOfSectionsInTableView(platform::TableView *) override { return int(m_cellDataArray.size()); }
    int numberOfRowsInSection(platform::TableView *, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.0000001; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // A tapped web link in the title: the web page screen, with credentials only for the
    // application's own pages.
    void openTitleLink(const QString &link);
    // Puts the subclass's bottom bars along the foot of the view.
    virtual void layoutBottomBars() {}
    QList<QList<Row>> &mutableCellDataArray() { return m_cellDataArray; }
    // Opens the new location alarm screen prefilled with the point: 200 m, once, switched on.
    void pushLocationAlarm();
    platform::ViewController *pushTarget();

private:
    platform::TableViewCell *descriptionCellWithIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath);
    double descriptionHeight() const;
    void setupHeaderViewAfterBackImageGet(bool result);
    void attachmentDidDeleteAction(InterestPointData *point);

    unsigned m_type = Local;
    InterestPointDataPtr m_pointData;
    QList<QList<Row>> m_cellDataArray;
    platform::TableView *m_tableView = nullptr;
    QPointer<QWidget> m_footerView;
    QPointer<InterestPointAttachmentPreview> m_attachmentPreview; // a slot no screen fills
    QPointer<InterestAttachmentView> m_attachmentTopView;
    std::unique_ptr<KRGeoCodeSearch> m_geocodesearch;
    CusNavigationBar *m_cusNavigationBar = nullptr;
    AKTableViewCellDataPtr m_addressCellData;
    AKTableViewCellDataPtr m_descriptionCellData;
    bool m_desIsOpen = false;
    QPointer<QToolButton> m_openBtn;
    double m_openRotation = 0;
};
