#pragma once

#include "Media/Services/Picker/PVAssetModel.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>

class PVImagePickerController;

// The picker's root screen: the albums with their poster, name, count and how many of their
// assets are selected; a row pushes the grid of that album.
class PVAlbumPickerController : public platform::ViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 70;

    explicit PVAlbumPickerController(QObject *parent = nullptr);
    ~PVAlbumPickerController() override;

    int columnNumber() const { return m_columnNumber; }
    void setColumnNumber(int columns) { m_columnNumber = columns; }
    const QList<PVAlbumModel> &albumArr() const { return m_albumArr; }
    void setAlbumArr(const QList<PVAlbumModel> &albums) { m_albumArr = albums; }
    bool albumsLoaded() const { return m_loaded; }
    platform::TableView *tableView() const { return m_tableView; }

    // Every entry, videos of any length included: lengths are checked when a video is chosen.
    static QList<PVAssetModel> examineVideoTime(const QList<PVAssetModel> &models);
    void configTableView();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    PVImagePickerController *imagePicker() const;
    void updateTitle();

    int m_columnNumber = 4;
    QList<PVAlbumModel> m_albumArr;
    bool m_loaded = false;
    QPointer<platform::TableView> m_tableView;
};
