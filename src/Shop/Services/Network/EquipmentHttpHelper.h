#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Shop/Logic/Model/EquipModule.h"
#include "Shop/Services/Model/EquipmentProduct.h"
#include "Shop/Services/Model/ProductCategory.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The shop's calls on the maker's API. Each is a GET with the public parameters, and the
// session's block only while a user is logged in ("authCode" then travels in a header, never
// in the URL). A new call of a path cancels an unfinished one of the same path, which then
// reports nothing; every other call completes once, on the main thread.
//
// The list calls complete with (error code, error text, records): the server's "errCode" and
// "errMsg" with the records the reply held (elements that do not parse left out, empty when it
// held none), or -10000 with "网络请求失败" and no records when no reply came or the reply was
// not a JSON object. Callers treat a code other than 0 as a failure and show its text.
class EquipmentHttpHelper
{
public:
    using ModulesCompletion = std::function<void(qint64 code, const QString &text, const QList<EquipModulePtr> &modules)>;
    using CategoriesCompletion =
        std::function<void(qint64 code, const QString &text, const QList<ProductCategoryPtr> &categories)>;
    using ProductsCompletion =
        std::function<void(qint64 code, const QString &text, const QList<EquipmentProductPtr> &products)>;
    // The value of "hotSearchs" as the server sent it; invalid on a failure.
    using HotKeywordsCompletion = std::function<void(qint64 code, const QString &text, const QVariant &hotSearchs)>;
    using CartCountCompletion = std::function<void(qint64 count)>;

    EquipmentHttpHelper() = delete;

    // "equip/modulelList" (spelled so), reply key "equipModules".
    static HttpOperationPtr equipment_requestModulelist(ModulesCompletion completion);
    // "equip/goodsTypeList", reply key "goodsTypes".
    static HttpOperationPtr equipment_requestAllCategories(CategoriesCompletion completion);
    // "equip/goodsList" with "currPageIndex" (the first page is 1) and "pageSize", reply key
    // "goods".
    static HttpOperationPtr equipment_requestProducts(qint64 pageIndex, qint64 pageSize, ProductsCompletion completion);
    // "equip/hotSearchList", reply key "hotSearchs".
    static HttpOperationPtr equipment_requestHotKeywords(HotKeywordsCompletion completion);
    // "equip/goodsCarNum": the integer "num" of the user's web-store cart, whatever "errCode"
    // says; 0 when it is missing or no usable reply came.
    static HttpOperationPtr equipment_requestStoreCartCount(CartCountCompletion completion);
};
