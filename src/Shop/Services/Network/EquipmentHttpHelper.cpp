/*
 * Sends the shop's GET requests and hands each answer to a completion. Every call goes through
 * equipmentGet(), which merges the parameters and reduces the outcome to a reply map or nothing.
 * On top of it equipmentRequestList() turns the map into code, text and typed records for the
 * three list calls, while the hot keywords and the cart count read the map themselves. A failed
 * request and a reply that is no JSON object look the same to the caller: the network error code
 * with a localized text, or a cart count of 0.
 */
#include "Shop/Services/Network/EquipmentHttpHelper.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEquipmentHttp, "pendari.shop.http")

namespace {

const QString kEquipModulesPath = QStringLiteral("equip/modulelList");
const QString kEquipCategoriesPath = QStringLiteral("equip/goodsTypeList");
const QString kEquipProductsPath = QStringLiteral("equip/goodsList");
const QString kEquipHotKeywordsPath = QStringLiteral("equip/hotSearchList");
const QString kEquipCartCountPath = QStringLiteral("equip/goodsCarNum");

QString equipmentNetworkErrorText()
{
    return KRLocalizedString(QStringLiteral("网络请求失败"));
}

// The session GET: "authCode", when a user is logged in, leaves the query for a header.
HttpOperationPtr equipmentGet(const QString &path, const QVariantMap &ownParameters,
                              std::function<void(const std::optional<QVariantMap> &reply)> handle)
{
    // The call's own parameters go in last, so they replace a basic parameter of the same name.
    QVariantMap parameters = NSParameterHelper::basicParameterDependencyLoginStatus();
    for (auto it = ownParameters.begin(); it != ownParameters.end(); ++it)
        parameters.insert(it.key(), it.value());
    // The path and the handler are captured by value, since the references passed in may be gone
    // when the reply arrives.
    return HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", path, parameters, true,
        [path, handle = std::move(handle)](const QVariant &, const QVariant &reply, bool ok) {
            if (!ok) {
                handle(std::nullopt);
                return;
            }
            // Without this test toMap() would give an empty map, and a malformed reply would pass
            // for an answer without fields.
            if (reply.typeId() != QMetaType::QVariantMap) {
                qCWarning(lcEquipmentHttp) << "reply of" << path << "is not a JSON object";
                handle(std::nullopt);
                return;
            }
            handle(reply.toMap());
        });
}

// A list call's answer: the server's code and text with the records its list key held.
template <class Record>
HttpOperationPtr equipmentRequestList(
    const QString &path, const QVariantMap &ownParameters, const QString &listKey,
    std::function<void(qint64, const QString &, const QList<std::shared_ptr<Record>> &)> completion)
{
    // Record has to offer a static createWithData() that returns an optional list of shared
    // pointers.
    return equipmentGet(path, ownParameters, [listKey, completion](const std::optional<QVariantMap> &reply) {
        // Calling an empty std::function throws, so a caller that wants no answer may pass none.
        if (!completion)
            return;
        if (!reply) {
            completion(KRError::kNetworkErrorCode, equipmentNetworkErrorText(), {});
            return;
        }
        // A missing, mistyped or empty list becomes an empty one here. The records are read
        // whatever "errCode" says, so the completion has to look at the code as well.
        const QList<std::shared_ptr<Record>> records =
            Record::createWithData(reply->value(listKey)).value_or(QList<std::shared_ptr<Record>>());
        completion(longLongValueForKey(*reply, QStringLiteral("errCode")), stringForKey(*reply, QStringLiteral("errMsg")),
                   records);
    });
}

} // namespace

HttpOperationPtr EquipmentHttpHelper::equipment_requestModulelist(ModulesCompletion completion)
{
    return equipmentRequestList<EquipModule>(kEquipModulesPath, {}, QStringLiteral("equipModules"), std::move(completion));
}

HttpOperationPtr EquipmentHttpHelper::equipment_requestAllCategories(CategoriesCompletion completion)
{
    return equipmentRequestList<ProductCategory>(kEquipCategoriesPath, {}, QStringLiteral("goodsTypes"),
                                                 std::move(completion));
}

HttpOperationPtr EquipmentHttpHelper::equipment_requestProducts(qint64 pageIndex, qint64 pageSize,
                                                                ProductsCompletion completion)
{
    // Both values are sent as given, without a range check.
    const QVariantMap page{{QStringLiteral("currPageIndex"), pageIndex}, {QStringLiteral("pageSize"), pageSize}};
    return equipmentRequestList<EquipmentProduct>(kEquipProductsPath, page, QStringLiteral("goods"),
                                                  std::move(completion));
}

HttpOperationPtr EquipmentHttpHelper::equipment_requestHotKeywords(HotKeywordsCompletion completion)
{
    return equipmentGet(kEquipHotKeywordsPath, {}, [completion = std::move(completion)](const std::optional<QVariantMap> &reply) {
        if (!completion)
            return;
        if (!reply) {
            completion(KRError::kNetworkErrorCode, equipmentNetworkErrorText(), QVariant());
            return;
        }
        // The keywords are passed on unparsed; when the key is missing the completion gets an
        // invalid QVariant along with the server's code.
        completion(longLongValueForKey(*reply, QStringLiteral("errCode")), stringForKey(*reply, QStringLiteral("errMsg")),
                   reply->value(QStringLiteral("hotSearchs")));
    });
}

HttpOperationPtr EquipmentHttpHelper::equipment_requestStoreCartCount(CartCountCompletion completion)
{
    return equipmentGet(kEquipCartCountPath, {}, [completion = std::move(completion)](const std::optional<QVariantMap> &reply) {
        // The completion has no error argument, so a failed request cannot be told from an empty
        // cart, and "errCode" is not looked at.
        if (completion)
            completion(reply ? longLongValueForKey(*reply, QStringLiteral("num")) : 0);
    });
}
