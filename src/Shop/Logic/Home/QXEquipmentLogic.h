#pragma once

#include "Shop/Logic/Model/EquipModule.h"
#include "Shop/Services/Home/EquipmentRefreshStore.h"
#include "Shop/Services/Model/EquipmentProduct.h"
#include "Shop/Services/Model/ProductCategory.h"
#include "Shop/Services/Model/ShopMallReport.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the shop home page decides without its widgets: the modules and categories with their
// cache, the hourly automatic refresh, the paged list of all products, the cart badge and
// the pages its own items open. One section a module, in the server's order.
class QXEquipmentLogic
{
public:
    static constexpr qint64 kProductPageSize = 12;
    static constexpr double kAutoRefreshInterval = 3600;
    static constexpr qint64 kMaxBadgeCount = 99;
    static inline const QString kModulesCacheKey = QStringLiteral("equipModules");
    static inline const QString kCategoriesCacheKey = QStringLiteral("equipCategories");
    static constexpr const QString &kLastRefreshTimeKey = EquipmentRefreshStore::kLastRefreshTimeKey;

    // ---- the cache (shared by every user of the device)
    // The modules and categories the last launch kept; either may be empty.
    void loadCache();
    static void saveModulesCache(const QList<EquipModulePtr> &modules);
    static void saveCategoriesCache(const QList<ProductCategoryPtr> &categories);

    // ---- the automatic refresh
    // Due without modules, without a stored date, an hour or more after it, and also when the
    // stored date lies ahead of now (a clock set back must not hold the page's data for good).
    bool isAutoRefreshDue(const QDateTime &now) const;
    static QDateTime lastRefreshTime();
    // Stores now as the start of the automatic refresh and writes the defaults out.
    static void markAutoRefreshStarted(const QDateTime &now);

    // ---- modules and categories
    QList<EquipModulePtr> modules() const { return m_modules; }
    void setModules(const QList<EquipModulePtr> &modules) { m_modules = modules; }
    QList<ProductCategoryPtr> allCategories() const { return m_allCategories; }

    struct ModulesAnswer
    {
        bool failed = false;
        QString message;           // the server's text of a failure (may be empty)
        bool replaced = false;     // the reply's modules are now the page's
        bool loadProducts = false; // it holds the all-products module: products start again at page 1
    };
    // A failure or an empty list keeps the modules as they were.
    ModulesAnswer takeModules(qint64 code, const QString &text, const QList<EquipModulePtr> &modules);
    // Takes the categories of a reply with code 0 (an empty list too) and caches them;
    // answers whether it took them.
    bool takeCategories(qint64 code, const QList<ProductCategoryPtr> &categories);

    int numberOfSections() const { return int(m_modules.size()); }
    EquipModulePtr moduleAt(int section) const;
    int numberOfItemsInSection(int section) const;
    // The first module of the type; -1 without one.
    int indexOfFirstModuleOfType(qint32 type) const;
    qint64 moreProductDataSection() const { return m_moreProductDataSection; }

    // ---- the hot reports: those of the first hot-report module that holds any
    qint64 numberOfHotReports() const;
    ShopMallReportPtr hotReportAt(qint64 index) const;

    // ---- all products, page by page
    QList<EquipmentProductPtr> allproductData() const { return m_allproductData; }
    EquipmentProductPtr productAt(int index) const;
    qint64 currentPageIndex() const { return m_currentPageIndex; }
    // The page asked for and not answered yet; 0 when none.
    qint64 loadingPage() const { return m_loadingPage; }
    void beginProductPage(qint64 page) { m_loadingPage = page; }

    struct ProductsAnswer
    {
        bool current = true;    // the answer of the page asked for last
        bool failed = false;
        QString message;
        bool loadedAll = false; // a short page: no page follows
    };
    // A failed page keeps the products and the page index, and is not the end: the next
    // load asks the same page again.
    ProductsAnswer takeProducts(qint64 page, qint64 code, const QString &text, const QList<EquipmentProductPtr> &products);

    // ---- what the page's own items and buttons open
    // The page a tap on an item opens: the article (type 1), the advert (6, 8), the product
    // (10); empty for the others, whose cells take their own taps.
    QString linkForItem(int section, int item) const;
    static QString cartUrl();
    static QString searchUrl();
    static QString customerServiceChatUrl(const QString &qqNumber);
    static QString customerServiceMessage(const QString &qqNumber);

    // The cart badge: nothing (no badge) for 0 and below, the count up to 99, then "99+".
    static QString cartBadgeText(qint64 count);

private:
    QList<EquipModulePtr> m_modules;
    QList<ProductCategoryPtr> m_allCategories;
    QList<EquipmentProductPtr> m_allproductData;
    qint64 m_currentPageIndex = 0;
    qint64 m_loadingPage = 0;
    qint64 m_moreProductDataSection = 0;
};
