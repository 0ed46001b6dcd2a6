/*
 * Times the packing and unpacking of the messenger's socket packages in memory, with no socket
 * involved. One payload builder feeds all three benchmarks: the first packs a request around it,
 * the other two pack a push or a response once and then parse those bytes repeatedly. The push
 * benchmark also reads the payload field by field, so its extract calls must follow the order in
 * which the builder adds the fields.
 */
#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include <benchmark/benchmark.h>

#include <QTimeZone>

namespace {

// A chat-sized payload: a few ids, a text and a position, as a message push carries.
QByteArray messagePayload()
{
    KorvaneIMPackageData data;
    data.addLongData(1001);
    data.addLongData(2002);
    data.addByteData(0);
    data.addStringData(QStringLiteral("明天七点在山脚集合，带好头灯和雨衣。"));
    KorvaIMPosInfo position = KorvaIMPosInfo::initWithCoordinate(30.25, 120.125);
    // A fixed time rather than the current one keeps the payload the same from run to run.
    position.timeStamp = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    data.addRawData(position.makeData());
    return data.data();
}

const QByteArray kSession = QByteArray::fromHex("00112233445566778899aabbccddeeff");

void BM_EncodeRequest(benchmark::State &state)
{
    const QByteArray payload = messagePayload();
    // Gives successive requests different indexes. After 32,767 the 16-bit value wraps to -32,768,
    // so long runs also pack negative ones.
    qint16 index = 1;
    for (auto _ : state) {
        KorvaneIMPackageSend package;
        package.command = {'M', 1};
        package.userID = 1001;
        package.session = kSession;
        package.index = index++;
        package.userData = payload;
        benchmark::DoNotOptimize(package.packetData());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeRequest);

void BM_DecodePush(benchmark::State &state)
{
    KorvaneIMPackageSend push;
    push.command = {'M', 3};
    push.stream_type = KorvaneIMPackage::Push;
    push.userData = messagePayload();
    const QByteArray bytes = push.packetData();
    for (auto _ : state) {
        // The same bytes are parsed twice, once through the base class and once as a full package,
        // and both are timed.
        const auto header = KorvaneIMPackage::initWithData(bytes);
        const auto package = KorvaneIMPackageSend::initWithData(bytes);
        KorvaneIMPackageData body(package->userData);
        benchmark::DoNotOptimize(header);
        // Each call takes the next field off body: the two ids, the byte, the text and last the
        // position. Swapping calls would read one field's bytes as another type.
        benchmark::DoNotOptimize(body.extractLonglong());
        benchmark::DoNotOptimize(body.extractLonglong());
        benchmark::DoNotOptimize(body.extractByte());
        benchmark::DoNotOptimize(body.extractString());
        benchmark::DoNotOptimize(KorvaIMPosInfo::initByExtractingDataFromData(body));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodePush);

void BM_DecodeResponse(benchmark::State &state)
{
    KorvaneIMPackageResponse response;
    response.stream_type = KorvaneIMPackage::Response;
    response.command = {'M', 2};
    response.errorDescription = QStringLiteral("发送成功");
    response.userData = messagePayload();
    const QByteArray bytes = response.packetData();
    for (auto _ : state)
        benchmark::DoNotOptimize(KorvaneIMPackageResponse::initWithData(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeResponse);

} // namespace

// The main this expands to creates no Qt application object, so code measured here has to work
// without one.
BENCHMARK_MAIN();
