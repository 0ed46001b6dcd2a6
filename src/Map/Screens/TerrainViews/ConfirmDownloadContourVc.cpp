/*
 * Confirms a terrain download and hands it to a queue. Loading the view writes the block count and
 * the estimated sizes from the ids, so the ids and the kind must be set before that. okClicked
 * then checks the name, the network and the disk in turn, fills a TerrainDownloadProvider and
 * passes it to the road-network or the contour manager. m_contourOrRoad picks the catalogue, the
 * texts, the space estimate and the queue, so changing it midway would mix the two kinds.
 */
#include "Map/Screens/TerrainViews/ConfirmDownloadContourVc.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Core/Files/StorageCheckTool.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>

ConfirmDownloadContourVc::ConfirmDownloadContourVc(QObject *parent) : KorvaViewController(parent) {}

QString ConfirmDownloadContourVc::kindWord() const
{
    return KRLocalizedString(m_contourOrRoad ? QStringLiteral("路网") : QStringLiteral("等高线"));
}

// Keeps the catalogue's sum, with 0 standing for not known yet. A missing catalogue or a sum of 0
// is asked for again on the next call, while a non-zero sum stays even if the ids are replaced.
qint64 ConfirmDownloadContourVc::totalSize()
{
    if (m_totalSize == 0) {
        if (m_contourOrRoad) {
            if (auto roads = RoadNetworkConfigDataManager::manager())
                m_totalSize = roads->sizeOfRoadIDArray(m_fileIDs);
        } else if (auto contours = ContourConfigDataManager::manager()) {
            m_totalSize = contours->sizeOfTifIDArray(m_fileIDs);
        }
    }
    return m_totalSize;
}

// Finds the box around the chosen blocks, which is held apart from the area box in
// m_maxMinCoordinate. Without a catalogue, or with a key absent from its answer, the value becomes
// 0, as an invalid QVariant converts to 0.
void ConfirmDownloadContourVc::getAllAreaBlockRange()
{
    QVariantMap box;
    if (m_contourOrRoad) {
        if (auto roads = RoadNetworkConfigDataManager::manager())
            box = roads->getRegionWithRoadIDs(m_fileIDs);
    } else if (auto contours = ContourConfigDataManager::manager()) {
        box = contours->getRegionOfAraeBlock(m_fileIDs);
    }
    m_minLat = box.value(QStringLiteral("minLat")).toDouble();
    m_maxLat = box.value(QStringLiteral("maxLat")).toDouble();
    m_minLon = box.value(QStringLiteral("minLon")).toDouble();
    m_maxLon = box.value(QStringLiteral("maxLon")).toDouble();
}

void ConfirmDownloadContourVc::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::FillPanel));
    view()->setPalette(palette);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { okClicked(); }, navigationItem()));

    m_nameRow = new QWidget(view());
    m_nameRow->setAutoFillBackground(true);
    m_nameRow->setStyleSheet(QStringLiteral("background: white;"));
    auto *caption = new QLabel(KRLocalizedString(QStringLiteral("名称：")), m_nameRow);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: grey;"));
    caption->setGeometry(0, 0, 80, 60);
    m_nameField = new QLineEdit(m_nameRow);
    m_nameField->setPlaceholderText(KRLocalizedString(QStringLiteral("请输入名称")));
    m_nameField->setFrame(false);

    m_sizeLabel = new QLabel(view());
    m_sizeLabel->setWordWrap(true);
    m_sizeLabel->setStyleSheet(QStringLiteral("color: grey; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)));
    const qint64 count = m_fileIDs.size();
    const qint64 size = totalSize();
    // Roads show just the download size. Contours add the range expected after conversion, 25 to
    // 56 times the download: 10 MB is announced as about 250 MB to 560 MB.
    m_sizeLabel->setText(m_contourOrRoad
                             ? OfflineTexts::format(QStringLiteral("（%ld区块，约%@）"), {count, OfflineTexts::sizeText(size)})
                             : OfflineTexts::format(QStringLiteral("（%ld区块，约%@，下载解析后约%@ ~ %@）"),
                                                    {count, OfflineTexts::sizeText(size), OfflineTexts::sizeText(size * 25),
                                                     OfflineTexts::sizeText(size * kContourExpansion)}));

    m_line = new QWidget(view());
    m_line->setStyleSheet(QStringLiteral("background: grey;"));
    m_hintLabel = new QLabel(view());
    m_hintLabel->setWordWrap(true);
    m_hintLabel->setTextFormat(Qt::RichText);
    m_hintLabel->setStyleSheet(QStringLiteral("color: grey; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)));
    const QString hint = KRLocalizedString(m_contourOrRoad ? QStringLiteral("点击主界面，新界面中开启路网数据叠加功能")
                                                           : QStringLiteral("点击主界面，新界面中开启等高线数据叠加功能"));
    // The icon is embedded in the HTML as base64 PNG data, so the label needs no image file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Icons::image(IconId::MapLayers, 16, PaletteRole::Brand).save(&buffer, "PNG");
    const QString image = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"16\" height=\"16\">")
                              .arg(QString::fromLatin1(png.toBase64()));
    // The icon goes after the first five characters, which in the Chinese text are 点击主界面. A
    // translated text is cut at the same count. Both halves are escaped because the label reads
    // them as rich text.
    m_hintLabel->setText(hint.left(5).toHtmlEscaped() + image + hint.mid(5).toHtmlEscaped());
}

void ConfirmDownloadContourVc::viewDidLayoutSubviews()
{
    const int w = view()->width();
    const int h = view()->height();
    // The rows sit under the navigation bar, which is part of this view's window here.
    const int top = 0;
    m_nameRow->setGeometry(0, top, w, 60);
    // The field begins where the 80 wide caption ends and leaves 10 free on the right.
    m_nameField->setGeometry(80, 0, w - 90, 60);
    m_sizeLabel->setGeometry(10, top + 60, w - 20, 50);
    m_line->setGeometry(30, h - 80, w - 60, 1);
    m_hintLabel->setGeometry(20, h - 79, w - 40, 79);
}

void ConfirmDownloadContourVc::tell(const QString &message)
{
    OfflineTexts::tell(this, message, KRLocalizedString(QStringLiteral("知道了")));
}

// A failed check shows a message and returns, leaving the screen open with the name as typed, so
// the user can correct it and try again. Nothing is queued until the checks have passed.
void ConfirmDownloadContourVc::okClicked()
{
    const QString name = m_nameField->text();
    // size counts UTF-16 units, so 12 Latin letters fill the limit just as 12 common Chinese
    // characters do. Spaces count too: trimming serves only the blank test below, and the name is
    // stored as typed.
    if (name.size() > kMaxNameLength) {
        ViewControllerProgress::showMessage(this, OfflineTexts::format(QStringLiteral("%@叠加数据名称最多12个汉字"), {kindWord()}));
        return;
    }
    if (name.trimmed().isEmpty()) {
        ViewControllerProgress::showMessage(this, OfflineTexts::format(QStringLiteral("请先输入%@叠加数据名称"), {kindWord()}));
        return;
    }
    if (!OfflineTexts::isReachable()) {
        tell(KRLocalizedString(QStringLiteral("网络连接错误，请检查网络连接")));
        return;
    }
    if (OfflineTexts::wifiOnlyForbids()) {
        tell(KRLocalizedString(QStringLiteral("非WIFI环境，如果您想下载可以去地图设置关闭“仅在WIFI下下载地图”")));
        return;
    }
    // The box fields are copied into the provider below, so they must be computed first.
    getAllAreaBlockRange();
    auto provider = std::make_shared<TerrainDownloadProvider>();
    provider->name = name;
    provider->blockIDArray = m_fileIDs;
    provider->totalNum = m_fileIDs.size();
    provider->status = 0;
    provider->minLat = m_minLat;
    provider->maxLat = m_maxLat;
    provider->minLon = m_minLon;
    provider->maxLon = m_maxLon;
    provider->totalSize = totalSize();
    provider->dTime = platform::Clock::now();
    for (const Coordinate &corner : m_pointArray)
        provider->pointArray.append(QVariantMap{{QStringLiteral("latitude"), corner.latitude},
                                                {QStringLiteral("longitude"), corner.longitude}});
    // Roads need room for the download size alone. Contours are checked against the converted
    // size: a 100 MB download asks for 5600 MB.
    qint64 needed = provider->totalSize;
    if (m_contourOrRoad) {
        provider->cacheData = false;
    } else {
        provider->areaMinLat = m_maxMinCoordinate.value(QStringLiteral("minLat")).toDouble();
        provider->areaMaxLat = m_maxMinCoordinate.value(QStringLiteral("maxLat")).toDouble();
        provider->areaMinLon = m_maxMinCoordinate.value(QStringLiteral("minLon")).toDouble();
        provider->areaMaxLon = m_maxMinCoordinate.value(QStringLiteral("maxLon")).toDouble();
        needed = provider->totalSize * kContourExpansion;
    }
    StorageCheckTool &storage = StorageCheckTool::sharedInstance();
    // Has to come before the queue call: TooLittle ends here, while Unknown goes on and is
    // reported at the end.
    const StorageCheckTool::DownloadSpace space = storage.spaceForTerrainDownload(needed);
    if (space == StorageCheckTool::DownloadSpace::TooLittle) {
        tell(OfflineTexts::format(QStringLiteral("手机可用存储空间仅%@，请减小下载范围"),
                                  {OfflineTexts::sizeText(storage.freeDiskSpaceInBytes())}));
        return;
    }
    if (m_contourOrRoad)
        RoadNetworkDownloadManger::sharedInstance().addDownloadProvider(provider);
    else
        TifFileDownloadManager::sharedInstance().addDownloadProvider(provider);
    // The navigation controller's presenter is preferred, so the whole stack closes and not this
    // screen alone. The cast gives both branches of the conditional one type. Without a presenter
    // nothing is dismissed.
    platform::ViewController *stack = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    platform::ViewController *presenter = stack->presentingViewController();
    const bool unknownSpace = space == StorageCheckTool::DownloadSpace::Unknown;
    // Taken before the dismissal, because the view may no longer be in a window afterwards.
    QWidget *window = view()->window();
    if (presenter)
        presenter->dismissViewController(true);
    // A figure nobody can read does not stop the download; the user is told.
    if (unknownSpace && window)
        ViewProgress::showMessage(window, StorageCheckTool::unknownFreeSpaceWarning());
}
