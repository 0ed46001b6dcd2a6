/*
 * Holds the shop home page's modules, categories and products as plain state and answers the
 * page's questions from it. Replies come in through the take methods, which change the shown
 * content only for code 0 and tell the caller what came of it. Sections are indexes into
 * m_modules, but the all-products section draws its items from m_allproductData. A product page
 * must be announced with beginProductPage before takeProducts accepts its answer. Taking
 * categories also caches them, while modules are cached only by a separate call to
 * saveModulesCache.
 */
#include "Shop/Logic/Home/QXEquipmentLogic.h"

#include "Core/Network/ServerEnvironment.h"
#include "Core/Files/ArchiverHelper.h"

#include <algorithm>
#include <variant>

namespace {

// A hot-report module without a parsed list carries no payload and is passed over, so a later
// module of the same type can supply the reports. A list that is held but empty still counts.
bool equipmentHoldsReports(const EquipModulePtr &module)
{
    return module && module->type == EquipModuleTypeHotReports
           && std::holds_alternative<QList<ShopMallReportPtr>>(module->data);
}

} // namespace

// ---- the cache

void QXEquipmentLogic::loadCache()
{
    m_modules = EquipModule::listFromArchive(ArchiverHelper::loadCachedDataWithKey(kModulesCacheKey));
    m_allCategories = ProductCategory::listFromArchive(ArchiverHelper::loadCachedDataWithKey(kCategoriesCacheKey));
}

void QXEquipmentLogic::saveModulesCache(const QList<EquipModulePtr> &modules)
{
    ArchiverHelper::saveCacheData(EquipModule::archiveOfList(modules), kModulesCacheKey);
}

void QXEquipmentLogic::saveCategoriesCache(const QList<ProductCategoryPtr> &categories)
{
    ArchiverHelper::saveCacheData(ProductCategory::archiveOfList(categories), kCategoriesCacheKey);
}

// ---- the automatic refresh

QDateTime QXEquipmentLogic::lastRefreshTime()
{
    return EquipmentRefreshStore::lastRefreshTime();
}

bool QXEquipmentLogic::isAutoRefreshDue(const QDateTime &now) const
{
    if (m_modules.isEmpty())
        return true;
    const QDateTime last = lastRefreshTime();
    if (!last.isValid())
        return true;
    // The division is done in double, so fractions stay: 3,599,999 ms gives 3599.999 and is not
    // due, 3,600,000 ms gives 3600 and is.
    const double elapsed = double(last.msecsTo(now)) / 1000.0;
    return elapsed < 0 || elapsed >= kAutoRefreshInterval;
}

void QXEquipmentLogic::markAutoRefreshStarted(const QDateTime &now)
{
    EquipmentRefreshStore::setLastRefreshTime(now);
}

// ---- modules and categories

QXEquipmentLogic::ModulesAnswer QXEquipmentLogic::takeModules(qint64 code, const QString &text,
                                                              const QList<EquipModulePtr> &modules)
{
    ModulesAnswer answer;
    if (code != 0) {
        answer.failed = true;
        answer.message = text;
        return answer;
    }
    // Looks at the reply, not at m_modules. For an empty list any_of gives false, so the early
    // return below asks for no products.
    answer.loadProducts = std::any_of(modules.cbegin(), modules.cend(), [](const EquipModulePtr &module) {
        return module && module->type == EquipModuleTypeAllProducts;
    });
    if (modules.isEmpty())
        return answer;
    m_modules = modules;
    answer.replaced = true;
    // Searched only after m_modules is replaced, because the index has to point into the new list.
    const int allProducts = indexOfFirstModuleOfType(EquipModuleTypeAllProducts);
    if (allProducts >= 0)
        m_moreProductDataSection = allProducts;
    return answer;
}

bool QXEquipmentLogic::takeCategories(qint64 code, const QList<ProductCategoryPtr> &categories)
{
    if (code != 0)
        return false;
    m_allCategories = categories;
    saveCategoriesCache(categories);
    return true;
}

EquipModulePtr QXEquipmentLogic::moduleAt(int section) const
{
    return section >= 0 && section < m_modules.size() ? m_modules.at(section) : nullptr;
}

int QXEquipmentLogic::numberOfItemsInSection(int section) const
{
    const EquipModulePtr module = moduleAt(section);
    if (!module)
        return 0;
    // A module with a list counts as one item however long the list is. Only the two adverts and
    // the all-products module have one item for each entry.
    switch (module->type) {
    case EquipModuleTypeKnowledge: return module->article() ? 1 : 0;
    case EquipModuleTypeArticles: return module->articles().isEmpty() ? 0 : 1;
    case EquipModuleTypeCategories: return module->categories().isEmpty() ? 0 : 1;
    case EquipModuleTypeLimitedOffer:
    case EquipModuleTypeProducts: return module->products().isEmpty() ? 0 : 1;
    case EquipModuleTypeTwoAdverts: return int(module->adverts().size());
    case EquipModuleTypeOneAdvert: return module->advert() ? 1 : 0;
    case EquipModuleTypeAllProducts: return int(m_allproductData.size());
    default: return 0; // hot reports show in their header; type 7 is only a gap
    }
}

int QXEquipmentLogic::indexOfFirstModuleOfType(qint32 type) const
{
    for (int i = 0; i < m_modules.size(); ++i)
        if (m_modules.at(i) && m_modules.at(i)->type == type)
            return i;
    return -1;
}

// ---- hot reports

qint64 QXEquipmentLogic::numberOfHotReports() const
{
    for (const EquipModulePtr &module : m_modules)
        if (equipmentHoldsReports(module))
            return module->reports().size();
    return 0;
}

ShopMallReportPtr QXEquipmentLogic::hotReportAt(qint64 index) const
{
    // Uses the same first matching module as numberOfHotReports, so an index past its end gives
    // null and does not run on into a later module.
    for (const EquipModulePtr &module : m_modules) {
        if (!equipmentHoldsReports(module))
            continue;
        const QList<ShopMallReportPtr> reports = module->reports();
        return index >= 0 && index < reports.size() ? reports.at(index) : nullptr;
    }
    return nullptr;
}

// ---- products

EquipmentProductPtr QXEquipmentLogic::productAt(int index) const
{
    return index >= 0 && index < m_allproductData.size() ? m_allproductData.at(index) : nullptr;
}

QXEquipmentLogic::ProductsAnswer QXEquipmentLogic::takeProducts(qint64 page, qint64 code, const QString &text,
                                                                const QList<EquipmentProductPtr> &products)
{
    ProductsAnswer answer;
    // Drops late answers: if page 3 is pending and page 1 is then begun, the answer for 3 changes
    // nothing and 1 stays pending. A second answer for a page already taken is dropped too, since
    // m_loadingPage is 0 by then.
    if (page != m_loadingPage) {
        answer.current = false;
        return answer;
    }
    // Reset before the code is checked, so a failed page does not stay pending.
    m_loadingPage = 0;
    if (code != 0) {
        answer.failed = true;
        answer.message = text;
        return answer;
    }
    m_currentPageIndex = page;
    // The old products go only once page 1 has succeeded; a failed refresh leaves them in place.
    if (page == 1)
        m_allproductData.clear();
    m_allproductData.append(products);
    // With 12 to a page, 11 products end the list and 12 do not. If there are exactly 24 in all,
    // page 3 comes back empty and ends it.
    answer.loadedAll = products.size() < kProductPageSize;
    return answer;
}

// ---- links and texts

QString QXEquipmentLogic::linkForItem(int section, int item) const
{
    const EquipModulePtr module = moduleAt(section);
    if (!module)
        return {};
    switch (module->type) {
    case EquipModuleTypeKnowledge:
        if (const ArticleInfoPtr article = module->article())
            return article->url;
        return {};
    case EquipModuleTypeTwoAdverts: {
        const QList<EquipADPtr> adverts = module->adverts();
        // The advert list can be shorter than two, and linkForItem may be asked for any item, so
        // both range and pointer are checked. The single article and single advert ignore the item
        // number.
        return item >= 0 && item < adverts.size() && adverts.at(item) ? adverts.at(item)->url : QString();
    }
    case EquipModuleTypeOneAdvert:
        if (const EquipADPtr advert = module->advert())
            return advert->url;
        return {};
    case EquipModuleTypeAllProducts:
        if (const EquipmentProductPtr product = productAt(item))
            return product->url;
        return {};
    default:
        return {};
    }
}

QString QXEquipmentLogic::cartUrl()
{
    // The path is joined without a separator, so the base URL has to end in a slash.
    return QStringLiteral("%1store/store_cart.htm?").arg(ServerEnvironment::webBaseUrl());
}

QString QXEquipmentLogic::searchUrl()
{
    return QStringLiteral("%1store/mall_search.htm?type=4&fromto=6&fromin=4").arg(ServerEnvironment::webBaseUrl());
}

QString QXEquipmentLogic::customerServiceChatUrl(const QString &qqNumber)
{
    return QStringLiteral("mqq://im/chat?chat_type=wpa&uin=%1&version=1&src_type=web").arg(qqNumber);
}

QString QXEquipmentLogic::customerServiceMessage(const QString &qqNumber)
{
    // A format text: not looked up in the string table.
    return QString::fromUtf8("添加维克萨途岚宝商城客服QQ:%1进行咨询").arg(qqNumber);
}

QString QXEquipmentLogic::cartBadgeText(qint64 count)
{
    if (count <= 0)
        return {};
    if (count > kMaxBadgeCount)
        return QStringLiteral("99+");
    return QString::number(count);
}
