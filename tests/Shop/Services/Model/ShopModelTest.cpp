// The shop's records (JSON, archive and binary forms) and its HTTP calls against the loopback
// server.

#include "Account/Services/LoggedInTestFixture.h"

#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Shop/Services/Model/EquipAD.h"
#include "Shop/Logic/Model/EquipModule.h"
#include "Shop/Services/Model/EquipmentProduct.h"
#include "Shop/Services/Model/ProductCategory.h"
#include "Shop/Services/Model/QXProductInfo.h"
#include "Shop/Services/Model/ShopMallReport.h"
#include "Shop/Services/Network/EquipmentHttpHelper.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cstring>
#include <optional>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Turns a JSON literal into the variant tree the model parsers take: an object becomes a
// QVariantMap, an array a QVariantList. A syntax error is recorded as a failure that prints the
// text, but the helper still returns, and the caller then works on an invalid QVariant. It returns
// a value, so it could not use ASSERT_EQ, which needs a void function.
QVariant shopModelJson(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.toVariant();
}

// Through the archive's bytes and back, as the cache file holds it.
QVariant shopModelArchiveRoundTrip(const QVariant &value)
{
    // Archives to bytes and reads them straight back. If the bytes do not unarchive, the failure
    // is recorded and an invalid QVariant goes on, so an empty optional is not dereferenced and
    // the caller's own size check stops the test.
    const std::optional<QVariant> back = platform::KeyedArchiver::unarchive(platform::KeyedArchiver::archivedData(value));
    EXPECT_TRUE(back.has_value());
    return back.value_or(QVariant());
}

// Little-endian fields written byte by byte, so a host-order fault shows.
void shopModelPutLE(QByteArray &out, quint64 value, int width)
{
    // The lowest byte goes out first: 0x0102 with width 2 is appended as 02 01. The width must
    // stay within 8, since shifting a 64-bit value by 64 or more is undefined. Bits above the
    // width are dropped.
    for (int i = 0; i < width; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Writes a float as its 32-bit pattern, lowest byte first. 12.5f has the pattern 0x41480000 and is
// written as 00 00 48 41, the same bytes the hand-written record below uses for its price.
void shopModelPutFloat(QByteArray &out, float value)
{
    quint32 bits = 0;
    // Copying the bytes keeps the bit pattern. A cast to quint32 would convert the number instead
    // and turn 12.5 into 12.
    std::memcpy(&bits, &value, 4);
    shopModelPutLE(out, bits, 4);
}

// Writes a text as a two-byte length followed by its UTF-8 bytes.
void shopModelPutText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length counts UTF-8 bytes, not characters: "背包" is two characters but writes 6. It has
    // to fit in 16 bits, because a longer text would get a cut length in front of all its bytes
    // and shift every later field.
    shopModelPutLE(out, quint64(utf8.size()), 2);
    out.append(utf8);
}

// Builds one product record in the order the reader takes it: id, url, picture id, name, price,
// former price. The fixed parts take 8 + 2 + 8 + 2 + 4 + 4 = 28 bytes and the two texts add their
// UTF-8 sizes. The format has no field tags, so the order of these calls is the format.
QByteArray shopModelProductRecord(qint64 id, const QString &url, qint64 pic, const QString &name, float price, float origin)
{
    QByteArray out;
    shopModelPutLE(out, quint64(id), 8);
    shopModelPutText(out, url);
    shopModelPutLE(out, quint64(pic), 8);
    shopModelPutText(out, name);
    shopModelPutFloat(out, price);
    shopModelPutFloat(out, origin);
    return out;
}

} // namespace

// ---- QXProductInfo

TEST(QXProductInfoTest, ReadsTheLittleEndianRecordAndLeavesWhatFollows)
{
    // id 0x0102030405060708, url "u/1", picture 0x0000000200000001, name "杖", 12.5 and 199.
    const QByteArray bytes = QByteArray::fromHex("0807060504030201"
                                                 "0300" "752f31"
                                                 "0100000002000000"
                                                 "0300" "e69d96"
                                                 "00004841"
                                                 "00004743"
                                                 "ff");
    // The bytes are spelled out rather than built with shopModelProductRecord, so a mistake shared
    // by that helper and the reader would still show. The name's length is 3 although it is a
    // single character, which pins the length to bytes.
    KorvaneIMPackageData data(bytes);
    const QXProductInfoPtr product = QXProductInfo::initByExtractingDataFromData(data);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->productId, 0x0102030405060708LL);
    EXPECT_EQ(product->productUrl, QStringLiteral("u/1"));
    EXPECT_EQ(product->picId, 0x0000000200000001LL);
    EXPECT_EQ(product->productName, QStringLiteral("杖"));
    EXPECT_FLOAT_EQ(product->price, 12.5f);
    EXPECT_FLOAT_EQ(product->originPrice, 199.0f);
    // The record takes 8 + 5 + 8 + 5 + 4 + 4 = 34 bytes out of the buffer. Reading is destructive:
    // the data object itself gets shorter, which is what lets a list reader call the record reader
    // again and again on the same buffer.
    EXPECT_EQ(data.data(), QByteArray::fromHex("ff")) << "the next field's byte stays for the next reader";
}

// Cuts one good record at chosen places and checks that each field is either read whole or left at
// its zero or empty value. Once a field is cut, reading stops, so leftover bytes are not taken for
// a later field.
TEST(QXProductInfoTest, ACutRecordKeepsTheFieldsItHoldsWhole)
{
    const QByteArray whole = shopModelProductRecord(77, QStringLiteral("https://shop/77"), 9001, QStringLiteral("Trekking tent"), 99.9f, 129.5f);
    // Offsets into the record, which must follow the texts above. The url has 15 bytes, so it ends
    // at 8 + 2 + 15 = 25; the name has 13, so it ends at 25 + 8 + 2 + 13 = 48. Changing either
    // text without its number moves the cuts to the wrong fields.
    const int afterUrl = 8 + 2 + 15;
    const int afterName = afterUrl + 8 + 2 + 13;
    // The field keep is the number of leading bytes handed to the reader. With afterUrl - 3 = 22
    // the id and the url's length are whole but just 12 of the url's 15 bytes are there; with
    // afterUrl + 8 + 2 + 9 = 44 the name has 9 of its 13.
    struct CutCase { int keep; qint64 id; QString url; qint64 pic; QString name; float price, origin; const char *why; };
    const CutCase cases[] = {
        {0, 0, {}, 0, {}, 0, 0, "an empty buffer reads an empty record"},
        {5, 0, {}, 0, {}, 0, 0, "part of the id reads nothing"},
        {afterUrl - 3, 77, {}, 0, {}, 0, 0, "a cut url ends the record: its bytes never become the picture id"},
        {afterUrl + 8 + 2 + 9, 77, QStringLiteral("https://shop/77"), 9001, {}, 0, 0,
         "a cut name ends the record: its bytes never become a price"},
        {afterName, 77, QStringLiteral("https://shop/77"), 9001, QStringLiteral("Trekking tent"), 0, 0,
         "a buffer that ends after the name has prices of 0"},
        {afterName + 4, 77, QStringLiteral("https://shop/77"), 9001, QStringLiteral("Trekking tent"), 99.9f, 0,
         "without the former price it is 0"},
    };
    for (const CutCase &c : cases) {
        KorvaneIMPackageData data(whole.left(c.keep));
        const QXProductInfoPtr product = QXProductInfo::initByExtractingDataFromData(data);
        // A record comes back even for an empty buffer, so a caller cannot use a null check to
        // find out that the data was cut.
        ASSERT_TRUE(product) << c.why;
        EXPECT_EQ(product->productId, c.id) << c.why;
        EXPECT_EQ(product->productUrl, c.url) << c.why;
        EXPECT_EQ(product->picId, c.pic) << c.why;
        EXPECT_EQ(product->productName, c.name) << c.why;
        EXPECT_FLOAT_EQ(product->price, c.price) << c.why;
        EXPECT_FLOAT_EQ(product->originPrice, c.origin) << c.why;
    }
}

TEST(QXProductInfoTest, ReadsACountedList)
{
    // A list is a two-byte count followed by that many records with nothing between them. The
    // extra 0x7f at the end belongs to no record and must still be in the buffer afterwards, which
    // the length of 1 checks.
    QByteArray two;
    shopModelPutLE(two, 2, 2);
    two += shopModelProductRecord(1, QStringLiteral("a"), 11, QStringLiteral("背包"), 299, 399);
    two += shopModelProductRecord(2, QStringLiteral("b"), 22, QStringLiteral("Boots"), 0.5f, 0);
    two.append(char(0x7f));

    KorvaneIMPackageData data(two);
    const QList<QXProductInfoPtr> products = QXProductInfo::extractArrayFromData(data);
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(products.at(0)->productId, 1);
    EXPECT_EQ(products.at(0)->productName, QStringLiteral("背包"));
    EXPECT_FLOAT_EQ(products.at(0)->originPrice, 399.0f);
    EXPECT_EQ(products.at(1)->picId, 22);
    EXPECT_FLOAT_EQ(products.at(1)->price, 0.5f);
    EXPECT_EQ(data.length(), 1);

    // A count the buffer does not hold gives only the records that are there.
    QByteArray short3;
    // The count promises three records but the buffer holds one. The reader has to stop when the
    // data runs out; trusting the count would add two blank records, since the record reader
    // answers an empty buffer with a zero record.
    shopModelPutLE(short3, 3, 2);
    short3 += shopModelProductRecord(5, QStringLiteral("c"), 55, QStringLiteral("Cup"), 9, 9);
    KorvaneIMPackageData shortData(short3);
    const QList<QXProductInfoPtr> one = QXProductInfo::extractArrayFromData(shortData);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.at(0)->productId, 5);

    // One byte cannot hold the two-byte count, so no count is read and the list is empty.
    KorvaneIMPackageData tiny(QByteArray(1, '\x01'));
    EXPECT_TRUE(QXProductInfo::extractArrayFromData(tiny).isEmpty());
}

TEST(QXProductInfoTest, ReadsTheJsonFormWithTheServersSpelling)
{
    // The former price is read from "originalProice", spelled like that on the wire. The
    // dictionary carries "originPrice" with another value too, so reading the wrong key would give
    // 99 instead of 25. The id does not fit in 32 bits, and the picture id and the price come as
    // numeric texts.
    const QXProductInfoPtr product = QXProductInfo::initWithProductDict(shopModelJson(
        R"({"id": 9000000001, "url": "https://shop/9", "pic": "4242", "name": "头灯",
            "price": "12.5", "originalProice": 25, "originPrice": 99})"));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->productId, 9000000001LL);
    EXPECT_EQ(product->productUrl, QStringLiteral("https://shop/9"));
    EXPECT_EQ(product->picId, 4242);
    EXPECT_EQ(product->productName, QStringLiteral("头灯"));
    EXPECT_FLOAT_EQ(product->price, 12.5f);
    EXPECT_FLOAT_EQ(product->originPrice, 25.0f) << "\"originPrice\" is not the key this record reads";

    // With the other spelling alone the former price stays 0, so there is no fallback from one key
    // to the other.
    const QXProductInfoPtr onlyOrigin = QXProductInfo::initWithProductDict(shopModelJson(R"({"originPrice": 99})"));
    EXPECT_FLOAT_EQ(onlyOrigin->originPrice, 0.0f);

    // An empty map, a list and an invalid variant each give a blank record, not a null pointer.
    // The dictionary records further down behave differently: their initWithDict refuses the same
    // inputs.
    for (const QVariant &input : {QVariant(QVariantMap()), QVariant(QVariantList{1}), QVariant()}) {
        const QXProductInfoPtr empty = QXProductInfo::initWithProductDict(input);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->productId, 0);
        EXPECT_TRUE(empty->productName.isEmpty());
    }
}

// ---- EquipmentProduct, ProductCategory, ShopMallReport, EquipAD

TEST(EquipmentProductTest, ReadsNumbersOrNumericTextsAndItsLabel)
{
    // This record reads its former price from "originPrice", unlike QXProductInfo with its own
    // spelling, so the two parsers cannot share a key table. The picture id 8000000000 is above
    // the 32-bit range and would come back changed from a narrower field.
    const EquipmentProductPtr product = EquipmentProduct::initWithDict(shopModelJson(
        R"({"id": "31", "picId": 8000000000, "name": "Poles", "price": "12.5", "originPrice": 20.25,
            "tag": 4, "url": "https://shop/31"})"));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->productId, 31);
    EXPECT_EQ(product->picId, 8000000000LL);
    EXPECT_FLOAT_EQ(product->price, 12.5f);
    EXPECT_FLOAT_EQ(product->originPrice, 20.25f);
    EXPECT_EQ(product->tag, 4);
    EXPECT_TRUE(EquipmentProduct::stringWithTag(product->tag).isEmpty()) << "tag 4 carries no label";

    struct TagCase { qint32 tag; const char *label; };
    // Tags 1 to 3 carry a label; 0, 4 and negative values give an empty text. The comparison does
    // not tell a null QString from an empty one, so either may be returned for an unlabelled tag.
    const TagCase tags[] = {{1, "热卖"}, {2, "实惠"}, {3, "新品"}, {0, ""}, {-1, ""}};
    for (const TagCase &c : tags)
        EXPECT_EQ(EquipmentProduct::stringWithTag(c.tag), QString::fromUtf8(c.label)) << c.tag;

    const EquipmentProductPtr missing = EquipmentProduct::initWithDict(shopModelJson(R"({"name": "x"})"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->price, 0.0f);
    // A missing text stays null, which is stricter than empty. QString's own comparison treats the
    // two as equal, so isNull is needed to see the difference.
    EXPECT_TRUE(missing->url.isNull());
}

// The price is rounded to two decimals, not cut. 19.9f is stored as about 19.8999996, so cutting
// would show 19.89. 0.125 is exact in binary and lies right between two cents; it must go up to
// 0.13, where rounding half to even would give 0.12.
TEST(EquipmentProductTest, PriceTextHasTwoDecimalsOfTheFloatsValue)
{
    struct PriceCase { float price; const char *text; const char *why; };
    const PriceCase cases[] = {
        {12.36f, "12.36", "cents kept, not cut to one decimal"},
        {199.0f, "199.00", "whole yuan"},
        {19.9f, "19.90", "a float just below its decimal value still shows it"},
        {0.0f, "0.00", "a missing price"},
        {0.125f, "0.13", "half a cent rounds up"},
        {300000.0f, "300000.00", "a large price is not shown in exponent form"},
    };
    for (const PriceCase &c : cases)
        EXPECT_EQ(EquipmentProduct::priceText(c.price), QString::fromLatin1(c.text)) << c.why;
}

TEST(EquipmentProductTest, RecordsRefuseWhatIsNotANonEmptyObject)
{
    // Five inputs that look close to a record: nothing, an empty map, a list holding a good
    // object, JSON still in text form, and a plain number. None is unwrapped or parsed further;
    // initWithDict answers each with null, so callers have to check the pointer before use.
    const QVariant bad[] = {QVariant(), QVariant(QVariantMap()), QVariant(QVariantList{QVariantMap{{"id", 1}}}),
                            QVariant(QStringLiteral("{\"id\":1}")), QVariant(5)};
    for (const QVariant &input : bad) {
        EXPECT_FALSE(EquipmentProduct::initWithDict(input)) << input.typeName();
        EXPECT_FALSE(ProductCategory::initWithDict(input)) << input.typeName();
        EXPECT_FALSE(ShopMallReport::initWithDict(input)) << input.typeName();
        EXPECT_FALSE(EquipAD::initWithDict(input)) << input.typeName();
        EXPECT_FALSE(EquipModule::initWithDict(input)) << input.typeName();
    }
}

TEST(EquipmentProductTest, CreateWithDataSkipsBadElementsInOrder)
{
    // Seven elements, of which two are non-empty objects. The rest are dropped without leaving a
    // gap or a null entry, so positions in the result do not match positions in the server's
    // array. The same list goes through four record types to hold them to one rule.
    const QVariant list = shopModelJson(R"([{"id": 1, "name": "a"}, 7, {}, "text", null, [1], {"id": 2, "name": "b"}])");
    const auto products = EquipmentProduct::createWithData(list);
    ASSERT_TRUE(products);
    ASSERT_EQ(products->size(), 2);
    EXPECT_EQ(products->at(0)->productId, 1);
    EXPECT_EQ(products->at(1)->productId, 2);

    const auto categories = ProductCategory::createWithData(list);
    ASSERT_TRUE(categories);
    ASSERT_EQ(categories->size(), 2);
    EXPECT_EQ(categories->at(1)->name, QStringLiteral("b"));
    const auto reports = ShopMallReport::createWithData(list);
    ASSERT_TRUE(reports);
    EXPECT_EQ(reports->size(), 2);
    // The elements carry no "type", yet they count as modules: a non-empty object is enough for a
    // module to exist.
    const auto modules = EquipModule::createWithData(list);
    ASSERT_TRUE(modules);
    EXPECT_EQ(modules->size(), 2);

    // An array of only bad elements gives an empty list; anything but a non-empty array none.
    const auto none = EquipmentProduct::createWithData(shopModelJson(R"([1, {}, "x"])"));
    // Two outcomes a caller can tell apart: a list was sent but nothing in it parsed, which gives
    // an empty list, and no usable list was sent, which gives no value at all.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    for (const QVariant &input : {shopModelJson("[]"), shopModelJson(R"({"id": 1})"), QVariant()}) {
        EXPECT_FALSE(EquipmentProduct::createWithData(input));
        EXPECT_FALSE(ProductCategory::createWithData(input));
        EXPECT_FALSE(ShopMallReport::createWithData(input));
        EXPECT_FALSE(EquipModule::createWithData(input));
    }
}

TEST(EquipADTest, ReadsItsPictureFileAndKeepsAZeroFileWithoutOne)
{
    // The picture is nested under "fileDto" and becomes its own file object. Its id is above the
    // 32-bit range and its height is a numeric text, so both conversions are covered in one
    // advert.
    const EquipADPtr advert = EquipAD::initWithDict(shopModelJson(
        R"({"id": 12, "url": "https://shop/ad",
            "fileDto": {"fileId": 9000000007, "width": 640, "height": "320", "fileType": 1}})"));
    ASSERT_TRUE(advert);
    EXPECT_EQ(advert->adId, 12);
    ASSERT_TRUE(advert->file);
    EXPECT_EQ(advert->file->fileID(), 9000000007LL);
    EXPECT_EQ(advert->file->width(), 640);
    EXPECT_EQ(advert->file->height(), 320);

    // Without a usable "fileDto" the advert still gets a file object with id 0 and width 0. Code
    // that holds an advert relies on this to read file without a null check, as
    // shopModelPayloadSummary does.
    for (const char *text : {R"({"id": 3})", R"({"id": 3, "fileDto": "x"})"}) {
        const EquipADPtr bare = EquipAD::initWithDict(shopModelJson(text));
        ASSERT_TRUE(bare);
        ASSERT_TRUE(bare->file) << text;
        EXPECT_EQ(bare->file->fileID(), 0) << text;
        EXPECT_EQ(bare->file->width(), 0) << text;
    }
}

// ---- EquipModule

namespace {

// One module of every type, as the server composes the home page.
const char *const kShopModelAllModules = R"([
  {"id": 1, "name": "知识", "type": 1, "index": 3, "moreUrl": "https://shop/more1", "titlePicId": 101,
   "data": {"knowledge": {"id": 501, "title": "选鞋", "content": "c", "picId": 601, "url": "https://shop/a501"}}},
  {"id": 2, "type": 2, "data": {"testMessage": [{"id": 502, "title": "t2"}, 4, {"id": 503, "title": "t3"}]}},
  {"id": 3, "type": 3, "data": {"goodsTypes": [{"id": 30, "picId": 301, "name": "帐篷", "url": "https://shop/c30"}]}},
  {"id": 4, "type": 4, "data": {"goodsReports": [{"id": 40, "name": "热报", "url": "https://shop/r40"}]}},
  {"id": 5, "type": 5, "data": {"remainTime": 90000,
   "goods": [{"id": 50, "picId": 501, "name": "限时", "price": 12.5, "originPrice": 25, "tag": 1, "url": "https://shop/p50"}]}},
  {"id": 6, "type": 6, "data": {"sellbestIcon": {"id": 61, "url": "https://shop/best", "fileDto": {"fileId": 6100, "width": 300, "height": 200}},
                                "newestIcon": {"id": 62, "url": "https://shop/new", "fileDto": {"fileId": 6200}}}},
  {"id": 7, "type": 7, "data": {"newestIcon": {"id": 72}}},
  {"id": 8, "type": 8, "data": {"icon": {"id": 81, "url": "https://shop/icon", "fileDto": {"fileId": 8100, "width": 750, "height": 300}}}},
  {"id": 9, "type": 9, "data": {"goods": [{"id": 90, "price": "3.3"}, {"id": 91}]}},
  {"id": 10, "type": 10, "data": {"goods": [{"id": 100}]}},
  {"id": 11, "type": 42, "data": {"goods": [{"id": 110}]}}
])";

// When the list is refused as a whole, the result falls back to an empty list, and the callers'
// check for 11 modules stops the test before any index is used.
QList<EquipModulePtr> shopModelAllModules()
{
    return EquipModule::createWithData(shopModelJson(kShopModelAllModules)).value_or(QList<EquipModulePtr>());
}

// Every module's payload as one line of text, so a parse and its archive round trip compare
// field by field.
QString shopModelPayloadSummary(const EquipModulePtr &module)
{
    // Empty texts leave their spaces in place, so module 2 starts "2  2 0  0 1": id 2, no name,
    // type 2, index 0, no url, picture 0, payload present. The calls to arg are chained, so a
    // value that itself held a marker such as %3 would be filled in by a later call; keep percent
    // signs out of the module texts.
    QStringList parts{QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                          .arg(module->moduleId)
                          .arg(module->name)
                          .arg(module->type)
                          .arg(module->index)
                          .arg(module->moreUrl)
                          .arg(module->picId)
                          .arg(module->hasPayload())};
    // Each view is asked whatever the module's type is, so a payload that shows up under a second
    // kind adds an extra part to the line and breaks the comparison.
    if (const ArticleInfoPtr article = module->article())
        parts << QStringLiteral("article %1 %2 %3 %4").arg(article->articleId).arg(article->title).arg(article->picId).arg(article->url);
    for (const ArticleInfoPtr &article : module->articles())
        parts << QStringLiteral("articles %1 %2").arg(article->articleId).arg(article->title);
    for (const ProductCategoryPtr &category : module->categories())
        parts << QStringLiteral("category %1 %2 %3 %4").arg(category->categoryId).arg(category->picId).arg(category->name).arg(category->url);
    for (const ShopMallReportPtr &report : module->reports())
        parts << QStringLiteral("report %1 %2 %3").arg(report->reportId).arg(report->name).arg(report->url);
    for (const EquipmentProductPtr &product : module->products())
        parts << QStringLiteral("product %1 %2 %3 %4 %5 %6 %7")
                     .arg(product->productId)
                     .arg(product->picId)
                     .arg(product->name)
                     .arg(double(product->price))
                     .arg(double(product->originPrice))
                     .arg(product->tag)
                     .arg(product->url);
    // A single advert and an advert pair are different views but share one form in the text. The
    // list is a copy, so putting the single advert in front does not change the module.
    QList<EquipADPtr> adverts = module->adverts();
    if (module->advert())
        adverts.prepend(module->advert());
    for (const EquipADPtr &advert : adverts)
        parts << QStringLiteral("advert %1 %2 %3 %4x%5")
                     .arg(advert->adId)
                     .arg(advert->url)
                     .arg(advert->file->fileID())
                     .arg(advert->file->width())
                     .arg(advert->file->height());
    return parts.join(QStringLiteral(" | "));
}

} // namespace

// Parses the composed home page and compares each module with one expected line. Types 1 to 9
// carry a payload; type 10 and the unknown type 42 keep none, even though both were sent goods.
TEST(EquipModuleTest, ReadsThePayloadOfEveryType)
{
    // The offer's end is computed from the clock while parsing, so the clock is held during the
    // parse. It resumes before the first ASSERT, which would otherwise leave the function with the
    // clock still held for later tests.
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    const QList<EquipModulePtr> modules = shopModelAllModules();
    platform::Clock::resume();
    ASSERT_EQ(modules.size(), 11);

    // Details worth knowing here: module 2 loses the stray number 4 between its articles, module 7
    // lists its one advert although the best seller is missing, and the price 3.3f, widened to
    // double, prints as 3.3 because arg's default format rounds it.
    const QString expected[] = {
        "1 知识 1 3 https://shop/more1 101 1 | article 501 选鞋 601 https://shop/a501",
        "2  2 0  0 1 | articles 502 t2 | articles 503 t3",
        "3  3 0  0 1 | category 30 301 帐篷 https://shop/c30",
        "4  4 0  0 1 | report 40 热报 https://shop/r40",
        "5  5 0  0 1 | product 50 501 限时 12.5 25 1 https://shop/p50",
        "6  6 0  0 1 | advert 61 https://shop/best 6100 300x200 | advert 62 https://shop/new 6200 0x0",
        "7  7 0  0 1 | advert 72  0 0x0",
        "8  8 0  0 1 | advert 81 https://shop/icon 8100 750x300",
        "9  9 0  0 1 | product 90 0  3.3 0 0  | product 91 0  0 0 0 ",
        "10  10 0  0 0",
        "11  42 0  0 0",
    };
    for (int i = 0; i < modules.size(); ++i)
        EXPECT_EQ(shopModelPayloadSummary(modules.at(i)), expected[i]) << "module " << i + 1;

    // The views answer only for their own kind.
    EXPECT_TRUE(modules.at(0)->products().isEmpty());
    EXPECT_FALSE(modules.at(4)->article());
    EXPECT_FALSE(modules.at(5)->advert());
    EXPECT_TRUE(modules.at(7)->adverts().isEmpty());
    // The end is the parse time plus the remaining time: 8:00:00 plus 90000 ms is 8:01:30.
    EXPECT_EQ(modules.at(4)->expireDate, QDateTime(QDate(2026, 5, 1), QTime(8, 1, 30), Qt::UTC));
    EXPECT_FALSE(modules.at(8)->expireDate.isValid()) << "only the time-limited offer has an end";
}

// The order of the pair comes from the key names, not from the order in the reply. A QVariantMap
// sorts its keys, so "newestIcon" comes before "sellbestIcon" and simply walking the map would
// give 2, 1 instead of the expected 1, 2.
TEST(EquipModuleTest, AdvertPairsKeepTheBestSellerFirstAndLeaveOutWhatDoesNotParse)
{
    struct AdvertCase { const char *data; QList<qint64> ids; const char *why; };
    const AdvertCase cases[] = {
        {R"({"newestIcon": {"id": 2}, "sellbestIcon": {"id": 1}})", {1, 2}, "best seller first"},
        {R"({"sellbestIcon": {"id": 1}})", {1}, "a missing newest advert leaves the best seller alone"},
        {R"({"sellbestIcon": {}, "newestIcon": {"id": 2}})", {2}, "an empty advert is left out"},
        {R"({"other": 1})", {}, "with both missing the list is empty"},
    };
    for (const AdvertCase &c : cases) {
        // Types 6 and 7 must read their data in the same way, so each case runs for both.
        for (int type : {6, 7}) {
            QVariantMap dict{{"id", 1}, {"type", type}, {"data", shopModelJson(c.data)}};
            const EquipModulePtr module = EquipModule::initWithDict(dict);
            ASSERT_TRUE(module);
            // For advert pairs a non-empty data object counts as a payload even if no advert came
            // out of it. The list types differ: an empty "goodsTypes" leaves a type 3 module
            // without a payload, as the next test checks.
            EXPECT_TRUE(module->hasPayload()) << c.why;
            QList<qint64> ids;
            for (const EquipADPtr &advert : module->adverts())
                ids << advert->adId;
            EXPECT_EQ(ids, c.ids) << c.why << " (type " << type << ")";
        }
    }
}

TEST(EquipModuleTest, KeepsNoPayloadWithoutANonEmptyDataObject)
{
    struct DataCase { const char *module; const char *why; };
    // A refused payload does not refuse the module: it still parses, and hasPayload is what tells
    // a caller there is nothing to show. The checks work at two levels, first on "data" itself and
    // then on the entry that belongs to the module's type.
    const DataCase cases[] = {
        {R"({"id": 1, "type": 3})", "no data"},
        {R"({"id": 1, "type": 3, "data": {}})", "empty data"},
        {R"({"id": 1, "type": 3, "data": [{"goodsTypes": []}]})", "data that is not an object"},
        {R"({"id": 1, "type": 3, "data": {"goodsTypes": []}})", "an empty list"},
        {R"({"id": 1, "type": 3, "data": {"goodsTypes": {"id": 2}}})", "an object where a list belongs"},
        {R"({"id": 1, "type": 1, "data": {"knowledge": {}}})", "an empty article"},
        {R"({"id": 1, "type": 8, "data": {"icon": []}})", "an advert that is not an object"},
        {R"({"id": 1, "type": 10, "data": {"goods": [{"id": 2}]}})", "all products carry none even with data"},
    };
    for (const DataCase &c : cases) {
        const EquipModulePtr module = EquipModule::initWithDict(shopModelJson(c.module));
        ASSERT_TRUE(module) << c.why;
        EXPECT_FALSE(module->hasPayload()) << c.why;
    }
    const EquipModulePtr textual = EquipModule::initWithDict(shopModelJson(R"({"id": "9", "type": "9", "data": {"goods": [{"id": 1}]}})"));
    ASSERT_TRUE(textual);
    EXPECT_EQ(textual->type, EquipModuleTypeProducts) << "a numeric text type";
    EXPECT_EQ(textual->products().size(), 1);
}

// The server sends a remaining time in milliseconds, and the module turns it into a date when it
// is parsed. Everything asked later is measured against that date, so the answers depend on the
// time passed in and not on when the module was last looked at.
TEST(EquipModuleTest, AnOfferEndsAtAnAbsoluteDate)
{
    const QDateTime parsedAt(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);
    platform::Clock::setNow(parsedAt);
    // The value endsAfter is in seconds, while remainTime is in milliseconds: "1500" gives 1.5, so
    // the fraction of a second has to survive the conversion.
    struct RemainCase { const char *data; double endsAfter; const char *why; };
    const RemainCase cases[] = {
        {R"({"remainTime": 90000, "goods": [{"id": 1}]})", 90, "milliseconds"},
        {R"({"remainTime": "1500", "goods": [{"id": 1}]})", 1.5, "a numeric text"},
        {R"({"goods": [{"id": 1}]})", 0, "without remainTime it ends when parsed"},
        {R"({"remainTime": -5000})", 0, "a negative remainder has ended"},
    };
    for (const RemainCase &c : cases) {
        const EquipModulePtr module =
            EquipModule::initWithDict(QVariantMap{{"id", 5}, {"type", 5}, {"data", shopModelJson(c.data)}});
        ASSERT_TRUE(module);
        EXPECT_DOUBLE_EQ(module->remainingSeconds(parsedAt), c.endsAfter) << c.why;
        // An offer whose remainder is 0 counts as expired at that very moment, so the end itself
        // is already outside the offer.
        EXPECT_EQ(module->isExpired(parsedAt), c.endsAfter == 0) << c.why;
    }
    const EquipModulePtr bare = EquipModule::initWithDict(QVariantMap{{"id", 5}, {"type", 5}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->expireDate, parsedAt) << "an offer without data ends when parsed";

    const EquipModulePtr offer = EquipModule::initWithDict(
        QVariantMap{{"id", 5}, {"type", 5}, {"data", shopModelJson(R"({"remainTime": 90000})")}});
    // From 90 s the clock moves 30, which leaves 60, and then 60 more, which lands exactly on the
    // end. Asking 10 s later would give -10 by plain subtraction; the result is held at 0 so a
    // countdown does not run backwards.
    platform::Clock::advance(30);
    EXPECT_DOUBLE_EQ(offer->remainingSeconds(platform::Clock::now()), 60);
    platform::Clock::advance(60);
    EXPECT_TRUE(offer->isExpired(platform::Clock::now()));
    EXPECT_DOUBLE_EQ(offer->remainingSeconds(platform::Clock::now().addSecs(10)), 0) << "never below 0";
    platform::Clock::resume();
}

// Fixture for the tests that archive modules and move the clock. The base class is set up first
// and torn down last, so the directories and the clock are handled while the base environment is
// in place.
class EquipModuleCacheTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
    }
    void TearDown() override
    {
        // TearDown also runs when a failed ASSERT has ended the test body early, so a clock held
        // by setNow does not carry over into the next test.
        platform::Clock::resume();
        PendariTest::TearDown();
    }
};

TEST_F(EquipModuleCacheTest, EveryPayloadSurvivesTheArchiveRoundTrip)
{
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    const QList<EquipModulePtr> modules = shopModelAllModules();
    ASSERT_EQ(modules.size(), 11);

    // The full path of a cached list: records to a variant list, to bytes, back to a variant list,
    // back to records. Modules without a payload must come back too, because the sizes are
    // compared and the entries are matched by position.
    const QList<EquipModulePtr> back = EquipModule::listFromArchive(shopModelArchiveRoundTrip(EquipModule::archiveOfList(modules)));
    ASSERT_EQ(back.size(), modules.size());
    for (int i = 0; i < modules.size(); ++i) {
        EXPECT_EQ(shopModelPayloadSummary(back.at(i)), shopModelPayloadSummary(modules.at(i))) << "module " << i + 1;
        // The summary text leaves out the end date, so it is compared separately. For modules that
        // are not offers both dates are invalid, and two invalid QDateTime values compare equal.
        EXPECT_EQ(back.at(i)->expireDate, modules.at(i)->expireDate) << "module " << i + 1;
    }
    // The archive's keys, as the next launch reads them: the end date itself, not milliseconds.
    const QVariantMap offer = modules.at(4)->encodeWithCoder();
    EXPECT_EQ(offer.value("remainTime").toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(8, 1, 30), Qt::UTC));
    EXPECT_EQ(offer.value("picId").toLongLong(), 0);
    EXPECT_EQ(modules.at(0)->encodeWithCoder().value("picId").toLongLong(), 101);
    const QVariantMap product = offer.value("data").toList().value(0).toMap();
    EXPECT_EQ(product.value("price").typeId(), QMetaType::Double);
    EXPECT_FALSE(modules.at(8)->encodeWithCoder().contains("remainTime"));

    // Entries that are not archives are left out.
    QVariantList mixed = EquipModule::archiveOfList(modules.mid(0, 2));
    mixed.insert(1, 7);
    EXPECT_EQ(EquipModule::listFromArchive(mixed).size(), 2);
    EXPECT_TRUE(EquipModule::listFromArchive(QVariant()).isEmpty());
}

// Saves an offer and a category list to the cache, moves the clock on and loads them again. Parsed
// at 8:00:00 with 90 s left, the offer must still end at 8:01:30 when it is read at 9:00:00;
// counting again from the load would give 9:01:30.
TEST_F(EquipModuleCacheTest, AnOffersEndIsNotCountedAgainAfterTheCache)
{
    const QDateTime parsedAt(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);
    platform::Clock::setNow(parsedAt);
    const EquipModulePtr offer = EquipModule::initWithDict(
        QVariantMap{{"id", 5}, {"type", 5}, {"data", shopModelJson(R"({"remainTime": 90000, "goods": [{"id": 1}]})")}});
    ASSERT_TRUE(offer);
    ArchiverHelper::saveCacheData(EquipModule::archiveOfList({offer}), QStringLiteral("equipModules"));
    const auto saved = ProductCategory::createWithData(
        shopModelJson(R"([{"id": 30, "picId": 301, "name": "帐篷", "url": "https://shop/c30"}, {"id": 31, "url": "https://shop/c31"}])"));
    ASSERT_TRUE(saved);
    ArchiverHelper::saveCacheData(ProductCategory::archiveOfList(*saved), QStringLiteral("equipCategories"));
    // The test does not assume that a saved entry can be read as soon as saveCacheData returns. It
    // polls until both keys load, and the clock moves on after that.
    ASSERT_TRUE(waitUntil([] {
        return ArchiverHelper::loadCachedDataWithKey(QStringLiteral("equipModules")).isValid()
               && ArchiverHelper::loadCachedDataWithKey(QStringLiteral("equipCategories")).isValid();
    }));

    // The next launch, an hour later: the offer has ended, it does not start 90 s again.
    platform::Clock::advance(3600);
    const QList<EquipModulePtr> restored =
        EquipModule::listFromArchive(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("equipModules")));
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored.at(0)->expireDate, parsedAt.addSecs(90));
    EXPECT_TRUE(restored.at(0)->isExpired(platform::Clock::now()));
    EXPECT_EQ(restored.at(0)->products().size(), 1);

    const QList<ProductCategoryPtr> categories =
        ProductCategory::listFromArchive(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("equipCategories")));
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories.at(0)->categoryId, 30);
    EXPECT_EQ(categories.at(1)->url, QStringLiteral("https://shop/c31"));
    EXPECT_TRUE(categories.at(1)->name.isNull()) << "a missing name stays missing";
}

// ---- EquipmentHttpHelper

namespace {

// What one module list call reported. The count of -1 cannot come from a real list, so it marks an
// answer that did not arrive; ids keeps the module ids in the order they were delivered.
struct ShopModelListAnswer
{
    qint64 code = 0;
    QString text;
    int count = -1;
    QList<qint64> ids;
};

} // namespace

// The shop's calls against the loopback API, logged out unless a test logs in.
class EquipmentHttpHelperTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
    }

    // Sends one call and waits for its answer; false when none came.
    static bool answered(const std::function<void(std::function<void()> done)> &call)
    {
        // The flag is shared and captured by value, so it stays alive for as long as the callback
        // does, even if the wait has given up and this function has returned.
        auto done = std::make_shared<bool>(false);
        call([done] { *done = true; });
        return waitUntil([done] { return *done; });
    }

    ShopModelListAnswer requestModules()
    {
        ShopModelListAnswer answer;
        EXPECT_TRUE(answered([&answer](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestModulelist(
                [&answer, done](qint64 code, const QString &text, const QList<EquipModulePtr> &modules) {
                    // The assignment replaces the whole answer and clears ids before they are
                    // filled. The call to done comes last, because the waiting side may go on as
                    // soon as the flag is set and then reads the answer.
                    answer = {code, text, int(modules.size()), {}};
                    for (const EquipModulePtr &module : modules)
                        answer.ids << module->moduleId;
                    done();
                });
        }));
        return answer;
    }

    qint64 requestCartCount()
    {
        // Starts at -1 so that a missing answer differs from 0, which is what the helper reports
        // for a failed request.
        qint64 count = -1;
        EXPECT_TRUE(answered([&count](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestStoreCartCount([&count, done](qint64 n) {
                count = n;
                done();
            });
        }));
        return count;
    }

    // Every call once, each answering {"errCode": 0}; the requests the server received.
    QList<HttpRequestRecord> sendEveryCall()
    {
        // The order matches the calls below and also the order of the returned requests, which
        // does not depend on arrival. Each call is waited for before the next one starts. The
        // replies hold no list or number, because the callers look at what was sent.
        const QString paths[] = {"/equip/modulelList", "/equip/goodsTypeList", "/equip/goodsList",
                                 "/equip/hotSearchList", "/equip/goodsCarNum"};
        for (const QString &path : paths)
            server().routeJson("GET", path, QVariantMap{{"errCode", 0}});
        EXPECT_TRUE(answered([](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestModulelist([done](qint64, const QString &, const auto &) { done(); });
        }));
        EXPECT_TRUE(answered([](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestAllCategories([done](qint64, const QString &, const auto &) { done(); });
        }));
        EXPECT_TRUE(answered([](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestProducts(3, 20, [done](qint64, const QString &, const auto &) { done(); });
        }));
        EXPECT_TRUE(answered([](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestHotKeywords([done](qint64, const QString &, const QVariant &) { done(); });
        }));
        EXPECT_TRUE(answered([](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestStoreCartCount([done](qint64) { done(); });
        }));
        QList<HttpRequestRecord> received;
        for (const QString &path : paths) {
            const QList<HttpRequestRecord> requests = server().requestsTo(path);
            EXPECT_EQ(requests.size(), 1) << path.toStdString();
            // A path that received nothing is left out, so the result is shorter than five and the
            // callers' size check stops them before they read it.
            if (!requests.isEmpty())
                received << requests.first();
        }
        return received;
    }
};

TEST_F(EquipmentHttpHelperTest, LoggedOutCallsCarryThePublicBlockAndNoSession)
{
    const QList<HttpRequestRecord> requests = sendEveryCall();
    ASSERT_EQ(requests.size(), 5);
    for (const HttpRequestRecord &request : requests) {
        SCOPED_TRACE(request.path.toStdString());
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.queryValue("p_userId"), QStringLiteral("0"));
        EXPECT_EQ(request.queryValue("p_productType"), QStringLiteral("0"));
        EXPECT_EQ(request.queryValue("p_terminalType"), QStringLiteral("3"));
        EXPECT_TRUE(request.queryValue("p_appVersion").has_value());
        // Logged out, the plain session keys must be missing altogether, not sent empty, while the
        // user id in the public block is sent as 0.
        for (const char *key : {"userId", "authCode", "authType"})
            EXPECT_FALSE(request.queryValue(QString::fromLatin1(key)).has_value()) << key;
        EXPECT_TRUE(request.header("authCode").isEmpty());
        const bool paged = request.path == QLatin1String("/equip/goodsList");
        // The page values are the 3 and 20 that sendEveryCall passes to the product call. For the
        // other paths the comparison is with nullopt, so a paging key with an empty value would
        // fail as well.
        EXPECT_EQ(request.queryValue("currPageIndex"), paged ? std::optional<QString>("3") : std::nullopt);
        EXPECT_EQ(request.queryValue("pageSize"), paged ? std::optional<QString>("20") : std::nullopt);
    }
}

TEST_F(EquipmentHttpHelperTest, LoggedInCallsSendTheAuthCodeInAHeaderOnly)
{
    // The login must come before the calls are made, since the requests are expected to carry this
    // user id and code.
    account_testing::markLoggedIn(7001, QStringLiteral("c0de7001"));
    ASSERT_TRUE(AccountManager::hasLoggedIn());
    const QList<HttpRequestRecord> requests = sendEveryCall();
    ASSERT_EQ(requests.size(), 5);
    for (const HttpRequestRecord &request : requests) {
        SCOPED_TRACE(request.path.toStdString());
        EXPECT_EQ(request.header("authCode"), "c0de7001");
        EXPECT_FALSE(request.queryKeys().contains("authCode"));
        // Looking for the value in the raw query catches it under any key, where the check above
        // covers just the key "authCode". The user id, in contrast, is expected twice in the
        // query: once plain and once in the public block.
        EXPECT_FALSE(request.rawQuery.contains("c0de7001")) << "the code never reaches the URL";
        EXPECT_EQ(request.queryValue("userId"), QStringLiteral("7001"));
        EXPECT_EQ(request.queryValue("authType"), QStringLiteral("1"));
        EXPECT_EQ(request.queryValue("p_userId"), QStringLiteral("7001"));
    }
}

// Runs one call against a table of replies. If the body is a JSON object, its own code and text
// are reported, even with status 500 as in the last case, and a missing "errCode" counts as 0. The
// other bodies here give -10000 with the network text and an empty list.
TEST_F(EquipmentHttpHelperTest, ListRepliesGiveTheServersCodeWithTheRecordsOrANetworkError)
{
    struct ReplyCase { HttpResponse reply; qint64 code; QString text; QList<qint64> ids; const char *why; };
    const QString network = QStringLiteral("网络请求失败");
    const ReplyCase cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 0}}), 0, QString(), {}, "no list: code 0, no text, empty"},
        {HttpResponse::json(shopModelJson(R"({"errCode": 0, "equipModules": [{"id": 1}, 3, {}, {"id": 2, "type": 9}]})")), 0,
         QString(), {1, 2}, "elements that do not parse are left out"},
        {HttpResponse::json(shopModelJson(R"({"errCode": "2", "errMsg": "维护中", "equipModules": [{"id": 4}]})")), 2,
         QStringLiteral("维护中"), {4}, "the list is built whatever the code"},
        {HttpResponse::json(shopModelJson(R"({"equipModules": {"id": 4}})")), 0, QString(), {}, "a list key that holds no array"},
        {HttpResponse::json(shopModelJson(R"([{"id": 1}])")), -10000, network, {}, "a reply that is not an object"},
        {HttpResponse::json(QVariant(QStringLiteral("ok"))), -10000, network, {}, "a JSON text"},
        {HttpResponse::text("<html>busy</html>", "text/html"), -10000, network, {}, "no JSON"},
        {HttpResponse::text("", "text/plain", 502), -10000, network, {}, "an empty failure status"},
        {HttpResponse::json(QVariantMap{{"errCode", 5}, {"errMsg", "忙"}}, 500), 5, QStringLiteral("忙"), {},
         "a failure status carrying the envelope is the server's answer"},
    };
    for (const ReplyCase &c : cases) {
        // The handler keeps its own copy of the reply. The path is routed anew for each case, so
        // every request gets that case's reply.
        const HttpResponse reply = c.reply;
        server().route("GET", "/equip/modulelList", [reply](const HttpRequestRecord &) { return reply; });
        const ShopModelListAnswer answer = requestModules();
        EXPECT_EQ(answer.code, c.code) << c.why;
        EXPECT_EQ(answer.text, c.text) << c.why;
        // A null and an empty QString compare equal, so the line above cannot tell them apart. A
        // reply without "errMsg" must give a null text.
        EXPECT_EQ(answer.text.isNull(), c.text.isNull()) << c.why;
        EXPECT_EQ(answer.ids, c.ids) << c.why;
    }
}

TEST_F(EquipmentHttpHelperTest, CategoriesAndProductsReadTheirOwnListKeys)
{
    // Each reply also carries the other call's list key with a decoy of id 9. Reading the wrong
    // key would give one category instead of two, or a product without the price 12.5.
    server().routeJson("GET", "/equip/goodsTypeList",
                       shopModelJson(R"({"errCode": 0, "goods": [{"id": 9}], "goodsTypes": [{"id": 30, "name": "帐篷"}, {"id": 31}]})"));
    server().routeJson("GET", "/equip/goodsList",
                       shopModelJson(R"({"errCode": 1, "errMsg": "没有更多", "goodsTypes": [{"id": 9}], "goods": [{"id": 50, "price": "12.5"}]})"));
    QList<ProductCategoryPtr> categories;
    ASSERT_TRUE(answered([&](std::function<void()> done) {
        EquipmentHttpHelper::equipment_requestAllCategories([&, done](qint64 code, const QString &, const QList<ProductCategoryPtr> &list) {
            EXPECT_EQ(code, 0);
            categories = list;
            done();
        });
    }));
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories.at(0)->name, QStringLiteral("帐篷"));
    EXPECT_EQ(categories.at(1)->categoryId, 31);

    QList<EquipmentProductPtr> products;
    qint64 productsCode = 0;
    QString productsText;
    ASSERT_TRUE(answered([&](std::function<void()> done) {
        EquipmentHttpHelper::equipment_requestProducts(1, 10, [&, done](qint64 code, const QString &text, const QList<EquipmentProductPtr> &list) {
            productsCode = code;
            productsText = text;
            products = list;
            done();
        });
    }));
    // The server's code 1 and its text arrive together with the product, so a code other than 0
    // does not empty the list.
    EXPECT_EQ(productsCode, 1);
    EXPECT_EQ(productsText, QStringLiteral("没有更多"));
    ASSERT_EQ(products.size(), 1);
    EXPECT_FLOAT_EQ(products.at(0)->price, 12.5f);

    // The same path now answers with an array at the top level. It is valid JSON but has no
    // envelope to read a code from, so it is reported as a network error.
    server().route("GET", "/equip/goodsList", [](const HttpRequestRecord &) { return HttpResponse::json(QVariantList{}); });
    ASSERT_TRUE(answered([&](std::function<void()> done) {
        EquipmentHttpHelper::equipment_requestProducts(2, 10, [&, done](qint64 code, const QString &text, const QList<EquipmentProductPtr> &list) {
            EXPECT_EQ(code, -10000);
            EXPECT_EQ(text, QStringLiteral("网络请求失败"));
            EXPECT_TRUE(list.isEmpty());
            done();
        });
    }));
}

TEST_F(EquipmentHttpHelperTest, HotKeywordsArePassedOnUnparsed)
{
    struct HotCase { HttpResponse reply; qint64 code; QString text; QVariant words; const char *why; };
    // A text, an object and a number in one list. The helper hands the value over as it came, so
    // elements a record parser would drop are still there, and whoever receives it has to check
    // the types.
    const QVariant words = shopModelJson(R"(["帐篷", {"keyword": "登山鞋", "url": "https://shop/s"}, 3])");
    const HotCase cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 0}, {"hotSearchs", words}}), 0, QString(), words, "the value as sent"},
        {HttpResponse::json(QVariantMap{{"errCode", 0}, {"hotSearchs", "a,b"}}), 0, QString(), QVariant("a,b"), "even a text"},
        {HttpResponse::json(QVariantMap{{"errCode", 4}, {"errMsg", "x"}}), 4, QStringLiteral("x"), QVariant(), "a server error"},
        {HttpResponse::json(QVariantList{1}), -10000, QStringLiteral("网络请求失败"), QVariant(), "not an object"},
        {HttpResponse::text("", "text/plain", 503), -10000, QStringLiteral("网络请求失败"), QVariant(), "no reply"},
    };
    for (const HotCase &c : cases) {
        const HttpResponse reply = c.reply;
        server().route("GET", "/equip/hotSearchList", [reply](const HttpRequestRecord &) { return reply; });
        qint64 code = 0;
        QString text;
        // Stays invalid until the callback sets it. The error cases expect an invalid value too,
        // which is why the wait itself is asserted: without it a call that gave no answer could
        // pass for one without keywords.
        QVariant got;
        ASSERT_TRUE(answered([&](std::function<void()> done) {
            EquipmentHttpHelper::equipment_requestHotKeywords([&, done](qint64 n, const QString &t, const QVariant &value) {
                code = n;
                text = t;
                got = value;
                done();
            });
        })) << c.why;
        EXPECT_EQ(code, c.code) << c.why;
        EXPECT_EQ(text, c.text) << c.why;
        EXPECT_EQ(got, c.words) << c.why;
    }
}

// The callback carries a number and no code. A reply without "num", a body that is not an object
// and a failed request all give 0, so a caller cannot tell an empty cart from a failure. With
// status 500 the number counts for nothing when the envelope is missing.
TEST_F(EquipmentHttpHelperTest, CartCountReadsNumWhateverTheCode)
{
    struct CountCase { HttpResponse reply; qint64 count; const char *why; };
    const CountCase cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 0}, {"num", 3}}), 3, "a number"},
        {HttpResponse::json(QVariantMap{{"num", "7"}}), 7, "a numeric text"},
        {HttpResponse::json(QVariantMap{{"errCode", 0}}), 0, "no num"},
        {HttpResponse::json(QVariantMap{{"errCode", 9}, {"num", 2}}), 2, "the code is not looked at"},
        {HttpResponse::json(QVariantList{5}), 0, "not an object"},
        {HttpResponse::json(QVariantMap{{"num", 2}}, 500), 0, "a failure status without the envelope"},
        {HttpResponse::text("", "text/plain", 503), 0, "no reply"},
    };
    for (const CountCase &c : cases) {
        const HttpResponse reply = c.reply;
        server().route("GET", "/equip/goodsCarNum", [reply](const HttpRequestRecord &) { return reply; });
        EXPECT_EQ(requestCartCount(), c.count) << c.why;
    }
}

TEST_F(EquipmentHttpHelperTest, ANewCallCancelsTheUnfinishedOneOfItsPathOnly)
{
    // Held replies keep both calls unfinished until releaseHeld, so the second module call is sure
    // to find the first one still open. An immediate reply could finish the first call before
    // there was anything to cancel.
    server().route("GET", "/equip/modulelList", [](const HttpRequestRecord &) {
        return HttpResponse::json(shopModelJson(R"({"errCode": 0, "equipModules": [{"id": 1}]})")).held();
    });
    server().route("GET", "/equip/goodsCarNum", [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"num", 4}}).held();
    });
    int firstAnswers = 0;
    int secondAnswers = 0;
    qint64 count = -1;
    EquipmentHttpHelper::equipment_requestModulelist([&](qint64, const QString &, const auto &) { ++firstAnswers; });
    // Placed between the two module calls on purpose: if the second module call cancelled
    // everything that was open, this one would be lost and the wait below would run out.
    EquipmentHttpHelper::equipment_requestStoreCartCount([&](qint64 n) { count = n; });
    EquipmentHttpHelper::equipment_requestModulelist([&](qint64 code, const QString &, const QList<EquipModulePtr> &modules) {
        EXPECT_EQ(code, 0);
        EXPECT_EQ(modules.size(), 1);
        ++secondAnswers;
    });
    ASSERT_TRUE(waitUntil([&] {
        // Released on every pass, because a request may reach the server after an earlier release
        // and would then be held again. The wait ends when both the second list and the count are
        // in; count starts at -1, so even an answer of 0 would end it.
        server().releaseHeld();
        return secondAnswers == 1 && count >= 0;
    }));
    // Checked after the other two answers have arrived, when a reply to the replaced call would
    // have been released along with them. Its callback is not run at all, not even with an error
    // code, so callers must not wait for one.
    EXPECT_EQ(firstAnswers, 0) << "the replaced call reports nothing";
    EXPECT_EQ(secondAnswers, 1);
    EXPECT_EQ(count, 4) << "another path's call is not cancelled";
}
