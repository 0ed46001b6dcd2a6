/*
 * Fills and lays out one row for a cached terrain block. setItem stores the block, draws what is
 * already known through show and, if the place name is missing, starts a reverse geocoding
 * request. The answer comes back through onGetReverseGeoCodeResult, which stores the name, passes
 * it to the callback and draws the row again. Because cells are reused, m_request ties an answer
 * to the block now on display.
 */
#include "Map/Screens/TerrainViews/TerrainCacheCell.h"

#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Controls/Style/KitStyle.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
int fittedHeight(const QLabel *label)
{
    // A single space stands in for empty text, so an empty label is still measured as one line.
    const QString text = label->text().isEmpty() ? QStringLiteral(" ") : label->text();
    return QFontMetrics(label->font()).boundingRect(QRect(0, 0, 200, 1000), Qt::TextWordWrap, text).height();
}
} // namespace

TerrainCacheCell::TerrainCacheCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_geocodesearch.setDelegate(this);
    m_idLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Title), .color = Qt::gray});
    m_addressLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Caption), .color = Palette::color(PaletteRole::TertiaryText)});
    m_sizeLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Caption), .color = Palette::color(PaletteRole::TertiaryText)});
}

void TerrainCacheCell::setItem(const TerrainCacheItem &item, AddressFound found)
{
    m_item = item;
    m_found = std::move(found);
    show();
    // Cleared before the test, so a block that needs no lookup doesn't keep the request id of the
    // block shown before it.
    m_request = 0;
    // Only (0, 0) counts as no position: a block on the equator at longitude 100 is still looked
    // up.
    if (m_item.address.isEmpty() && (m_item.centre.latitude != 0 || m_item.centre.longitude != 0))
        m_request = m_geocodesearch.reverseGeoCode({m_item.centre});
}

void TerrainCacheCell::show()
{
    m_idLab->setText(OfflineTexts::format(QStringLiteral("%lld"), {m_item.blockID}));
    m_addressLab->setText(m_item.address);
    m_sizeLab->setText(OfflineTexts::format(QStringLiteral("文件大小：%@"), {OfflineTexts::sizeText(m_item.bytes)}));
    layoutSubviews();
}

void TerrainCacheCell::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                 const std::optional<KRError> &error)
{
    // A late answer for a block the reused cell no longer shows is dropped.
    if (error || !result || search->answeringRequestId() != m_request)
        return;
    QString place;
    // The name of the first place of interest is preferred; the plain address is used when there
    // is none or its name is empty.
    if (!result->poiList.isEmpty() && result->poiList.first() && !result->poiList.first()->name().isEmpty())
        place = result->poiList.first()->name();
    else
        place = result->address;
    // With no usable name nothing is stored, so the address stays empty and the next setItem for
    // this block asks again.
    if (place.isEmpty())
        return;
    // Set before the callback, so the item handed out already carries its new address.
    m_item.address = place;
    if (m_found)
        m_found(m_item, place);
    show();
}

void TerrainCacheCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_idLab)
        return;
    const int w = width();
    const int h = height();
    const int a = fittedHeight(m_idLab);
    const int b = fittedHeight(m_sizeLab);
    const bool hasAddress = !m_addressLab->text().isEmpty();
    // Centres the lines in the row. With h = 65, a = 20 and b = 15, a row with an address starts
    // at (65 - 30 - 10 - 20) / 2 + 8 = 10 in whole numbers; without one it starts at 18.
    const int top = (h - (hasAddress ? 2 * b : b) - 10 - a) / 2 + 8;
    m_idLab->setGeometry(20, top, w - 40, a);
    m_addressLab->setGeometry(20, top + a + 2, w - 40, hasAddress ? b : 0);
    // bottom() is top + height - 1, hence the + 1. An address label of height 0 therefore takes no
    // room, and the size moves up into its place.
    m_sizeLab->setGeometry(20, m_addressLab->geometry().bottom() + 1, w - 40, b);
}
