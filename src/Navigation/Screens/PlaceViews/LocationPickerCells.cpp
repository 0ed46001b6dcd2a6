/*
 * Builds the two text lines of a place row as HTML, in one of two ways. A keyword result keeps its
 * place and keyword in a KeyPoiInfo, which colours the match and caches both lines for
 * SearchLocationCell to show. A nearby place goes straight to LocationPickerCell, which keeps the
 * plain texts on its labels and recolours both lines whole when the selection changes.
 */
#include "Navigation/Screens/PlaceViews/LocationPickerCells.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"

#include <QLabel>

namespace {

const QColor kNameColor = Palette::color(PaletteRole::Text);      // white at 0.2
const QColor kAddressColor = Palette::color(PaletteRole::TertiaryText); // light grey

QString colored(const QString &text, const QColor &color, int pixels)
{
    AttributedText t;
    t.append({text, PlaceTexts::systemFont(pixels), color});
    return t.toHtml();
}

} // namespace

// Matching is case-sensitive and stops at the first hit. For "North Park Gate" and "Park" the hit
// is at 6, giving "North ", green "Park" and, as 6 + 4 is below 15, " Gate". An empty key would
// match at 0, so it is treated as a miss.
AttributedText KeyPoiInfo::highlighted(const QString &text, const QString &key, const QFont &font, const QColor &color)
{
    AttributedText out;
    const qsizetype at = key.isEmpty() ? -1 : text.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0) {
        out.append({text, font, color});
        return out;
    }
    if (at > 0)
        out.append({text.left(at), font, color});
    out.append({key, font, PlaceTexts::accentGreen()});
    if (at + key.size() < text.size())
        out.append({text.mid(at + key.size()), font, color});
    return out;
}

// The outer optional says whether the line was built, the inner whether there is a name, so a
// nameless place is not looked up again. Set the key before the first read; a later setKey leaves
// a cached line as it is.
std::optional<AttributedText> KeyPoiInfo::attributedName()
{
    if (!m_name) {
        const QString name = m_poi ? m_poi->name() : QString();
        m_name = name.isEmpty() ? std::nullopt
                                : std::optional<AttributedText>(highlighted(name, m_key, KitStyle::font(FontRole::Headline, QFont::Normal), kNameColor));
    }
    return *m_name;
}

std::optional<AttributedText> KeyPoiInfo::attributedAddress()
{
    if (!m_address) {
        const QString address = m_poi ? m_poi->address() : QString();
        m_address = address.isEmpty()
                        ? std::nullopt
                        : std::optional<AttributedText>(highlighted(address, m_key, KitStyle::font(FontRole::Body, QFont::Normal), kAddressColor));
    }
    return *m_address;
}

LocationPickerCell::LocationPickerCell(const QString &reuseIdentifier, QWidget *parent)
    : PlaceLinesCell(reuseIdentifier, parent)
{
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void LocationPickerCell::setPoi(const KRPoiInfoPtr &poi)
{
    // The label's own text is HTML, so the plain text is kept beside it for setSelectPoi to
    // rebuild from.
    m_name->setProperty("plain", poi ? poi->name() : QString());
    m_address->setProperty("plain", poi ? poi->address() : QString());
    setSelectPoi(false);
}

void LocationPickerCell::setSelectPoi(bool selected)
{
    m_name->setText(colored(m_name->property("plain").toString(), selected ? PlaceTexts::accentGreen() : kNameColor, 17));
    m_address->setText(colored(m_address->property("plain").toString(), selected ? PlaceTexts::accentGreen() : kAddressColor, 14));
    m_name->setProperty("selected", selected);
}

SearchLocationCell::SearchLocationCell(const QString &reuseIdentifier, QWidget *parent)
    : PlaceLinesCell(reuseIdentifier, parent)
{
}

void SearchLocationCell::setKeyPoiInfo(const KeyPoiInfoPtr &info)
{
    const std::optional<AttributedText> name = info ? info->attributedName() : std::nullopt;
    const std::optional<AttributedText> address = info ? info->attributedAddress() : std::nullopt;
    m_name->setText(name ? name->toHtml() : QString());
    m_address->setText(address ? address->toHtml() : QString());
}

